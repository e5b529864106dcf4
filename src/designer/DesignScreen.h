#pragma once

#include "archive/Orientation.h"
#include "archive/Scheda.h"
#include "design/Design.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <functional>
#include <memory>

class QAbstractButton;
class QUndoStack;

/// The card a design is drawn with on the design screen, and where its designs are kept.
struct DesignScreenCard {
    QDir programFolder;
    Orientation orientation = Orientation::Verticale;
    QString design; ///< the card's design; empty: the standard
    /// The text each preview label of the editor shows (`titNome`...), as the label prints it.
    std::function<QString(const QString& preview)> previewText;
    QImage logo;
    TScheda card;
};

/// The design screen `frmModello`, "Modello etichetta - <name>": the label drawn in a design,
/// whose boxes the mouse and keys choose, move and resize, a panel with the chosen boxes'
/// properties, commands to line them up, add, remove and restore them, the background artwork,
/// undo and redo, the label check's line, and the design files kept as the winery names them.
class DesignScreen : public QDialog {
    Q_OBJECT
public:
    explicit DesignScreen(DesignScreenCard card, QWidget* parent = nullptr);
    ~DesignScreen() override;

    /// The design the card takes once the screen is closed: the one on the screen when it was
    /// saved as it shows, or else the card's own (empty: the standard).
    QString chosenDesign() const;

    /// The designs renamed or deleted on the screen, each with the design its cards were moved
    /// to (empty: the standard), in the order done: the card files on the disk already say so.
    const QList<std::pair<QString, QString>>& movedDesigns() const { return moved_; }

public slots:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Controls;

    void FormCreate();
    void CreateCommands();
    void CreatePanel(QWidget* panel);

    /// Puts `design` on the screen as it now stands (the undo stack's steps call it).
    void Show(const Design& design);
    /// Opens a design of the folder (or a built-in one) as saved, with no steps to undo.
    void Open(const QString& name);
    /// Offers `after` as the next step of the design.
    void Change(const Design& after, const QString& what, int drag = 0);
    void ShowTitle();
    /// Lists the designs of the folder in the box that opens them, the one on the screen chosen.
    void ListDesigns();
    /// Puts the fonts of the design folder first in the font box.
    void OrderFonts();
    void ShowProperties();
    void ShowList();
    void CheckDesign();
    void ApplyZoom();
    void ZoomStep(int steps);
    /// The names of the boxes the panel's edits apply to.
    QStringList Chosen() const;
    /// Applies `edit` to each chosen box as one step.
    void EditChosen(const QString& what, const std::function<void(DesignBox&)>& edit);
    void ChooseColour(const QString& what, QColor DesignBox::*member, bool allowNone);
    void ChoosePicture();
    void ChooseBackground();
    /// Asks for a picture file and brings it into the design folder: its name there, or empty
    /// (the user chose none, or `notCopied` said why it could not be copied).
    QString ChooseDesignFile(const QString& title, const QString& filter, const QString& notCopied);
    /// Offers `after` once the files it names are read; a file that is no picture is said
    /// instead, and nothing changes.
    void ChangeWithFiles(Design after, const QString& what);
    static QString PictureFiles();

    void cmdNuovoClick();
    void cmdSalvaClick();
    bool SaveAs();
    /// True when `name` may name a design of the winery's; else says why not.
    bool AcceptableName(const QString& name);
    /// Saves as Salva does; false when the design was not saved.
    bool Save();
    void cmdRinominaClick();
    void cmdEliminaClick();
    void cmdAggiungiTestoClick();
    void cmdAggiungiImmagineClick();
    void cmdRimuoviClick();
    void cmdRipristinaClick();
    void cmdRipristinaTuttoClick();
    /// When the design on the screen has unsaved changes, asks whether to save them first.
    /// False when the user stays (Annulla, or a save that did not go through).
    bool MayLeaveDesign();

    DesignScreenCard card_;
    std::unique_ptr<Controls> ui_;
    Design design_;
    /// The design as it was last opened or saved, and whether it is one of the built-in ones,
    /// which are never written: a change of them is saved under a name of the winery's.
    QString savedName_;
    bool builtIn_ = false;
    QString chosen_;
    QList<std::pair<QString, QString>> moved_;
};
