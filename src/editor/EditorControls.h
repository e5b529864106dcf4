#pragma once

// The editor's controls, shared by the files its screen is written in.

#include "Editor.h"
#include "backlabel/BackLabel.h"
#include "design/Design.h"

#include <QImage>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <set>

class CheckLine;
class QComboBox;
class InputLimit;
class LabelMockup;
class QObject;
class QPushButton;
class QTimer;

inline constexpr std::size_t FieldCount = SchedaFields.size();
inline constexpr std::size_t BoxCount = 14; // fields 0-13 are edit boxes, 14-19 hidden labels
inline constexpr std::size_t PriceField = 3;

/// The editor's controls, by their names.
struct Editor::Controls {
    QWidget* panContainer = nullptr;
    std::array<QLineEdit*, BoxCount> boxes{};            // by field index
    std::array<QLabel*, BoxCount> previewOf{};           // by field index; null for no preview
    std::array<QLabel*, FieldCount - BoxCount> hidden{}; // lblFile01 ... lblDesc03
    std::map<QObject*, QLineEdit*> enterNext;
    std::map<QObject*, QString> hints;
    std::set<QObject*> backgrounds;
    QLabel* lblPosizione = nullptr;
    // The mark under the position of a withdrawn card, and the command that withdraws the card
    // or puts it back, whose picture and hint follow the mark.
    QLabel* lblRitirata = nullptr;
    Picture* cmdRitira = nullptr;
    QImage withdrawPicture;
    QImage restorePicture;
    QString withdrawHint;
    QString restoreHint;
    bool withdrawn = false;
    QLabel* panInfo = nullptr;
    Picture* imgFoto = nullptr;
    QPushButton* btnFocus = nullptr;
    InputLimit* priceLimit = nullptr;
    LabelMockup* mockup = nullptr;
    CheckLine* checkLine = nullptr;
    QTimer* checkPause = nullptr;
    std::set<QObject*> logoDropTargets;
    // The card as it was loaded, saved or cleared: its texts as a save stores them (the price
    // normalised) and its logo.
    std::array<QString, FieldCount> unchangedTexts;
    QImage unchangedLogo;
    // The digest of the logo file that picture came from; empty when none did.
    QByteArray logoAsRead;
    // The card's back label, kept in its own file beside the card; and as it was loaded.
    BackLabel backLabel;
    BackLabel unchangedBackLabel;
    // The card's design as the mock-up and the print show it, and the box that chooses it.
    QComboBox* cboModello = nullptr;
    std::shared_ptr<const Design> design;
    QString designStamp; // the name and file it was read as
    // The designs already said to be missing, damaged or short of a file, so that going
    // through the cards of one design says it once.
    std::set<QString> toldDesigns;
};
