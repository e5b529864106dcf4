#pragma once

#include "LabelPrinting.h"
#include "archive/Orientation.h"
#include "design/Design.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <functional>
#include <memory>

class Picture;
class QCheckBox;
class Report;

/// The label the print screens print, as the screen that asks for it shows it.
struct LabelToPrint {
    Orientation orientation = Orientation::Verticale;
    /// The program folder whose print settings apply.
    QDir programFolder;
    /// The text of each view of the label (`titNome`...), as the label prints it.
    std::function<QString(const QString& view)> text;
    /// The logo; a null image prints the built-in picture.
    QImage logo;
    /// The design the label prints in; null: the standard design.
    std::shared_ptr<const Design> design;
    /// Builds the card's back label, filled and prepared, from the filled front; may be empty,
    /// and may give nothing for a card without a back label.
    std::function<std::unique_ptr<Report>(const Report& label)> backLabel;
    /// The card, for its bottles' numbers and the print register, from the filled label and
    /// back label (null when there is none); may be empty: nothing numbered or registered.
    std::function<PrintedCard(const Report& label, const Report* back)> card;
    /// Builds the panel the preview shows under the sheet from the filled label and back label
    /// (null when there is none); may be empty.
    std::function<std::unique_ptr<QWidget>(const Report& label, const Report* back)> previewPanel;
};

/// The print and preview screens of a label (`frmStampaVerticale`, `frmAnteprimaVerticale`
/// and their horizontal twins): they explain the operation and, on the main button, fill the
/// label template of the label's orientation from its texts and logo, then print the label
/// or show it in the preview window. They never read the archive.
class StampaEtichetta : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Print, Preview };

    StampaEtichetta(Mode mode, LabelToPrint label, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void btnStampaClick();
    void btnAnnullaClick();
    /// Writes the label, and its back label, into a PDF for a print shop.
    void btnTipografiaClick();
    /// Shows the print register over the screen.
    void btnRegistroClick();

    Mode mode_;
    LabelToPrint label_;
    Picture* imgLogo_ = nullptr;
    Picture* imgTemp_ = nullptr;
    QCheckBox* chkCmyk_ = nullptr; // the print shop's PDF in CMYK
};
