// Label sheets as a user meets them: the "Etichette" tab of the print dialog (sheet, first
// position, copies as labels, printer correction, test sheet), the preview of a sheet, and
// labels printed to a PDF file and through the real CUPS queue (set up by scripts/print-queue
// when run as root).

#include "archive/Orientation.h"
#include "editor/Editor.h"
#include "support/Files.h"
#include "support/ModalBoxes.h"
#include "support/PdfPages.h"
#include "support/PrintDialogs.h"
#include "support/PrintQueue.h"
#include "support/Programs.h"
#include "support/RollPrinter.h"
#include "widgets/Picture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <optional>

namespace {

// Label sizes in millimetres, width by height: Turned is the label as printed for Orizzontale and
// Upright as printed for Verticale. The same sizes serve as the cell size in the expected boxes
// and as the expected page size on the roll.
const QSizeF Turned(85, 110);
const QSizeF Upright(95, 120);

// Words no placeholder holds, so each is found on its own in the printed text.
const QList<QPair<QString, QString>> Card = {
    {QStringLiteral("txtCima"), QStringLiteral("Cantina")},
    {QStringLiteral("txtNome"), QStringLiteral("Collina")},
    {QStringLiteral("txtRosso"), QStringLiteral("Solfiti")},
    {QStringLiteral("txtSottotitolo"), QStringLiteral("Secco")},
    {QStringLiteral("txtRigo01"), QStringLiteral("Origine")},
    {QStringLiteral("txtRigo02"), QStringLiteral("Lotto")},
    {QStringLiteral("txtRigo03"), QStringLiteral("Settantacinque")},
    {QStringLiteral("txtRigo04"), QStringLiteral("Tredici")},
    {QStringLiteral("txtCalce"), QStringLiteral("Italia")},
};

// Looks up a child by object name and gives nullptr when there is no parent to search, so a
// missing tab yields null rather than a crash here.
template <typename T> T* In(QWidget* parent, const char* name) {
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

} // namespace

// The custom types must be registered as metatypes before QTest::addColumn and QFETCH can carry
// them in data rows.
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(LabelChoices)

class TestLabelSheets : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs once before every row; init and cleanup wrap each data row of each test,
    // so every row gets its own folder and its own record of modal boxes.
    void initTestCase();
    void init();
    void cleanup();

    void tabOffersTheSettingsOfTheProgramFolder_data();
    void tabOffersTheSettingsOfTheProgramFolder();
    void copiesAreLabelsOnTheChosenSheet_data();
    void copiesAreLabelsOnTheChosenSheet();
    void realQueuePrintsTheSheetsCorrected_data();
    void realQueuePrintsTheSheetsCorrected();
    void rollPrintsEachLabelOnAPageOfItsSize_data();
    void rollPrintsEachLabelOnAPageOfItsSize();
    void rollPrinterDriverGetsTheLabelSize_data();
    void rollPrinterDriverGetsTheLabelSize();
    void testSheetIsPrintedAndTheDialogComesBack_data();
    void testSheetIsPrintedAndTheDialogComesBack();
    void previewShowsTheSheetOfTheSettings_data();
    void previewShowsTheSheetOfTheSettings();
    void settingsThatCannotBeKeptAreReported();
    void dialogOpensOnThePrinterChosenLast_data();
    void dialogOpensOnThePrinterChosenLast();

private:
    // Builds the editor on the per-row folder and types every word of Card into its box, so each
    // test starts from a filled label.
    void Open(Orientation orientation);
    // The settings file lives in the same folder the editor is given, so writing it before Open
    // decides what the editor starts from.
    QString Ini() const { return folder_->filePath(QStringLiteral("Brindora.ini")); }

    // Recreated for each row in init, so settings and printed files never leak from one row into
    // another.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<ModalBoxes> modal_;
};

void TestLabelSheets::initTestCase() {
    // Both poppler tools must be on the PATH; a failed check in initTestCase stops the run before
    // any test function.
    for (const char* tool : {"pdftotext", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 "poppler-utils is missing");
}

void TestLabelSheets::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    modal_ = std::make_unique<ModalBoxes>();
}

void TestLabelSheets::cleanup() {
    // Checked before anything is released: a modal box no test expected fails the row and lists
    // its texts. The folder is released last, after the editor that was opened on its path.
    QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join(u',')));
    modal_.reset();
    editor_.reset();
    folder_.reset();
}

void TestLabelSheets::Open(Orientation orientation) {
    // The editor reads its settings from this folder, which is why Ini is written before Open in
    // the tests that need settings.
    editor_ = std::make_unique<Editor>(orientation, QDir(folder_->path()));
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    for (const auto& [box, text] : Card) {
        auto* edit = editor_->findChild<QLineEdit*>(box);
        QVERIFY2(edit, qPrintable(box));
        edit->setFocus();
        // Keys are typed rather than set, so the editor sees the same edits a user makes.
        QTest::keyClicks(edit, text);
    }
}

void TestLabelSheets::tabOffersTheSettingsOfTheProgramFolder_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QString>("cells");
    // The cells text differs only by the turn: the horizontal label goes into the same four cells
    // rotated.
    QTest::newRow("vertical") << Orientation::Verticale
                              << QStringLiteral("4 etichette per foglio.");
    QTest::newRow("horizontal") << Orientation::Orizzontale
                                << QStringLiteral("4 etichette per foglio, ruotate di 90°.");
}

// The tab starts from Brindora.ini; the correction shown follows the printer chosen above it.
void TestLabelSheets::tabOffersTheSettingsOfTheProgramFolder() {
    QFETCH(Orientation, orientation);
    QFETCH(QString, cells);
    // Three columns are stored for the A4 4-up sheet and a correction of X 2.5 mm, Y -0.7 mm for
    // the queue's printer, keyed as printer name, backslash, axis.
    QVERIFY(WriteBytes(Ini(), "[Foglio]\nFormato=a4-4\nColonne=3\n[Correzione]\n" +
                                  PrintQueue::Name.toLatin1() + "\\X=2.5\n" +
                                  PrintQueue::Name.toLatin1() + "\\Y=-0.7\n"));
    Open(orientation);
    // An empty Missing() means the queue is set up; the printer-dependent checks below run only
    // then.
    const bool queue = PrintQueue::Missing().isEmpty();
    bool seen = false;
    // The handlers must be registered before the click that opens each window, since a modal
    // window blocks until closed; the outer handler takes the print screen, the inner one the
    // print dialog it opens.
    modal_->onNextModal([&](QWidget* window) {
        const CloseWhenDone close{window};
        OnPrintDialog(*modal_, [&](QPrintDialog* dialog) {
            QWidget* tab = OpenTab(dialog, QStringLiteral("Etichette"));
            QVERIFY(tab);
            QCOMPARE(tab->objectName(), QStringLiteral("tabLabels"));
            auto* sheet = In<QComboBox>(tab, "cmbSheet");
            QStringList entries;
            for (int i = 0; i < sheet->count(); ++i)
                entries << sheet->itemText(i);
            // The entry order fixes the indices the other tests pass as choices.sheet: 0 one per
            // A4 sheet, 1 A4 4-up, 3 Herma, 6 the roll.
            QCOMPARE(entries,
                     (QStringList{QStringLiteral("Una etichetta per foglio A4"),
                                  QStringLiteral("A4, 4 per foglio"),
                                  QStringLiteral("Avery L7169 (4 per foglio, 99,1 x 139 mm)"),
                                  QStringLiteral("Herma 10809 (4 per foglio, 105 x 148 mm)"),
                                  QStringLiteral("4 per foglio, 98 x 144 mm"),
                                  QStringLiteral("Personalizzato"),
                                  QStringLiteral("Rotolo (una etichetta per pagina)")}));
            QCOMPARE(sheet->currentText(), QStringLiteral("A4, 4 per foglio"));
            // The feed is the roll's only.
            auto* feed = In<QComboBox>(tab, "cmbFeed");
            QVERIFY(feed && !feed->isEnabled());
            QCOMPARE(In<QLabel>(tab, "lblCells")->text(), cells);
            // The grid is the custom sheet's only.
            auto* columns = In<QSpinBox>(tab, "spnColumns");
            QVERIFY(!columns->isEnabled() && !In<QCheckBox>(tab, "chkTurn")->isEnabled());
            // Three comes from the ini even though the control is disabled for a fixed sheet.
            QCOMPARE(columns->value(), 3);
            // A card without a back label prints its front; nothing else is offered.
            auto* side = In<QComboBox>(tab, "cmbSide");
            QVERIFY(!side->isEnabled());
            QCOMPARE(side->currentText(), QStringLiteral("Fronte"));
            auto* first = In<QSpinBox>(tab, "spnFirstPosition");
            QCOMPARE(first->value(), 1);
            // Four cells on the A4 4-up sheet, so the first position runs from 1 to 4.
            QCOMPARE(first->maximum(), 4);
            auto* x = In<QDoubleSpinBox>(tab, "spnShiftX");
            auto* y = In<QDoubleSpinBox>(tab, "spnShiftY");
            if (queue) {
                ChoosePrinter(dialog, PrintQueue::Name);
                // The stored 2.5 and -0.7 are shown with a comma, in the dialog's number format.
                QCOMPARE(x->text(), QStringLiteral("2,5 mm"));
                QCOMPARE(y->text(), QStringLiteral("-0,7 mm"));
                QVERIFY(x->isEnabled());
                // Typed for this printer, kept while another entry is looked at.
                Retype(x, QStringLiteral("1.2"));
                QCOMPARE(x->value(), 1.2);
            }
            const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
            if (!shots.isEmpty())
                dialog->grab().save(shots + QStringLiteral("/dlgStampa_etichette_%1.png")
                                                .arg(orientation == Orientation::Verticale
                                                         ? u"verticale"
                                                         : u"orizzontale"));
            // A PDF file is printed as it is: no correction.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            printers->setFocus();
            // Key_End picks the last printer in the list, which the comment above treats as the
            // PDF file entry.
            QTest::keyClick(printers, Qt::Key_End);
            QVERIFY(!x->isEnabled() && !y->isEnabled());
            QCOMPARE(x->value(), 0.0);
            if (queue) {
                ChoosePrinter(dialog, PrintQueue::Name);
                // Back on the queue, the typed 1.2 returns, not the stored 2.5, while Y keeps its
                // stored -0.7.
                QCOMPARE(x->value(), 1.2);
                QCOMPARE(y->value(), -0.7);
            }
            // The custom sheet opens the grid; the first position follows its cells.
            QWidget* tabAgain = OpenTab(dialog, QStringLiteral("Etichette"));
            QCOMPARE(tabAgain, tab);
            sheet->setFocus();
            // Key_End selects the roll, the last entry: the feed opens, the grid stays closed and
            // only one position exists.
            QTest::keyClick(sheet, Qt::Key_End);
            QVERIFY(feed->isEnabled() && !columns->isEnabled());
            QCOMPARE(first->maximum(), 1);
            // One up is Personalizzato, the only entry that opens the grid.
            QTest::keyClick(sheet, Qt::Key_Up);
            QVERIFY(columns->isEnabled() && !feed->isEnabled());
            Retype(In<QSpinBox>(tab, "spnRows"), QStringLiteral("2"));
            // Three stored columns by two rows give six cells, hence a maximum first position of
            // 6.
            QCOMPARE(first->maximum(), 6);
            Retype(In<QDoubleSpinBox>(tab, "spnHorizontalPitch"), QStringLiteral("80"));
            QVERIFY2(In<QLabel>(tab, "lblCells")->text().contains(QStringLiteral("Attenzione")),
                     qPrintable(In<QLabel>(tab, "lblCells")->text()));
            seen = true;
            // Cancelling is what the final checks rely on: nothing chosen here may reach the ini.
            QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(editor_->findChild<Picture*>(QStringLiteral("cmdStampa")), Qt::LeftButton);
    // Set only inside the dialog handler, so it proves the dialog was reached and the checks ran.
    QVERIFY(seen);
    // Cancelled: nothing kept.
    QCOMPARE(FileBytes(Ini()).count("Colonne=3"), 1);
    QVERIFY(!FileBytes(Ini()).contains("personalizzato"));
    QVERIFY(modal_->boxes().isEmpty());
}

void TestLabelSheets::copiesAreLabelsOnTheChosenSheet_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("pages");
    QTest::addColumn<LabelBoxes>("boxes");
    QTest::addColumn<QByteArray>("ini");
    // Cells on the A4 4-up sheet sit at x 7.5 or 107.5 and y 26 or 151; five copies fill the four
    // cells of sheet 0 and the fifth goes to the first cell of sheet 1.
    QTest::newRow("A4 4-up, five labels") << Orientation::Verticale << 1 << 1 << 5 << 2
                                          << LabelBoxes{{0, {{7.5, 26}, Upright}},
                                                        {0, {{107.5, 26}, Upright}},
                                                        {0, {{7.5, 151}, Upright}},
                                                        {0, {{107.5, 151}, Upright}},
                                                        {1, {{7.5, 26}, Upright}}}
                                          << QByteArray("[Foglio]\nFormato=a4-4\n");
    // From position 3, sheet 0 takes cells 3 and 4, then sheets 1 and 2 take four each: 2 + 4 + 4
    // = 10 labels on three pages.
    LabelBoxes ten{{0, {{7.5, 151}, Upright}}, {0, {{107.5, 151}, Upright}}};
    for (int page : {1, 2})
        ten << LabelBox{page, {{7.5, 26}, Upright}} << LabelBox{page, {{107.5, 26}, Upright}}
            << LabelBox{page, {{7.5, 151}, Upright}} << LabelBox{page, {{107.5, 151}, Upright}};
    QTest::newRow("A4 4-up, ten labels from position 3: three sheets")
        << Orientation::Verticale << 1 << 3 << 10 << 3 << ten
        << QByteArray("[Foglio]\nFormato=a4-4\n");
    // Two copies from cell 4 on the Herma sheet: one in the last cell of sheet 0, one in the first
    // cell of sheet 1.
    QTest::newRow("Herma, from the last cell, turned")
        << Orientation::Orizzontale << 3 << 4 << 2 << 2
        << LabelBoxes{{0, {{115, 167}, Turned}}, {1, {{10, 19}, Turned}}}
        << QByteArray("[Foglio]\nFormato=herma-10809\n");
    // One label per page at (10, 10); FileBytes gives "<missing>" when no file exists.
    QTest::newRow("one per sheet, three labels: three sheets as before")
        << Orientation::Verticale << 0 << 1 << 3 << 3
        << LabelBoxes{{0, {{10, 10}, Upright}}, {1, {{10, 10}, Upright}}, {2, {{10, 10}, Upright}}}
        << QByteArray("<missing>"); // the defaults write no settings file
}

// Printed to a PDF file: the copies fill the cells from the first position on and go on over
// further sheets; the sheet chosen is kept, a PDF file has no correction.
void TestLabelSheets::copiesAreLabelsOnTheChosenSheet() {
    QFETCH(Orientation, orientation);
    QFETCH(int, sheet);
    QFETCH(int, first);
    QFETCH(int, copies);
    QFETCH(int, pages);
    QFETCH(LabelBoxes, boxes);
    QFETCH(QByteArray, ini);
    Open(orientation);
    const QString pdf = folder_->filePath(QStringLiteral("etichette.pdf"));
    // PrintFromEditor returns false when the print screen never showed up.
    QVERIFY2(PrintFromEditor(*modal_, editor_.get(),
                             [&](QPrintDialog* dialog) {
                                 LabelChoices choices;
                                 choices.sheet = sheet;
                                 choices.first = first;
                                 choices.copies = copies;
                                 choices.pdf = pdf;
                                 ChooseLabels(dialog, choices);
                             }),
             "no print screen");
    QVERIFY(modal_->boxes().isEmpty());
    // The last argument is the tolerance the label boxes may be off by.
    CheckLabelSheets(pdf, boxes, pages, 0.15);
    // The texts of every label, once each.
    const QString text = ReadPdfText(pdf);
    // Each label prints its texts once, so the count of one word equals the number of copies.
    QCOMPARE(text.count(QStringLiteral("Collina")), copies);
    // Only the sheet format is stored; printing to a PDF file adds no correction.
    QCOMPARE(FileBytes(Ini()), ini);
}

void TestLabelSheets::realQueuePrintsTheSheetsCorrected_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<LabelChoices>("choices");
    QTest::addColumn<int>("pages");
    QTest::addColumn<LabelBoxes>("boxes");
    // Every row uses sheet 1, the A4 4-up sheet; empty shift texts leave the correction untouched.
    const auto choices = [](int copies, int first, const char* x, const char* y) {
        LabelChoices made;
        made.sheet = 1;
        made.copies = copies;
        made.first = first;
        made.shiftX = QLatin1String(x);
        made.shiftY = QLatin1String(y);
        return made;
    };
    // The correction moves the first cell from (7.5, 26) to (7.5 + 1.5, 26 - 0.5) = (9.0, 25.5).
    // The shifts are typed with a comma and stored with a dot.
    QTest::newRow("one label, corrected") << Orientation::Verticale << choices(1, 1, "1,5", "-0,5")
                                          << 1 << LabelBoxes{{0, {{9.0, 25.5}, Upright}}};
    QTest::newRow("four labels, one sheet") << Orientation::Verticale << choices(4, 1, "", "") << 1
                                            << LabelBoxes{{0, {{7.5, 26}, Upright}},
                                                          {0, {{107.5, 26}, Upright}},
                                                          {0, {{7.5, 151}, Upright}},
                                                          {0, {{107.5, 151}, Upright}}};
    QTest::newRow("five labels, two sheets") << Orientation::Verticale << choices(5, 1, "", "") << 2
                                             << LabelBoxes{{0, {{7.5, 26}, Upright}},
                                                           {0, {{107.5, 26}, Upright}},
                                                           {0, {{7.5, 151}, Upright}},
                                                           {0, {{107.5, 151}, Upright}},
                                                           {1, {{7.5, 26}, Upright}}};
    QTest::newRow("from position 3: the lower left cell")
        << Orientation::Verticale << choices(1, 3, "", "") << 1
        << LabelBoxes{{0, {{7.5, 151}, Upright}}};
    // The turned label's first cell starts at (17.5, 36) rather than (7.5, 26).
    QTest::newRow("horizontal, turned") << Orientation::Orizzontale << choices(1, 1, "", "") << 1
                                        << LabelBoxes{{0, {{17.5, 36}, Turned}}};
}

// The issue's own figures, through the shared CUPS queue: the printer gets one copy of the
// sheets, corrected; the correction is kept for the printer.
void TestLabelSheets::realQueuePrintsTheSheetsCorrected() {
    QFETCH(Orientation, orientation);
    QFETCH(LabelChoices, choices);
    QFETCH(int, pages);
    QFETCH(LabelBoxes, boxes);
    // Without the CUPS queue, set up only when the setup script runs as root, the row is skipped
    // rather than failed.
    if (const QString missing = PrintQueue::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    // The queue object is created before printing, so it is in place when the job arrives.
    const PrintQueue queue;
    Open(orientation);
    QVERIFY2(PrintFromEditor(*modal_, editor_.get(),
                             [&](QPrintDialog* dialog) { ChooseLabels(dialog, choices); }),
             "no print screen");
    QVERIFY(modal_->boxes().isEmpty());
    QString why;
    // An empty path means no PDF came from the queue; the reason is left in why.
    const QString pdf = queue.WaitForPdf(&why);
    QVERIFY2(!pdf.isEmpty(), qPrintable(why));
    const QString keep = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
    if (!keep.isEmpty()) {
        // Runs of non-word characters in the row name become underscores, so "one label,
        // corrected" is saved as coda_one_label_corrected.pdf.
        const QString copy =
            QDir(keep).filePath(QStringLiteral("coda_%1.pdf")
                                    .arg(QString::fromLatin1(QTest::currentDataTag())
                                             .replace(QRegularExpression("\\W+"), "_")));
        // QFile::copy does not overwrite, so an older copy is removed first.
        QFile::remove(copy);
        QFile::copy(pdf, copy);
    }
    // The queue's filters re-render the sheet: a tenth or two off at most.
    CheckLabelSheets(pdf, boxes, pages, 0.3);
    if (orientation == Orientation::Orizzontale) {
        // Turned, the label still reads in order, top to bottom.
        const QString text = ReadPdfText(pdf);
        // Starting at -1, the first word only has to be found; each later word must be found after
        // the one before it. A word not found gives -1 and fails.
        qsizetype at = -1;
        for (const auto& [box, word] : Card) {
            const qsizetype found = text.indexOf(word);
            QVERIFY2(found > at, qPrintable(word + u'\n' + text));
            at = found;
        }
    }
    // Only the corrected row typed a correction, and only then are the stored bytes checked
    // exactly, printer included.
    if (!choices.shiftX.isEmpty())
        QCOMPARE(FileBytes(Ini()), "[Correzione]\n" + PrintQueue::Name.toLatin1() + "\\X=1.5\n" +
                                       PrintQueue::Name.toLatin1() +
                                       "\\Y=-0.5\n\n[Foglio]\nFormato=a4-4\nStampante=" +
                                       PrintQueue::Name.toLatin1() + '\n');
    QFile::remove(pdf);
}

void TestLabelSheets::rollPrintsEachLabelOnAPageOfItsSize_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<int>("feed");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QByteArray>("feedKept");
    // Feed 0 sends the short edge first and feed 1 the long edge; the page is the label as it
    // reads, turned, or turned lying on its side as 110 x 85.
    QTest::newRow("vertical, short edge first: as it reads")
        << Orientation::Verticale << 0 << 3 << Upright << QByteArray("corto");
    QTest::newRow("horizontal, short edge first: turned")
        << Orientation::Orizzontale << 0 << 1 << Turned << QByteArray("corto");
    QTest::newRow("horizontal, long edge first: as it reads")
        << Orientation::Orizzontale << 1 << 2 << QSizeF(110, 85) << QByteArray("lungo");
}

// Through the real CUPS PDF queue: every copy a page exactly the label's size (the driver gets
// it as a custom size), the label filling it; the roll and its feed are kept.
void TestLabelSheets::rollPrintsEachLabelOnAPageOfItsSize() {
    QFETCH(Orientation, orientation);
    QFETCH(int, feed);
    QFETCH(int, copies);
    QFETCH(QSizeF, page);
    QFETCH(QByteArray, feedKept);
    if (const QString missing = PrintQueue::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const PrintQueue queue;
    Open(orientation);
    LabelChoices choices;
    // Sheet 6 is the roll, the last entry of the sheet list.
    choices.sheet = 6;
    choices.feed = feed;
    choices.copies = copies;
    QVERIFY2(PrintFromEditor(*modal_, editor_.get(),
                             [&](QPrintDialog* dialog) {
                                 ChooseLabels(dialog, choices);
                                 const QWidget* tab = OpenTab(dialog, QStringLiteral("Etichette"));
                                 auto* cells = In<QLabel>(const_cast<QWidget*>(tab), "lblCells");
                                 QVERIFY(cells);
                                 // The cell text names the page size, for example "la pagina di 95
                                 // x 120 mm" for the vertical row.
                                 QVERIFY2(cells->text().startsWith(
                                              QStringLiteral("Una etichetta per pagina, la "
                                                             "pagina di %1 x %2 mm")
                                                  .arg(page.width())
                                                  .arg(page.height())),
                                          qPrintable(cells->text()));
                             }),
             "no print screen");
    QVERIFY(modal_->boxes().isEmpty());
    QString why;
    const QString pdf = queue.WaitForPdf(&why);
    QVERIFY2(!pdf.isEmpty(), qPrintable(why));
    // Each page as pdfinfo gives it: the queue may keep a wide page upright and turned, as PDF
    // allows, so it shows as the label's size either way.
    const ProgramRun info =
        RunProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QString::number(copies), pdf});
    static const QRegularExpression Size(
        QStringLiteral("^Page +(\\d+) size: +([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression Turn(QStringLiteral("^Page +(\\d+) rot: +(\\d+)"),
                                         QRegularExpression::MultilineOption);
    // Pages with no rot line read as 0 through QMap::value, so they are not turned.
    QMap<int, int> turns;
    for (auto it = Turn.globalMatch(info.out); it.hasNext();) {
        const auto match = it.next();
        turns.insert(match.captured(1).toInt(), match.captured(2).toInt());
    }
    int sized = 0;
    for (auto it = Size.globalMatch(info.out); it.hasNext(); ++sized) {
        const auto match = it.next();
        // Points to millimetres: 95 mm is about 269.29 pt, and 269.29 × 25.4 / 72 gives back 95.0.
        QSizeF mm(match.captured(2).toDouble() * 25.4 / 72,
                  match.captured(3).toDouble() * 25.4 / 72);
        // A page rotated 90 or 270 degrees is swapped: 311.81 x 240.94 pt turned by 90 reads as
        // 110 x 85 mm and becomes 85 x 110.
        if (turns.value(match.captured(1).toInt()) % 180 != 0)
            mm.transpose();
        QVERIFY2(qAbs(mm.width() - page.width()) < 0.5 && qAbs(mm.height() - page.height()) < 0.5,
                 qPrintable(info.out));
    }
    // One matching Size line per copy, and no more.
    QCOMPARE(sized, copies);
    const QList<QImage> pages = RasterisePdf(pdf, 150);
    QCOMPARE(pages.size(), copies);
    // At 150 dpi a 95 x 120 mm page is about 561 x 709 pixels; two pixels either way are allowed.
    for (const QImage& shown : pages)
        QVERIFY2(
            qAbs(shown.width() - page.width() / 25.4 * 150) <= 2 &&
                qAbs(shown.height() - page.height() / 25.4 * 150) <= 2,
            qPrintable(
                QStringLiteral("a page of %1 x %2 pixels").arg(shown.width()).arg(shown.height())));
    if (orientation == Orientation::Orizzontale) {
        // Turned or not, the label reads in order, top to bottom.
        const QString text = ReadPdfText(pdf);
        qsizetype at = -1;
        for (const auto& [box, word] : Card) {
            const qsizetype found = text.indexOf(word);
            QVERIFY2(found > at, qPrintable(word + u'\n' + text));
            at = found;
        }
    }
    QCOMPARE(ReadPdfText(pdf).count(QStringLiteral("Collina")), copies);
    const QByteArray printer = PrintQueue::Name.toLatin1();
    // The roll stores a zero correction for the queue's printer, the feed, the roll format and the
    // printer.
    QCOMPARE(FileBytes(Ini()), "[Correzione]\n" + printer + "\\X=0\n" + printer +
                                   "\\Y=0\n\n[Foglio]\nAlimentazione=" + feedKept +
                                   "\nFormato=rotolo\nStampante=" + printer + '\n');
    // With the screenshot folder set, the raw roll PDF is kept there for inspection.
    if (!qEnvironmentVariable("BRINDORA_SCREENSHOTS").isEmpty())
        QFile::copy(pdf,
                    QDir(qEnvironmentVariable("BRINDORA_SCREENSHOTS"))
                        .filePath(QStringLiteral("rotolo_%1.pdf").arg(QTest::currentDataTag())));
    QFile::remove(pdf);
}

void TestLabelSheets::rollPrinterDriverGetsTheLabelSize_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<int>("feed");
    QTest::addColumn<QSizeF>("page");
    // Only the short edge first is tried with this printer, as the comment below explains.
    QTest::newRow("vertical") << Orientation::Verticale << 0 << Upright;
    QTest::newRow("horizontal, turned") << Orientation::Orizzontale << 0 << Turned;
    // A 4-inch printer takes no label 110 mm wide: the long edge first is for wider ones.
}

// A roll label printer's own driver (LPrint's Zebra ZPL, behind a CUPS queue) gets a job of
// the label's size: each label as wide and as long as the page, one for each copy.
void TestLabelSheets::rollPrinterDriverGetsTheLabelSize() {
    QFETCH(Orientation, orientation);
    QFETCH(int, feed);
    QFETCH(QSizeF, page);
    if (const QString missing = RollPrinter::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    RollPrinter printer;
    // listening() false means the printer's port could not be taken.
    QVERIFY2(printer.listening(), "the roll printer's port is taken");
    Open(orientation);
    LabelChoices choices;
    choices.sheet = 6;
    choices.copies = 2;
    choices.feed = feed;
    // The job goes to the roll printer by name, not to the PDF queue.
    choices.printer = RollPrinter::Name;
    QVERIFY2(PrintFromEditor(*modal_, editor_.get(),
                             [&](QPrintDialog* dialog) { ChooseLabels(dialog, choices); }),
             "no print screen");
    QVERIFY(modal_->boxes().isEmpty());
    QString why;
    // Waits for two labels and gives their sizes in millimetres; on fewer, why holds the reason.
    const QList<QSizeF> labels = printer.WaitForLabels(2, &why);
    QVERIFY2(labels.size() == 2, qPrintable(why));
    for (const QSizeF& label : labels)
        QVERIFY2(
            qAbs(label.width() - page.width()) < 0.5 && qAbs(label.height() - page.height()) < 0.5,
            qPrintable(
                QStringLiteral("a label of %1 x %2 mm").arg(label.width()).arg(label.height())));
}

void TestLabelSheets::testSheetIsPrintedAndTheDialogComesBack_data() {
    QTest::addColumn<bool>("queue");
    QTest::newRow("to a PDF file") << false;
    QTest::newRow("through the queue, corrected") << true;
}

// The test sheet leaves the dialog for as long as it prints, on the printer and correction
// chosen; the labels are then printed (or not) from the dialog as usual.
void TestLabelSheets::testSheetIsPrintedAndTheDialogComesBack() {
    QFETCH(bool, queue);
    // The queue row needs the CUPS queue; the PDF file row runs everywhere.
    if (queue && !PrintQueue::Missing().isEmpty())
        QSKIP(qPrintable(PrintQueue::Missing()));
    // Built only for the queue row, and before printing, so the queue is in place when the job
    // arrives.
    std::optional<PrintQueue> jobs;
    if (queue)
        jobs.emplace();
    Open(Orientation::Verticale);
    const QString pdf = folder_->filePath(QStringLiteral("prova.pdf"));
    // Counts the times the print dialog appeared; 2 means it came back once after the test sheet.
    int shown = 0;
    int firstAgain = 0;
    QString sheetAgain;
    bool cancelled = false;
    modal_->onNextModal([&](QWidget* window) {
        const CloseWhenDone close{window};
        OnPrintDialog(*modal_, [&](QPrintDialog* dialog) {
            ++shown;
            LabelChoices choices;
            choices.sheet = 1;
            // No copies are set; the first position 2 is what must survive the round trip.
            choices.first = 2;
            choices.pdf = queue ? QString() : pdf;
            choices.shiftX = queue ? QStringLiteral("1,5") : QString();
            choices.shiftY = queue ? QStringLiteral("-0,5") : QString();
            ChooseLabels(dialog, choices);
            // Registered before the test sheet is clicked, so the dialog that comes back is
            // caught; it records what it shows and cancels, so no labels print.
            OnPrintDialog(*modal_, [&](QPrintDialog* again) {
                ++shown;
                QWidget* tab = OpenTab(again, QStringLiteral("Etichette"));
                firstAgain = In<QSpinBox>(tab, "spnFirstPosition")->value();
                sheetAgain = In<QComboBox>(tab, "cmbSheet")->currentText();
                cancelled = true;
                QTest::mouseClick(DialogButton(again, QDialogButtonBox::Cancel), Qt::LeftButton);
            });
            QWidget* tab = OpenTab(dialog, QStringLiteral("Etichette"));
            QTest::mouseClick(In<QPushButton>(tab, "btnTestSheet"), Qt::LeftButton);
        });
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(editor_->findChild<Picture*>(QStringLiteral("cmdStampa")), Qt::LeftButton);
    QCOMPARE(shown, 2);
    QVERIFY(cancelled);
    // The dialog came back as it was left.
    QCOMPARE(firstAgain, 2);
    QCOMPARE(sheetAgain, QStringLiteral("A4, 4 per foglio"));
    QVERIFY(modal_->boxes().isEmpty());

    // For the PDF file row the test sheet is the chosen file; for the queue the job's PDF is
    // waited for.
    QString printed = pdf;
    if (queue) {
        QString why;
        printed = jobs->WaitForPdf(&why);
        QVERIFY2(!printed.isEmpty(), qPrintable(why));
    }
    const QString text = ReadPdfText(printed);
    QVERIFY2(text.contains(QStringLiteral("Foglio di prova: A4, 4 per foglio")), qPrintable(text));
    QVERIFY2(text.contains(queue ? QStringLiteral("Correzione: X +1,5 mm, Y -0,5 mm")
                                 : QStringLiteral("Stampa su file PDF")),
             qPrintable(text));
    // The outlines of cells 2 and 4, moved by the correction (those along the left edge lie
    // among the ruler's marks).
    const QPointF shift = queue ? QPointF(1.5, -0.5) : QPointF();
    const QList<QImage> sheets = RasterisePdf(printed, 150);
    // A test sheet is a single page.
    QCOMPARE(sheets.size(), 1);
    for (const QPointF corner : {QPointF(107.5, 26), QPointF(107.5, 151)}) {
        const QRectF cell(corner + shift, Upright);
        const QRectF found = FindOutline(sheets.front(), 150, cell);
        QVERIFY2(SameBox(found, cell, 0.3), qPrintable(Describe(found) + u' ' + Describe(cell)));
    }
    if (queue)
        QFile::remove(printed);
    // A test sheet is no print of labels: the register has nothing of it.
    QVERIFY(!QFile::exists(folder_->filePath(QStringLiteral("Registro_stampe.csv"))));
}

void TestLabelSheets::previewShowsTheSheetOfTheSettings_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QRectF>("label");
    // The first cell of the A4 4-up sheet, upright or turned, as in the print tests.
    QTest::newRow("vertical") << Orientation::Verticale << QRectF(QPointF(7.5, 26), Upright);
    QTest::newRow("horizontal, turned")
        << Orientation::Orizzontale << QRectF(QPointF(17.5, 36), Turned);
}

// The preview shows the whole sheet of the format kept, one label in its first cell, as the
// print dialog's one copy prints it, whatever correction a printer has.
void TestLabelSheets::previewShowsTheSheetOfTheSettings() {
    QFETCH(Orientation, orientation);
    QFETCH(QRectF, label);
    // A correction of X 3 mm is stored for the queue's printer; the expected label is not shifted,
    // since the preview ignores it.
    QVERIFY(WriteBytes(Ini(), "[Foglio]\nFormato=a4-4\n[Correzione]\n" +
                                  PrintQueue::Name.toLatin1() + "\\X=3\n"));
    Open(orientation);
    QImage shown;
    // Two nested modals: the print screen opened by cmdAnteprima, then the preview its btnStampa
    // opens; each handler is registered before its window appears.
    modal_->onNextModal([&](QWidget* window) {
        const CloseWhenDone close{window};
        modal_->onNextModal([&](QWidget* preview) {
            const CloseWhenDone closePreview{preview};
            auto* pages = preview->findChild<QWidget*>(QStringLiteral("pages"));
            QVERIFY(pages);
            // The page area is grabbed and converted to RGB32 for the outline search.
            shown = pages->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
            if (!shots.isEmpty()) {
                preview->grab().save(shots + QStringLiteral("/anteprima_a4_4_%1.png")
                                                 .arg(orientation == Orientation::Verticale
                                                          ? u"verticale"
                                                          : u"orizzontale"));
                shown.save(shots + QStringLiteral("/anteprima_a4_4_%1_foglio.png")
                                       .arg(orientation == Orientation::Verticale
                                                ? u"verticale"
                                                : u"orizzontale"));
            }
            // The preview is closed through the toolbar button of its actClose action.
            QTest::mouseClick(preview->findChild<QToolBar*>()->widgetForAction(
                                  preview->findChild<QAction*>(QStringLiteral("actClose"))),
                              Qt::LeftButton);
        });
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(editor_->findChild<Picture*>(QStringLiteral("cmdAnteprima")), Qt::LeftButton);
    QVERIFY(!shown.isNull());
    // At 100 % one sheet, a millimetre to 96/25.4 pixels, 12 pixels from the top, centred.
    constexpr int Dpi = 96;
    // 210 mm gives 793.7, rounded to 794 pixels; 297 mm gives 1122.5, rounded to 1123.
    const QSize sheet(qRound(210 / 25.4 * Dpi), qRound(297 / 25.4 * Dpi));
    // A margin of 12 pixels above and below: 1123 + 24 = 1147, within a pixel.
    QVERIFY2(qAbs(shown.height() - (sheet.height() + 24)) <= 1,
             qPrintable(QString::number(shown.height())));
    // The sheet is cut out centred across the width and 12 pixels down, so FindOutline works in
    // sheet millimetres.
    const QImage page = shown.copy(QRect(QPoint((shown.width() - sheet.width()) / 2, 12), sheet));
    const QRectF found = FindOutline(page, Dpi, label);
    QVERIFY2(SameBox(found, label, 0.4), qPrintable(Describe(found)));
    QVERIFY(modal_->boxes().isEmpty());
    // A preview prints nothing, so no register file appears.
    QVERIFY(!QFile::exists(folder_->filePath(QStringLiteral("Registro_stampe.csv"))));
}

// A settings file that cannot be written does not stop the print: the labels are printed and
// the user is told the choices were not kept.
void TestLabelSheets::settingsThatCannotBeKeptAreReported() {
    // A folder with the settings file's name leaves no way to write the file.
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("Brindora.ini")));
    Open(Orientation::Verticale);
    const QString pdf = folder_->filePath(QStringLiteral("etichette.pdf"));
    QVERIFY2(PrintFromEditor(*modal_, editor_.get(),
                             [&](QPrintDialog* dialog) {
                                 LabelChoices choices;
                                 choices.sheet = 1;
                                 choices.copies = 2;
                                 choices.pdf = pdf;
                                 ChooseLabels(dialog, choices);
                             }),
             "no print screen");
    // Exactly one box, the warning; the print itself still went through.
    QCOMPARE(modal_->boxes().size(), 1);
    QCOMPARE(modal_->boxes().front(),
             (ModalBox{QMessageBox::Warning, QStringLiteral("Attenzione"),
                       QStringLiteral("Attenzione: le impostazioni di stampa non sono state "
                                      "salvate nel file Brindora.ini della cartella del "
                                      "programma."),
                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}));
    // Two copies on sheet 1 fill cells 1 and 2 of one page.
    CheckLabelSheets(pdf, {{0, {{7.5, 26}, Upright}}, {0, {{107.5, 26}, Upright}}}, 1, 0.15);
}

void TestLabelSheets::dialogOpensOnThePrinterChosenLast_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("printer"); // the dialog opens on it; empty: on the system's
    QTest::newRow("the printer kept")
        << "[Foglio]\nStampante=" + PrintQueue::Second.toLatin1() + '\n'
        << PrintQueue::Second;
    // A kept printer that no longer exists, and no ini at all, both open on the system's printer.
    QTest::newRow("a printer the system no longer has")
        << QByteArray("[Foglio]\nStampante=Sparita\n") << QString();
    QTest::newRow("none kept") << QByteArray() << QString();
}

void TestLabelSheets::dialogOpensOnThePrinterChosenLast() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, printer);
    if (const QString missing = PrintQueue::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    // The first row needs the second queue, so its absence skips every row.
    if (!QPrinterInfo::availablePrinterNames().contains(PrintQueue::Second))
        QSKIP("there is no second printer (scripts/print-queue adds it when run as root)");
    // An empty ini means no settings file is written, which is why the end compares with
    // "<missing>".
    if (!ini.isEmpty())
        QVERIFY(WriteBytes(Ini(), ini));
    // A default QPrinter is set to the system's default printer.
    const QString systems = QPrinter().printerName();
    QVERIFY(systems != PrintQueue::Second); // else this test could not tell
    Open(Orientation::Verticale);
    bool seen = false;
    QVERIFY(OpenPrintDialog(*modal_, editor_.get(), [&](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        QVERIFY(printers);
        QCOMPARE(printers->currentText(), printer.isEmpty() ? systems : printer);
        seen = true;
        // Cancelled, so the ini must stay as written.
        QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    }));
    QVERIFY(seen);
    QCOMPARE(FileBytes(Ini()), ini.isEmpty() ? QByteArray("<missing>") : ini); // not changed
}

// QTEST_MAIN builds the QApplication the widgets need and runs each test slot once per data row.
QTEST_MAIN(TestLabelSheets)
#include "tst_label_sheets.moc"
