/*
 * A dialog that prints a label, shows its preview or, in print mode, writes the label as a
 * print-shop PDF and opens the print register. The constructor lays out fixed widgets; the
 * print-shop button, the CMYK choice and the register button exist only in print mode. showEvent
 * puts the label's logo into imgLogo_, or the euro picture kept in imgTemp_ when there is no logo.
 * Both btnStampaClick and btnTipografiaClick read the logo from imgLogo_, fill a label template
 * with it and label_.text, and prepare it. They then derive the back label and the card from the
 * filled front.
 */
#include "StampaEtichetta.h"

#include "LabelPrinting.h"
#include "PrintShop.h"
#include "RegistroStampe.h"
#include "design/LabelTemplate.h"
#include "platform/ProcessFormats.h"
#include "widgets/Artwork.h"
#include "widgets/FixedDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Picture.h"
#include "widgets/Shape.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

StampaEtichetta::StampaEtichetta(Mode mode, LabelToPrint label, QWidget* parent)
    : QDialog(parent)
    , mode_(mode)
    , label_(std::move(label)) {
    const OrientationInfo& info = Info(label_.orientation);
    const bool print = mode == Mode::Print;
    // Its only ways out are its two buttons.
    MakeFixedDialog(this, print ? info.PrintScreen : info.PreviewScreen,
                    print ? tr(" Stampa etichetta") : tr(" Anteprima di stampa"),
                    // The print screen has a third button under the two, for a print shop, its
                    // choice of colours, and the way to the print register.
                    print ? QSize(364, 381) : QSize(364, 287));

    // A white-bordered frame around the picture that explains the operation. It spans the same
    // width as the row of buttons below it.
    auto* shpSfondo = new Shape(this);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    shpSfondo->setGeometry(18, 18, 326, 215);
    shpSfondo->setBorder(Qt::white);

    const QRect infoPlace = print ? QRect(23, 28, 317, 190) : QRect(23, 30, 317, 186);
    auto* icoInf01 = new Picture(this);
    icoInf01->setObjectName(QStringLiteral("icoInf01"));
    icoInf01->setGeometry(infoPlace);
    // The explanation is rendered at the size it fills and at the widget's device pixel ratio.
    icoInf01->setPicture(Artwork(print ? QStringLiteral(":/assets/stampa/info_stampa.svg")
                                       : QStringLiteral(":/assets/stampa/info_anteprima.svg"),
                                 infoPlace.size(), devicePixelRatio()));

    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(12);
    // Every button starts in one row at y 243 with one size, 145 by 28; the extra print-mode
    // buttons are moved after creation. autoDefault is off, so pressing Enter does not press
    // whichever button has focus.
    const auto button = [this, &verdana](const char* name, const QString& text, int x) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setObjectName(QLatin1String(name));
        pushButton->setGeometry(x, 243, 145, 28);
        pushButton->setFont(verdana);
        pushButton->setCursor(Qt::PointingHandCursor);
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    QPushButton* btnAnnulla = button("btnAnnulla", tr("Annulla"), 18);
    QPushButton* btnStampa =
        button("btnStampa", print ? tr("Stampa") : tr("Mostra anteprima"), 200);
    connect(btnAnnulla, &QPushButton::clicked, this, &StampaEtichetta::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &StampaEtichetta::btnStampaClick);
    if (print) {
        // Made at the left of the row, then widened to the dialog's width on a row of its own
        // below the two main buttons.
        QPushButton* btnTipografia = button("btnTipografia", tr("PDF per la tipografia…"), 18);
        btnTipografia->setGeometry(18, 279, 327, 28);
        btnTipografia->setToolTip(
            tr("Scrive un PDF per la tipografia: l'etichetta a grandezza reale con l'abbondanza "
               "del suo modello (3 mm se non ne ha), i segni di taglio, TrimBox e BleedBox; con "
               "la retro-etichetta, una seconda pagina."));
        connect(btnTipografia, &QPushButton::clicked, this, &StampaEtichetta::btnTipografiaClick);
        // Created only in print mode. In preview chkCmyk_ stays null, so it is tested before being
        // read.
        chkCmyk_ = new QCheckBox(this);
        chkCmyk_->setObjectName(QStringLiteral("chkCmyk"));
        chkCmyk_->setGeometry(18, 313, 327, 22);
        chkCmyk_->setFont(verdana);
        // Without Ghostscript there is no conversion: the choice says so instead of failing.
        const bool ghostscript = !GhostscriptProgram().isEmpty();
        chkCmyk_->setEnabled(ghostscript);
        chkCmyk_->setText(ghostscript ? tr("In CMYK (PDF/X-3)")
                                      : tr("In CMYK (PDF/X-3): serve Ghostscript"));
        chkCmyk_->setToolTip(
            ghostscript ? tr("Il PDF per la tipografia convertito in CMYK da Ghostscript, come "
                             "PDF/X-3")
                        : tr("Per scrivere il PDF in CMYK bisogna installare Ghostscript (gs)."));
        QPushButton* btnRegistro = button("btnRegistro", tr("Registro stampe…"), 18);
        btnRegistro->setGeometry(18, 343, 327, 28);
        btnRegistro->setToolTip(tr("Mostra le stampe fatte finora, scheda per scheda e lotto per "
                                   "lotto, con i numeri delle bottiglie."));
        connect(btnRegistro, &QPushButton::clicked, this, &StampaEtichetta::btnRegistroClick);
    }

    // The built-in euro picture stands in for a logo that cannot be copied.
    const QImage euro = Artwork(QStringLiteral(":/assets/stampa/euro.svg"), QSize(297, 184));
    // Both pictures sit at x 352, past the right edge of the 364-pixel-wide dialog, and are hidden
    // because they only hold images. imgTemp_ keeps the euro picture that FormShow falls back on.
    // imgLogo_ is where both print paths read the logo.
    for (auto [picture, name, y] :
         {std::tuple{&imgLogo_, "imgLogo", 256}, {&imgTemp_, "imgTemp", 264}}) {
        *picture = new Picture(this);
        (*picture)->setObjectName(QLatin1String(name));
        (*picture)->setGeometry(352, y, 297, 184);
        (*picture)->setPicture(euro);
        (*picture)->hide();
    }

    FormCreate();
}

void StampaEtichetta::FormCreate() {
    SetProcessFormats();
}

void StampaEtichetta::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Only a show asked for by the program refreshes the logo, which puts it in place
    // before any button can be pressed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void StampaEtichetta::FormShow() {
    // A null logo takes the euro picture from imgTemp_; otherwise imgLogo_ gets a copy of the
    // logo.
    imgLogo_->setPicture(label_.logo.isNull() ? imgTemp_->picture() : label_.logo.copy());
}

void StampaEtichetta::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGradient(painter, rect(), QColor(0x42, 0x7A, 0xA8));
}

void StampaEtichetta::btnAnnullaClick() {
    reject();
}

void StampaEtichetta::btnStampaClick() {
    // Cancelling the print dialog is no failure; anything that goes wrong on the way is.
    try {
        // Without a design, the standard template of the label's orientation is used.
        std::unique_ptr<Report> repDocumento =
            label_.design ? LabelTemplate(*label_.design) : LabelTemplate(label_.orientation);
        FillLabel(*repDocumento, imgLogo_->picture(), label_.text);
        repDocumento->PrepareReport();
        // The back label and the card are made only after the front is filled and prepared. Either
        // may be null when label_ has no function for it, and that null goes on unchanged to the
        // print or preview call.
        const std::unique_ptr<Report> back =
            label_.backLabel ? label_.backLabel(*repDocumento) : nullptr;
        const std::optional<PrintedCard> card =
            label_.card ? std::optional(label_.card(*repDocumento, back.get())) : std::nullopt;
        if (mode_ == Mode::Print)
            PrintLabel(*repDocumento, label_.programFolder, this, back.get(),
                       card ? &*card : nullptr);
        else
            ShowLabel(*repDocumento, label_.programFolder, this,
                      label_.previewPanel ? label_.previewPanel(*repDocumento, back.get())
                                          : nullptr,
                      back.get(), card ? &*card : nullptr);
    } catch (const std::exception&) {
        // Only std::exception is caught, and the message wording follows the mode.
        ShowMessage(this, MessageKind::Warning,
                    mode_ == Mode::Print
                        ? tr("Attenzione: la stampa non è andata a buon fine.\n\r\n\r"
                             "Si consiglia di ridurre le dimensioni della foto.")
                        : tr("Attenzione: la visualizzazione dell'anteprima di stampa non è "
                             "andata a buon fine.\n\r\n\rSi consiglia di ridurre le dimensioni "
                             "della foto."));
    }
    // Reached after success and after a caught failure alike, so the dialog closes either way.
    accept();
}

void StampaEtichetta::btnTipografiaClick() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("PDF per la tipografia"), QDir::home().filePath(tr("etichetta_tipografia.pdf")),
        tr("File PDF (*.pdf)"));
    // An empty path means the save dialog was cancelled, and the print screen stays open.
    if (path.isEmpty())
        return;
    // The label as printed, its artwork past the cut by the bleed; its back label after it.
    const Design& design = label_.design ? *label_.design : StandardDesign(label_.orientation);
    const std::unique_ptr<Report> front = LabelTemplate(design, true);
    FillLabel(*front, imgLogo_->picture(), label_.text);
    front->PrepareReport();
    const std::unique_ptr<Report> back = label_.backLabel ? label_.backLabel(*front) : nullptr;
    // Only the first prepared page of each report is used. FillPlaceholders below gives back a new
    // shared page in its place.
    auto frontPage = std::make_shared<const PreparedPage>(front->preparedPages().front());
    auto backPage =
        back ? std::make_shared<const PreparedPage>(back->preparedPages().front()) : nullptr;
    // The file is a print of one bottle: numbered, and in the register, as any print.
    std::unique_ptr<CardPrint> bottle;
    if (label_.card) {
        // Asks for a single bottle, with the placeholders found on both pages. A null result ends
        // here with no file written and the screen still open.
        bottle = CardPrint::Begin(label_.programFolder, label_.card(*front, back.get()),
                                  PlaceholdersIn(frontPage.get(), backPage.get()), 1, this);
        if (!bottle)
            return;
        BottleValues values = bottle->values();
        // The one bottle gets the first number of the print, and both pages are filled with the
        // same values.
        values.number = bottle->first();
        frontPage = FillPlaceholders(frontPage, values);
        if (backPage)
            backPage = FillPlaceholders(backPage, values);
    }
    std::vector<PrintShopLabel> labels{{frontPage, PrintShopBleed(design)}};
    // The back label's bleed comes from a default Design, not from the front's design.
    if (backPage)
        labels.push_back({backPage, PrintShopBleed(Design())});
    // RGB is used when chkCmyk_ is missing or unchecked.
    const bool cmyk = chkCmyk_ && chkCmyk_->isChecked();
    QString error;
    if (!WritePrintShopPdf(path, labels, front->name(), &error,
                           cmyk ? PrintShopColours::Cmyk : PrintShopColours::Rgb)) {
        // The message carries the writer's error text. Returning here leaves the bottle
        // unfinished, so Finish runs only once the file is written.
        ShowMessage(this, MessageKind::Error,
                    tr("Errore: il file %1 non è stato scritto (%2).")
                        .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    if (bottle)
        bottle->Finish(backPage ? tr("fronte e retro") : tr("fronte"),
                       cmyk ? tr("PDF per la tipografia, CMYK") : tr("PDF per la tipografia"),
                       QDir::toNativeSeparators(path), this);
    QString written = labels.size() == 1
                          ? tr("Il PDF per la tipografia è stato scritto nel file %1.")
                                .arg(QDir::toNativeSeparators(path))
                          : tr("Il PDF per la tipografia è stato scritto nel file %1: l'etichetta "
                               "e la retro-etichetta.")
                                .arg(QDir::toNativeSeparators(path));
    // Written all the same: the winery may have no sharper picture, and the shop will say.
    const QStringList shortfalls = PrintShopShortfalls(*labels.front().label, design);
    for (const QString& shortfall : shortfalls)
        written += QStringLiteral("\n\r\n\r") + tr("Attenzione: %1.").arg(shortfall);
    ShowMessage(this, shortfalls.isEmpty() ? MessageKind::Information : MessageKind::Warning,
                written);
    accept();
}

void StampaEtichetta::btnRegistroClick() {
    // Over this screen, which stays open for the print the register was looked at for.
    RegistroStampe frmRegistroStampe(label_.programFolder, this);
    frmRegistroStampe.exec();
}
