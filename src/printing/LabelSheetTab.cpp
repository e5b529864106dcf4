/*
 * Builds the "Etichette" tab that sits inside a QPrintDialog and turns its widgets into the
 * choices a label print needs. The constructor fills the widgets from the saved sheet format and
 * wires them up. It then runs cmbSheetChange, PrinterChange and UpdateCopies once, so enabled
 * states, captions and the correction match the starting choices. Every edit to the sheet goes
 * through UpdateCells, which recomputes the cells and caps the first position. The getters read
 * the widgets once the dialog closes, and btnTestSheetClick closes it through its own print button
 * with testSheetAsked_ set.
 */
#include "LabelSheetTab.h"

#include "SheetSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Millimetres with a decimal comma, as every number of the program; a point typed (the
// keypad's decimal key) is taken for the comma.
class MillimetreBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    // Every point becomes the locale's decimal sign before the usual check, so with the tab's
    // Italian locale "12.5" turns into "12,5" and is accepted; the box sets no locale of its own,
    // so it uses the tab's.
    QValidator::State validate(QString& input, int& pos) const override {
        input.replace(u'.', locale().decimalPoint());
        return QDoubleSpinBox::validate(input, pos);
    }
};

} // namespace

LabelSheetTab::LabelSheetTab(QPrintDialog* dialog, const QDir& programFolder, QSizeF labelMm,
                             bool hasBack)
    : dialog_(dialog)
    , programFolder_(programFolder)
    , labelMm_(labelMm) {
    setObjectName(QStringLiteral("tabLabels"));
    // The dialog names its tabs after their window titles.
    setWindowTitle(tr("Etichette"));
    // The tab's Italian locale reaches each box created below and gives it a decimal comma;
    // without OmitGroupSeparator a point would group thousands, the same character MillimetreBox
    // turns into a comma.
    QLocale italian(QLocale::Italian, QLocale::Italy);
    italian.setNumberOptions(QLocale::OmitGroupSeparator);
    setLocale(italian);

    // The saved format seeds both the sheet choice and the custom fields, so a custom layout comes
    // back even when another sheet kind is selected.
    const SheetFormat saved = ReadSheetFormat(programFolder);
    cmbSheet_ = new QComboBox(this);
    cmbSheet_->setObjectName(QStringLiteral("cmbSheet"));
    for (SheetKind kind : SheetKinds)
        cmbSheet_->addItem(SheetName(kind), int(kind));
    cmbSheet_->setCurrentIndex(cmbSheet_->findData(int(saved.Kind)));

    // The range is set before the value so the value is clamped into it; with a new QSpinBox's
    // default range of 0 to 99, a value of 120 would have become 99.
    const auto whole = [this](const char* name, int maximum, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(1, maximum);
        box->setValue(value);
        return box;
    };
    // Decimals come first because QDoubleSpinBox rounds both its range and its value to them.
    const auto millimetres = [this](const char* name, double minimum, double maximum, double value,
                                    int decimals) {
        auto* box = new MillimetreBox(this);
        box->setObjectName(QLatin1String(name));
        box->setDecimals(decimals);
        box->setRange(minimum, maximum);
        box->setSingleStep(0.1);
        box->setSuffix(tr(" mm"));
        box->setValue(value);
        return box;
    };
    using namespace SheetLimits;
    const CustomSheet& custom = saved.Custom;
    spnColumns_ = whole("spnColumns", MaxColumns, custom.Columns);
    spnRows_ = whole("spnRows", MaxRows, custom.Rows);
    spnLeftMargin_ = millimetres("spnLeftMargin", 0, MaxLeftMargin, custom.LeftMargin, 2);
    spnTopMargin_ = millimetres("spnTopMargin", 0, MaxTopMargin, custom.TopMargin, 2);
    spnHorizontalPitch_ =
        millimetres("spnHorizontalPitch", MinPitch, MaxHorizontalPitch, custom.HorizontalPitch, 2);
    spnVerticalPitch_ =
        millimetres("spnVerticalPitch", MinPitch, MaxVerticalPitch, custom.VerticalPitch, 2);
    chkTurn_ = new QCheckBox(tr("Etichetta ruotata di 90°"), this);
    chkTurn_->setObjectName(QStringLiteral("chkTurn"));
    chkTurn_->setChecked(custom.Turn);
    // Only for a roll: the edge of the label the printer takes in first.
    cmbFeed_ = new QComboBox(this);
    cmbFeed_->setObjectName(QStringLiteral("cmbFeed"));
    for (RollFeed feed : {RollFeed::ShortEdge, RollFeed::LongEdge})
        cmbFeed_->addItem(FeedName(feed), int(feed));
    cmbFeed_->setCurrentIndex(cmbFeed_->findData(int(saved.Feed)));
    lblCells_ = new QLabel(this);
    lblCells_->setObjectName(QStringLiteral("lblCells"));
    lblCells_->setWordWrap(true);

    auto* sheetBox = new QGroupBox(tr("Foglio"), this);
    auto* sheetGrid = new QGridLayout(sheetBox);
    sheetGrid->addWidget(cmbSheet_, 0, 0, 1, 4);
    const auto pair = [sheetBox, sheetGrid](int row, const QString& leftText, QWidget* left,
                                            const QString& rightText, QWidget* right) {
        sheetGrid->addWidget(new QLabel(leftText, sheetBox), row, 0);
        sheetGrid->addWidget(left, row, 1);
        sheetGrid->addWidget(new QLabel(rightText, sheetBox), row, 2);
        sheetGrid->addWidget(right, row, 3);
    };
    pair(1, tr("Colonne"), spnColumns_, tr("Righe"), spnRows_);
    pair(2, tr("Margine sinistro"), spnLeftMargin_, tr("Margine superiore"), spnTopMargin_);
    pair(3, tr("Passo orizzontale"), spnHorizontalPitch_, tr("Passo verticale"), spnVerticalPitch_);
    sheetGrid->addWidget(chkTurn_, 4, 0, 1, 4);
    sheetGrid->addWidget(new QLabel(tr("Alimentazione:"), sheetBox), 5, 0);
    sheetGrid->addWidget(cmbFeed_, 5, 1, 1, 3, Qt::AlignLeft);
    sheetGrid->addWidget(lblCells_, 6, 0, 1, 4);

    // Starts with 1 as both maximum and value; UpdateCells, run at the end of the constructor,
    // raises the maximum to the cell count, so a format of 24 cells allows positions 1 to 24.
    spnFirstPosition_ = whole("spnFirstPosition", 1, 1);
    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(new QLabel(tr("Prima posizione"), this));
    positionRow->addWidget(spnFirstPosition_);
    // Which labels of the card: the back only where the card has one.
    cmbSide_ = new QComboBox(this);
    cmbSide_->setObjectName(QStringLiteral("cmbSide"));
    cmbSide_->addItem(tr("Fronte"), int(LabelSide::Front));
    cmbSide_->addItem(tr("Retro"), int(LabelSide::Back));
    cmbSide_->addItem(tr("Fronte e retro"), int(LabelSide::Both));
    // While the combo is disabled it stays on its first entry, so side() gives the front alone.
    cmbSide_->setEnabled(hasBack);
    if (!hasBack)
        cmbSide_->setToolTip(tr("La scheda non ha una retro-etichetta: si stampa il fronte."));
    positionRow->addSpacing(16);
    positionRow->addWidget(new QLabel(tr("Stampa:"), this));
    positionRow->addWidget(cmbSide_);
    positionRow->addStretch();
    lblCopies_ = new QLabel(this);
    lblCopies_->setObjectName(QStringLiteral("lblCopies"));
    lblCopies_->setWordWrap(true);
    auto* lblCopies = lblCopies_;

    lblPrinter_ = new QLabel(this);
    lblPrinter_->setObjectName(QStringLiteral("lblPrinter"));
    // The shifts start at zero and get the dialog's printer's correction from PrinterChange at the
    // end of the constructor.
    spnShiftX_ = millimetres("spnShiftX", -MaxCorrection, MaxCorrection, 0, 1);
    spnShiftY_ = millimetres("spnShiftY", -MaxCorrection, MaxCorrection, 0, 1);
    btnTestSheet_ = new QPushButton(tr("Stampa foglio di prova"), this);
    btnTestSheet_->setObjectName(QStringLiteral("btnTestSheet"));
    auto* correctionBox = new QGroupBox(tr("Correzione stampante"), this);
    auto* correctionGrid = new QGridLayout(correctionBox);
    correctionGrid->addWidget(lblPrinter_, 0, 0, 1, 5);
    correctionGrid->addWidget(new QLabel(tr("X (verso destra)"), correctionBox), 1, 0);
    correctionGrid->addWidget(spnShiftX_, 1, 1);
    correctionGrid->addWidget(new QLabel(tr("Y (verso il basso)"), correctionBox), 1, 2);
    correctionGrid->addWidget(spnShiftY_, 1, 3);
    correctionGrid->addWidget(btnTestSheet_, 2, 0, 1, 5, Qt::AlignLeft);
    correctionGrid->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheetBox);
    layout->addLayout(positionRow);
    layout->addWidget(lblCopies);
    layout->addWidget(correctionBox);
    layout->addStretch();

    connect(cmbSheet_, &QComboBox::currentIndexChanged, this, &LabelSheetTab::cmbSheetChange);
    for (QSpinBox* box : {spnColumns_, spnRows_})
        connect(box, &QSpinBox::valueChanged, this, &LabelSheetTab::UpdateCells);
    for (QDoubleSpinBox* box :
         {spnLeftMargin_, spnTopMargin_, spnHorizontalPitch_, spnVerticalPitch_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &LabelSheetTab::UpdateCells);
    connect(chkTurn_, &QCheckBox::toggled, this, &LabelSheetTab::UpdateCells);
    connect(cmbFeed_, &QComboBox::currentIndexChanged, this, &LabelSheetTab::UpdateCells);
    connect(cmbSide_, &QComboBox::currentIndexChanged, this, &LabelSheetTab::UpdateCopies);
    connect(btnTestSheet_, &QPushButton::clicked, this, &LabelSheetTab::btnTestSheetClick);
    // The dialog points its printer at the entry chosen as soon as it is chosen; the printer
    // list is the dialog's own, without a signal of the dialog to tell.
    if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
        connect(printers, &QComboBox::currentIndexChanged, this, &LabelSheetTab::PrinterChange);
    // The handlers run once by hand because filling the widgets above happened before any
    // connection. If the dialog has no "printers" child, this is the only time PrinterChange runs.
    cmbSheetChange();
    PrinterChange();
    UpdateCopies();
}

LabelSide LabelSheetTab::side() const {
    return LabelSide(cmbSide_->currentData().toInt());
}

void LabelSheetTab::UpdateCopies() {
    lblCopies_->setText(
        side() == LabelSide::Both
            ? tr("Ogni copia è un fronte seguito dal suo retro nella cella dopo: le etichette "
                 "riempiono le celle dalla prima posizione in poi e continuano sui fogli "
                 "seguenti.")
            : tr("Le copie sono le etichette da stampare: riempiono le celle dalla prima "
                 "posizione in poi e continuano sui fogli seguenti."));
}

SheetFormat LabelSheetTab::format() const {
    SheetFormat format;
    format.Kind = SheetKind(cmbSheet_->currentData().toInt());
    // The custom fields are read whatever the kind is. The brace order must follow CustomSheet's
    // members: columns, rows, left and top margin, horizontal and vertical pitch, turn.
    format.Custom = {spnColumns_->value(),         spnRows_->value(),
                     spnLeftMargin_->value(),      spnTopMargin_->value(),
                     spnHorizontalPitch_->value(), spnVerticalPitch_->value(),
                     chkTurn_->isChecked()};
    format.Feed = RollFeed(cmbFeed_->currentData().toInt());
    return format;
}

int LabelSheetTab::firstPosition() const {
    return spnFirstPosition_->value();
}

QString LabelSheetTab::printerName() const {
    const QPrinter* printer = dialog_->printer();
    // Only the native output format is a physical printer. A PDF file gives an empty name, which
    // correction() and PrinterChange take as no printer.
    return printer->outputFormat() == QPrinter::NativeFormat ? printer->printerName() : QString();
}

QPointF LabelSheetTab::correction() const {
    if (printerName().isEmpty())
        return {};
    return {spnShiftX_->value(), spnShiftY_->value()};
}

void LabelSheetTab::cmbSheetChange() {
    // The custom fields can be edited only for the custom kind, and the feed only for a roll.
    // Disabled boxes still feed format() with their values.
    const bool custom = SheetKind(cmbSheet_->currentData().toInt()) == SheetKind::Custom;
    for (QWidget* box :
         std::initializer_list<QWidget*>{spnColumns_, spnRows_, spnLeftMargin_, spnTopMargin_,
                                         spnHorizontalPitch_, spnVerticalPitch_, chkTurn_})
        box->setEnabled(custom);
    cmbFeed_->setEnabled(SheetKind(cmbSheet_->currentData().toInt()) == SheetKind::Roll);
    UpdateCells();
}

void LabelSheetTab::UpdateCells() {
    const SheetFormat chosen = format();
    // The cell count caps the first position, so a position past the new last cell is brought down
    // to it.
    const SheetCells cells = CellsOf(chosen, labelMm_);
    const int count = int(cells.Cells.size());
    spnFirstPosition_->setMaximum(count);
    if (chosen.Kind == SheetKind::Roll) {
        // A roll takes one label per page, so the page size is shown and the overflow check below
        // is skipped. With 'g' and 4 significant digits, 29.75 shows as "29,75".
        const QSizeF page = PageSizeOf(chosen, labelMm_);
        const QLocale italian = locale();
        lblCells_->setText(tr("Una etichetta per pagina, la pagina di %1 x %2 mm%3: la "
                              "stampante la riceve come formato personalizzato.")
                               .arg(italian.toString(page.width(), 'g', 4),
                                    italian.toString(page.height(), 'g', 4),
                                    cells.Turned ? tr(", etichetta ruotata di 90°") : QString()));
        return;
    }
    QString text =
        count == 1 ? tr("Una etichetta per foglio") : tr("%1 etichette per foglio").arg(count);
    if (cells.Turned)
        text += tr(", ruotate di 90°");
    const QRectF sheet(0, 0, SheetWidth, SheetHeight);
    for (const QRectF& cell : cells.Cells) {
        // The sheet is widened by 0.01 on each side so rounding on the edge is tolerated: a cell
        // ending 0.005 past it passes, while one 0.02 past it gives the warning.
        if (!sheet.adjusted(-0.01, -0.01, 0.01, 0.01).contains(cell)) {
            text += tr(". Attenzione: non tutte le celle stanno nel foglio");
            break;
        }
    }
    lblCells_->setText(text + u'.');
}

void LabelSheetTab::PrinterChange() {
    // Before the boxes change, their values are kept for the printer being left. Going back to it
    // in this dialog shows what was typed, not the saved correction. A PDF file, with its empty
    // name, is never stored.
    if (!shownPrinter_.isEmpty())
        typed_.insert(shownPrinter_, {spnShiftX_->value(), spnShiftY_->value()});
    shownPrinter_ = printerName();
    // The choice order is zero for a PDF file, then a correction typed earlier in this dialog,
    // then the one saved for that printer in the program folder.
    const QPointF shift = shownPrinter_.isEmpty() ? QPointF()
                          : typed_.contains(shownPrinter_)
                              ? typed_.value(shownPrinter_)
                              : ReadCorrection(programFolder_, shownPrinter_);
    spnShiftX_->setValue(shift.x());
    spnShiftY_->setValue(shift.y());
    const bool printer = !shownPrinter_.isEmpty();
    spnShiftX_->setEnabled(printer);
    spnShiftY_->setEnabled(printer);
    lblPrinter_->setText(printer ? tr("Per la stampante %1, in millimetri.").arg(shownPrinter_)
                                 : tr("Un file PDF si stampa senza correzione."));
}

void LabelSheetTab::btnTestSheetClick() {
    // The dialog's own print button: the printer is set up, and a file asked for is checked,
    // exactly as for the labels; the dialog comes back once the test sheet is printed.
    testSheetAsked_ = true;
    // Only a direct child button box and its Ok button are used; without them, accept() is called
    // instead.
    auto* buttons = dialog_->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (QPushButton* print = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr)
        print->click();
    else
        dialog_->accept();
    if (dialog_->isVisible())
        testSheetAsked_ = false; // the dialog refused (a file that cannot be written)
}
