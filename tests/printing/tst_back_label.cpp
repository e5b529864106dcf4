// The back label printed as a winery prints it: filled in the editor's Retro screen, chosen in
// the print dialog's Etichette tab ("Fronte", "Retro", "Fronte e retro"), printed through the
// real CUPS queue (scripts/print-queue) and to PDF files, read back with poppler; its EAN-13 and
// the QR code of its electronic label read back by a scanner (zbarimg) and measured; the
// preview with front and back and the label check under it; and the template's boxes on paper.

#include "archive/Orientation.h"
#include "backlabel/BackLabel.h"
#include "design/LabelTemplate.h"
#include "editor/Editor.h"
#include "labelcheck/LabelCheck.h"
#include "printing/BackLabelTemplate.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"
#include "report/View.h"
#include "support/Codes.h"
#include "support/Files.h"
#include "support/Ingredients.h"
#include "support/ModalBoxes.h"
#include "support/PdfPages.h"
#include "support/PrintDialogs.h"
#include "support/PrintQueue.h"
#include "widgets/Picture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <optional>

Q_DECLARE_METATYPE(Orientation)

namespace {

// The front of the card: every particular but the energy value, which a wine of 2024 needs.
const QList<QPair<const char*, QString>> Front = {
    {"txtCima", QStringLiteral("Cantina Rossi")},
    {"txtNome", QStringLiteral("Barolo")},
    {"txtSottotitolo", QStringLiteral("DOCG")},
    {"txtRigo01", QStringLiteral("Imbottigliato da Rossi, Alba")},
    {"txtRigo02", QStringLiteral("Vendemmia 2024")},
    {"txtRigo03", QStringLiteral("750 ml")},
    {"txtRigo04", QStringLiteral("14% vol")},
    {"txtRosso", QStringLiteral("Contiene solfiti")},
    {"txtCalce", QStringLiteral("Prodotto in Italia - L24-07")},
};

template <typename T> T* In(QWidget* parent, const char* name) {
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

void Type(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);
}

// Opens the print dialog's "Etichette" tab; its page.
QWidget* LabelsTab(QPrintDialog* dialog) {
    return OpenTab(dialog, QStringLiteral("Etichette"));
}

void PickEntry(QComboBox* box, int index) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// Every place of a phrase on a PDF page: the box around its words, found as they follow one
// another.
QList<QRectF> Phrases(const PdfPage& page, const QString& phrase, const QRectF& within) {
    const QStringList words = phrase.split(u' ', Qt::SkipEmptyParts);
    QList<QRectF> found;
    for (qsizetype i = 0; i + words.size() <= page.words.size(); ++i) {
        QRectF box;
        bool all = true;
        for (qsizetype w = 0; w < words.size() && all; ++w) {
            const PdfWord& word = page.words[i + w];
            all = word.text == words[w] && within.contains(word.mm.center());
            box = box.isNull() ? word.mm : box.united(word.mm);
        }
        if (all)
            found.append(box);
    }
    return found;
}

std::optional<QRectF> Phrase(const PdfPage& page, const QString& phrase, const QRectF& within) {
    const QList<QRectF> found = Phrases(page, phrase, within);
    return found.isEmpty() ? std::nullopt : std::optional<QRectF>(found.front());
}

// Whether `box` comes after `before` for a reader: further right on its line, or on a lower one.
bool After(const QRectF& box, const QRectF& before) {
    const bool sameLine = box.top() < before.bottom() && box.bottom() > before.top();
    return sameLine ? box.left() > before.right() : box.top() >= before.bottom();
}

QString Where(const std::optional<QRectF>& box) {
    return box ? Describe(*box) : QStringLiteral("missing");
}

} // namespace

class TestBackLabel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void backLabelThroughTheQueue_data();
    void backLabelThroughTheQueue();
    void codesThroughTheQueue_data();
    void codesThroughTheQueue();
    void frontsAndBacksOnA4FourUp();
    void theAllergenStatementNamesTheFrontsAndTheIngredients();
    void previewShowsBothAndTheCheckCountsBoth();
    void codeBoxStaysFreeAndTextsStayInTheLabel_data();
    void codeBoxStaysFreeAndTextsStayInTheLabel();

private:
    /// With `codes`, the back label asks for its EAN-13 and has the electronic label on.
    void Open(Orientation orientation, bool withBack = true, bool codes = false);
    // From the editor's print screen to its print dialog, which `user` answers.
    void PrintThrough(const std::function<void(QPrintDialog*)>& user);

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<ModalBoxes> modal_;
};

void TestBackLabel::initTestCase() {
    for (const char* tool : {"pdftotext", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 "poppler-utils is missing");
}

void TestBackLabel::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    modal_ = std::make_unique<ModalBoxes>();
}

void TestBackLabel::cleanup() {
    QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join(u',')));
    modal_.reset();
    editor_.reset();
    folder_.reset();
}

// The card typed into the editor and, with `withBack`, its back label into the Retro screen:
// a dry red of 13,5% vol, 2 g/l of sugar, 5,5 of acidity and 9 of glycerol (328 kJ, 79 kcal,
// carbohydrate 1,1 g, sugars under 0,5 g), in a green bottle with a cork.
void TestBackLabel::Open(Orientation orientation, bool withBack, bool codes) {
    editor_ = std::make_unique<Editor>(orientation, QDir(folder_->path()));
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    Type(In<QLineEdit>(editor_.get(), "txtProdotto"), QStringLiteral("Barolo 2024"));
    Type(In<QLineEdit>(editor_.get(), "txtLotto"), QStringLiteral("L24-07"));
    for (const auto& [box, text] : Front)
        Type(In<QLineEdit>(editor_.get(), box), text);
    if (!withBack)
        return;
    bool filled = false;
    modal_->onNextModal([&](QWidget* screen) {
        PickIngredients(screen, {QStringLiteral("uve"), QStringLiteral("solfiti")});
        Type(In<QPlainTextEdit>(screen, "txtTestoLibero"), QStringLiteral("Servire a 16-18 °C"));
        Type(In<QLineEdit>(screen, "txtAlcol"), QStringLiteral("13,5"));
        Type(In<QLineEdit>(screen, "txtZuccheriResidui"), QStringLiteral("2"));
        Type(In<QLineEdit>(screen, "txtAcidita"), QStringLiteral("5,5"));
        Type(In<QLineEdit>(screen, "txtGlicerolo"), QStringLiteral("9"));
        for (const char* name : {"chkGrassi", "chkSaturi", "chkProteine", "chkSale"})
            QTest::mouseClick(In<QCheckBox>(screen, name), Qt::LeftButton);
        PickEntry(In<QComboBox>(screen, "cmbBottiglia"), 2);
        PickEntry(In<QComboBox>(screen, "cmbTappo"), 1);
        if (codes) {
            Type(In<QLineEdit>(screen, "txtEAN"), QStringLiteral("800123456789"));
            QTest::mouseClick(In<QCheckBox>(screen, "chkStampaEAN"), Qt::LeftButton);
            QTest::mouseClick(In<QCheckBox>(screen, "chkELabel"), Qt::LeftButton);
        }
        filled = true;
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdRetro"), Qt::LeftButton);
    QVERIFY(filled);
}

void TestBackLabel::PrintThrough(const std::function<void(QPrintDialog*)>& user) {
    QVERIFY2(PrintFromEditor(*modal_, editor_.get(), user), "no print screen");
}

void TestBackLabel::backLabelThroughTheQueue_data() {
    QTest::addColumn<Orientation>("orientation");
    // The phrases in the order a reader meets them, column by column.
    QTest::addColumn<QList<QStringList>>("columns");
    QTest::addColumn<QList<QRectF>>("areas"); // of the columns, mm on the sheet
    // The nutrition table's right edge on the sheet, mm (the label lies 10 mm from the corner).
    QTest::addColumn<double>("tableRight");
    const QStringList text = {QStringLiteral("Servire a 16-18 °C"),
                              QStringLiteral("Ingredienti: uve, conservanti e antiossidanti: "
                                             "solfiti"),
                              QStringLiteral("Contiene solfiti"),
                              QStringLiteral("E = 328 kJ / 79 kcal (100 ml)")};
    // A table's cells one by one, each right of the one before on its row.
    const QStringList table = {
        QStringLiteral("Dichiarazione nutrizionale"),
        QStringLiteral("per 100 ml"),
        QStringLiteral("Valore energetico"),
        QStringLiteral("328 kJ / 79 kcal"),
        QStringLiteral("Carboidrati"),
        QStringLiteral("1,1 g"),
        QStringLiteral("di cui zuccheri"),
        QStringLiteral("<0,5 g"),
        QStringLiteral("Contiene quantità trascurabili di grassi, acidi grassi saturi, proteine "
                       "e sale.")};
    const QStringList packaging = {QStringLiteral("Bottiglia"),
                                   QStringLiteral("Vetro verde"),
                                   QStringLiteral("GL 71"),
                                   QStringLiteral("Raccolta vetro"),
                                   QStringLiteral("Tappo"),
                                   QStringLiteral("Sughero"),
                                   QStringLiteral("FOR 51"),
                                   QStringLiteral("Raccolta sughero"),
                                   QStringLiteral("Verifica le disposizioni del tuo Comune.")};
    const QStringList lotAndVolume = {QStringLiteral("Imbottigliato da Rossi, Alba"),
                                      QStringLiteral("L24-07"), QStringLiteral("750 ml")};
    QTest::newRow("vertical") << Orientation::Verticale
                              << QList<QStringList>{text + table + packaging + lotAndVolume}
                              << QList<QRectF>{{10, 10, 95, 120}} << 10.0 + 92;
    QTest::newRow("horizontal") << Orientation::Orizzontale
                                << QList<QStringList>{text + lotAndVolume, table, packaging}
                                << QList<QRectF>{{13, 13, 52, 54},
                                                 {67, 13, 50, 38},
                                                 {13, 66, 73, 25}}
                                << 10.0 + 107;
}

// "Retro" prints the back label alone, one per A4 sheet as ever; its texts read in order, and
// each figure of the nutrition table stands on its item's row at the table's right edge.
void TestBackLabel::backLabelThroughTheQueue() {
    QFETCH(Orientation, orientation);
    QFETCH(QList<QStringList>, columns);
    QFETCH(QList<QRectF>, areas);
    QFETCH(double, tableRight);
    if (const QString missing = PrintQueue::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const PrintQueue queue;
    Open(orientation);
    PrintThrough([&](QPrintDialog* dialog) {
        QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("printers"))->currentText(),
                 PrintQueue::Name);
        QWidget* tab = LabelsTab(dialog);
        QVERIFY(tab);
        auto* side = In<QComboBox>(tab, "cmbSide");
        QVERIFY(side && side->isEnabled());
        PickEntry(side, 1);
        QCOMPARE(side->currentText(), QStringLiteral("Retro"));
    });
    QVERIFY(modal_->boxes().isEmpty());
    QString why;
    const QString pdf = queue.WaitForPdf(&why);
    QVERIFY2(!pdf.isEmpty(), qPrintable(why));
    const QString keep = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
    if (!keep.isEmpty()) {
        const QString copy = QDir(keep).filePath(
            QStringLiteral("retro_coda_%1.pdf").arg(QLatin1String(QTest::currentDataTag())));
        QFile::remove(copy);
        QFile::copy(pdf, copy);
    }
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    const PdfPage& page = pages.front();
    const QRectF label(QPointF(10, 10),
                       orientation == Orientation::Verticale ? QSizeF(95, 120) : QSizeF(110, 85));
    // Nothing of the front.
    QVERIFY(!Phrase(page, QStringLiteral("Barolo"), label));
    for (qsizetype c = 0; c < columns.size(); ++c) {
        std::optional<QRectF> before;
        for (const QString& phrase : columns[c]) {
            // The first place of the phrase after the one before it (a figure may stand twice).
            std::optional<QRectF> box;
            for (const QRectF& place : Phrases(page, phrase, areas[c])) {
                if (!before || After(place, *before)) {
                    box = place;
                    break;
                }
            }
            QVERIFY2(box, qPrintable(phrase + u' ' + Where(before) + u'\n' + ReadPdfText(pdf)));
            before = box;
        }
    }
    for (const auto& [item, figure] :
         {std::pair{QStringLiteral("Valore energetico"), QStringLiteral("328 kJ / 79 kcal")},
          {QStringLiteral("Carboidrati"), QStringLiteral("1,1 g")},
          {QStringLiteral("di cui zuccheri"), QStringLiteral("<0,5 g")}}) {
        const std::optional<QRectF> name = Phrase(page, item, label);
        QVERIFY2(name, qPrintable(item));
        // On the item's row, at the table's right edge.
        std::optional<QRectF> value;
        for (const QRectF& place : Phrases(page, figure, label)) {
            if (qAbs(name->center().y() - place.center().y()) < 0.4)
                value = place;
        }
        QVERIFY2(value && value->right() <= tableRight && value->right() > tableRight - 2.5 &&
                     value->left() > name->right(),
                 qPrintable(item + u' ' + Where(name) + u' ' + Where(value)));
    }
    QFile::remove(pdf);
}

void TestBackLabel::codesThroughTheQueue_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QString>("address");
    // The page of the card's position and of its lot, L24-07.
    QTest::newRow("vertical") << Orientation::Verticale
                              << "https://www.cantinarossi.it/etichette/v-0001-L24-07.html";
    QTest::newRow("horizontal") << Orientation::Orizzontale
                                << "https://www.cantinarossi.it/etichette/o-0001-L24-07.html";
}

// A saved card whose back label asks for its EAN-13 and has the electronic label: printed
// through the queue and rasterised at 300 dpi, a scanner reads back the digits and the page's
// address exactly. The EAN-13 prints between 80 % and 100 % of GS1's nominal size with its bars
// whole; the QR code is at least 15 mm a side; the ingredients and the nutrition table give
// way to it and its caption, the energy value and the allergens stay.
void TestBackLabel::codesThroughTheQueue() {
    QFETCH(Orientation, orientation);
    QFETCH(QString, address);
    if (const QString missing = PrintQueue::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    if (!CanScanCodes())
        QSKIP("zbarimg (zbar-tools) is needed to read the codes back");
    QVERIFY(WriteBytes(folder_->filePath(QStringLiteral("Brindora.ini")),
                       "[ELabel]\nIndirizzoBase=https://www.cantinarossi.it/etichette/\n"));
    const PrintQueue queue;
    Open(orientation, true, true);
    // The page is named after the card's position: the QR code comes with the save.
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdSalva"), Qt::LeftButton);
    QVERIFY(modal_->waitForBoxes(1));
    modal_->clear();
    PrintThrough([&](QPrintDialog* dialog) {
        QWidget* tab = LabelsTab(dialog);
        QVERIFY(tab);
        PickEntry(In<QComboBox>(tab, "cmbSide"), 1);
    });
    QVERIFY2(modal_->boxes().isEmpty(), qPrintable(modal_->boxes().value(0).text));
    QString why;
    const QString pdf = queue.WaitForPdf(&why);
    QVERIFY2(!pdf.isEmpty(), qPrintable(why));

    const QList<QImage> sheets = RasterisePdf(pdf, 300);
    QCOMPARE(sheets.size(), 1);
    const QImage& sheet = sheets.front();
    const QString keep = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
    if (!keep.isEmpty())
        sheet.copy(0, 0, qRound(130 / 25.4 * 300), qRound(140 / 25.4 * 300))
            .save(QDir(keep).filePath(
                QStringLiteral("retro_codici_%1.png").arg(QLatin1String(QTest::currentDataTag()))));
    QCOMPARE(ScanCodes(sheet), (QStringList{QStringLiteral("EAN-13:8001234567897"),
                                            QStringLiteral("QR-Code:") + address}));

    // Where the template puts the codes, on the sheet (the label 10 mm from its corner).
    const std::unique_ptr<Report> front = LabelTemplate(orientation);
    FillLabel(*front, QImage(), editor_->Card());
    const std::unique_ptr<Report> back =
        FilledBackLabel(orientation, editor_->CardBackLabel(), *front, editor_->Card(), address);
    const auto onSheet = [&back](const char* name) {
        const QRectF units = back->FindObject<View>(QLatin1String(name))->geometry();
        return QRectF(units.topLeft() / ReportUnits::PerMm, units.size() / ReportUnits::PerMm)
            .translated(10, 10);
    };
    constexpr double MmPerPixel = 25.4 / 300;
    const auto px = [](double mm) {
        return qRound(mm / MmPerPixel);
    };
    const auto ink = [&sheet](int x, int y) {
        return Inked(sheet.pixel(x, y));
    };

    // The QR code's ink: its quiet zone (4 modules, about 2 mm) lies within the view's box, the
    // caption beside it; so what prints 1 mm inside the box is the symbol alone.
    const QRectF qr = onSheet("codQR");
    QRect inked;
    for (int y = px(qr.top() + 1); y <= px(qr.bottom() - 1); ++y) {
        for (int x = px(qr.left() + 1); x <= px(qr.right() - 1); ++x) {
            if (ink(x, y))
                inked |= QRect(x, y, 1, 1);
        }
    }
    const QSizeF side = QSizeF(inked.size()) * MmPerPixel;
    qInfo("QR code: %.2f x %.2f mm without its quiet zone of %.2f mm", side.width(), side.height(),
          (qr.width() - side.width()) / 2);
    QVERIFY2(side.width() >= 15 && side.height() >= 15 && side.width() < 17 && side.height() < 17,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(side.width()).arg(side.height())));

    // The EAN-13 along a line through its bars: from the first bar of the left guard to the
    // last of the right one, 95 modules.
    const QRectF ean = onSheet("codEAN");
    QVERIFY(ean.width() <= 37.29 + 0.01 && ean.width() >= 37.29 * 0.8 - 0.01);
    const int row = px(ean.top() + 5);
    int left = px(ean.left());
    while (left < px(ean.right()) && !ink(left, row))
        ++left;
    int right = px(ean.right());
    while (right > left && !ink(right, row))
        --right;
    const double module = (right + 1 - left) * MmPerPixel / 95;
    // A bar of the first digit, past the guard: as high as GS1's proportions say (22.85 mm at
    // 0.33 mm modules), not cut short.
    int bar = left + px(3.5 * module);
    while (bar < right && !ink(bar, row))
        ++bar;
    int top = row;
    while (ink(bar, top - 1))
        --top;
    int bottom = row;
    while (ink(bar, bottom + 1))
        ++bottom;
    const double height = (bottom + 1 - top) * MmPerPixel;
    qInfo("EAN-13: module %.3f mm (magnification %.2f), bars %.2f mm high, %.2f x %.2f mm with "
          "quiet zones and digits",
          module, module / 0.33, height, ean.width(), ean.height());
    QVERIFY2(module >= 0.264 - 0.01 && module <= 0.33 + 0.01, qPrintable(QString::number(module)));
    QVERIFY2(qAbs(height - 22.85 * module / 0.33) < 0.4, qPrintable(QString::number(height)));
    // In its box, nothing else printed there.
    QVERIFY(BackLabelCodeBox(orientation)
                .translated(10, 10)
                .adjusted(-0.01, -0.01, 0.01, 0.01)
                .contains(ean));

    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    const QRectF label(QPointF(10, 10),
                       orientation == Orientation::Verticale ? QSizeF(95, 120) : QSizeF(110, 85));
    for (const QString& stays : {QStringLiteral("Ingredienti e valori nutrizionali"),
                                 QStringLiteral("E = 328 kJ / 79 kcal (100 ml)"),
                                 QStringLiteral("Contiene solfiti"), QStringLiteral("GL 71")})
        QVERIFY2(Phrase(pages.front(), stays, label), qPrintable(stays));
    for (const QString& goes :
         {QStringLiteral("Ingredienti:"), QStringLiteral("Dichiarazione nutrizionale"),
          QStringLiteral("Carboidrati"), QStringLiteral("trascurabili")})
        QVERIFY2(!Phrase(pages.front(), goes, label), qPrintable(goes));
    QFile::remove(pdf);
}

// "Fronte e retro" with two copies on an A4 4-up sheet: front, back, front, back, each in its
// cell, read from the PDF file the dialog writes.
void TestBackLabel::frontsAndBacksOnA4FourUp() {
    QVERIFY(
        WriteBytes(folder_->filePath(QStringLiteral("Brindora.ini")), "[Foglio]\nFormato=a4-4\n"));
    Open(Orientation::Verticale);
    const QString pdf = folder_->filePath(QStringLiteral("fronte_retro.pdf"));
    PrintThrough([&](QPrintDialog* dialog) {
        ChoosePrintToFile(dialog, pdf);
        // The copies are in the dialog's own tab.
        QVERIFY(OpenTab(dialog, QStringLiteral("Copies")));
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        copies->setFocus();
        QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(copies, QStringLiteral("2"));
        QWidget* tab = LabelsTab(dialog);
        auto* side = In<QComboBox>(tab, "cmbSide");
        QStringList entries;
        for (int i = 0; i < side->count(); ++i)
            entries << side->itemText(i);
        QCOMPARE(entries, (QStringList{QStringLiteral("Fronte"), QStringLiteral("Retro"),
                                       QStringLiteral("Fronte e retro")}));
        QCOMPARE(side->currentText(), QStringLiteral("Fronte"));
        PickEntry(side, 2);
        QVERIFY(In<QLabel>(tab, "lblCopies")
                    ->text()
                    .startsWith(QStringLiteral("Ogni copia è un fronte seguito dal suo retro")));
    });
    QVERIFY(modal_->boxes().isEmpty());
    const QList<QImage> sheets = RasterisePdf(pdf, 150);
    QCOMPARE(sheets.size(), 1);
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    const QList<QPair<QPointF, bool>> cells = {
        {{7.5, 26}, false}, {{107.5, 26}, true}, {{7.5, 151}, false}, {{107.5, 151}, true}};
    for (const auto& [corner, back] : cells) {
        const QRectF cell(corner, QSizeF(95, 120));
        const QRectF found = FindOutline(sheets.front(), 150, cell);
        QVERIFY2(SameBox(found, cell, 0.15), qPrintable(Describe(found)));
        QCOMPARE(bool(Phrase(pages.front(), QStringLiteral("Barolo"), cell)), !back);
        QCOMPARE(bool(Phrase(pages.front(), QStringLiteral("Ingredienti:"), cell)), back);
        QCOMPARE(bool(Phrase(pages.front(), QStringLiteral("E = 328 kJ / 79 kcal (100 ml)"), cell)),
                 back);
    }
}

// The red line says "Contiene solfiti", the ingredients typed in the Retro screen name milk: the
// screen promises the statement that names both, and the back label prints it.
void TestBackLabel::theAllergenStatementNamesTheFrontsAndTheIngredients() {
    Open(Orientation::Verticale, false);
    QString promised;
    modal_->onNextModal([&](QWidget* screen) {
        PickIngredients(screen, {QStringLiteral("uve"), QStringLiteral("anidride solforosa"),
                                 QStringLiteral("caseina")});
        Type(In<QLineEdit>(screen, "txtAlcol"), QStringLiteral("13,5"));
        promised = In<QLabel>(screen, "lblAllergeni")->text();
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdRetro"), Qt::LeftButton);
    QCOMPARE(promised, QStringLiteral("In stampa: uve, conservanti e antiossidanti: <b>anidride "
                                      "solforosa</b>, <b>caseina del latte</b>. Sulla "
                                      "retro-etichetta: \"Contiene solfiti e latte\"."));
    const QString pdf = folder_->filePath(QStringLiteral("retro.pdf"));
    PrintThrough([&](QPrintDialog* dialog) {
        ChoosePrintToFile(dialog, pdf);
        auto* side = In<QComboBox>(LabelsTab(dialog), "cmbSide");
        PickEntry(side, 1);
        QCOMPARE(side->currentText(), QStringLiteral("Retro"));
    });
    QVERIFY(modal_->boxes().isEmpty());
    if (const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !shots.isEmpty()) {
        QFile::remove(shots + QStringLiteral("/retro_allergeni.pdf"));
        QFile::copy(pdf, shots + QStringLiteral("/retro_allergeni.pdf"));
    }
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    const QRectF label(QPointF(10, 10), QSizeF(95, 120));
    QVERIFY2(Phrase(pages.front(), QStringLiteral("Contiene solfiti e latte"), label),
             qPrintable(ReadPdfText(pdf)));
}

// The preview shows the front and, in the next cell, its back; the label check under it counts
// the energy value of the back label for the front, which lacks it.
void TestBackLabel::previewShowsBothAndTheCheckCountsBoth() {
    QVERIFY(
        WriteBytes(folder_->filePath(QStringLiteral("Brindora.ini")), "[Foglio]\nFormato=a4-4\n"));
    const auto preview = [this](QImage* shown, QStringList* lines) {
        modal_->onNextModal([=, this](QWidget* window) {
            const CloseWhenDone close{window};
            modal_->onNextModal([=](QWidget* previewWindow) {
                const CloseWhenDone closePreview{previewWindow};
                *shown = previewWindow->findChild<QWidget*>(QStringLiteral("pages"))
                             ->grab()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
                auto* list = previewWindow->findChild<QListWidget*>(QStringLiteral("lstVerifica"));
                for (int row = 0; list && row < list->count(); ++row)
                    *lines << list->item(row)->text();
                const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
                if (!shots.isEmpty())
                    previewWindow->grab().save(shots +
                                               QStringLiteral("/anteprima_fronte_retro.png"));
                QTest::mouseClick(
                    previewWindow->findChild<QToolBar*>()->widgetForAction(
                        previewWindow->findChild<QAction*>(QStringLiteral("actClose"))),
                    Qt::LeftButton);
            });
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(In<Picture>(editor_.get(), "cmdAnteprima"), Qt::LeftButton);
    };
    constexpr int Dpi = 96;
    const QSize sheet(qRound(210 / 25.4 * Dpi), qRound(297 / 25.4 * Dpi));
    const auto page = [&](const QImage& shown) {
        return shown.copy(QRect(QPoint((shown.width() - sheet.width()) / 2, 12), sheet));
    };
    const QRectF frontCell(QPointF(7.5, 26), QSizeF(95, 120));
    const QRectF backCell(QPointF(107.5, 26), QSizeF(95, 120));

    Open(Orientation::Verticale, false);
    QImage alone;
    QStringList aloneLines;
    preview(&alone, &aloneLines);
    QVERIFY(!alone.isNull());
    QVERIFY(SameBox(FindOutline(page(alone), Dpi, frontCell), frontCell, 0.4));
    QVERIFY(std::isnan(FindOutline(page(alone), Dpi, backCell).left()));
    QCOMPARE(aloneLines.size(), 1);
    QVERIFY2(aloneLines.front().startsWith(QStringLiteral("Manca il valore energetico")),
             qPrintable(aloneLines.join(u'\n')));

    editor_.reset();
    Open(Orientation::Verticale);
    QImage both;
    QStringList bothLines;
    preview(&both, &bothLines);
    QVERIFY(SameBox(FindOutline(page(both), Dpi, frontCell), frontCell, 0.4));
    QVERIFY(SameBox(FindOutline(page(both), Dpi, backCell), backCell, 0.4));
    QCOMPARE(bothLines.size(), 1);
    QVERIFY2(bothLines.front().startsWith(QStringLiteral("L'etichetta riporta le indicazioni")),
             qPrintable(bothLines.join(u'\n')));
    // The editor's own check line says the same.
    QTRY_COMPARE(In<QToolButton>(editor_.get(), "btnVerifica")->text(),
                 QStringLiteral("Nessun rilievo sull'etichetta"));
}

void TestBackLabel::codeBoxStaysFreeAndTextsStayInTheLabel_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::newRow("vertical") << Orientation::Verticale;
    QTest::newRow("horizontal") << Orientation::Orizzontale;
}

// Filled to the brim, the back label prints nothing in the code box kept for later and nothing
// outside its outline, which is the front's.
void TestBackLabel::codeBoxStaysFreeAndTextsStayInTheLabel() {
    QFETCH(Orientation, orientation);
    BackLabel back;
    back.freeText =
        QStringLiteral("Vino di grande struttura, da uve raccolte a mano. ").repeated(6);
    back.ingredients =
        ImportIngredients(
            QStringLiteral("uve, mosto concentrato rettificato, SOLFITI, ").repeated(10))
            .list;
    back[Analyte::Alcohol] = 14.5;
    back[Analyte::Sugar] = 120;
    for (Nutrient nutrient : {Nutrient::Fat, Nutrient::Saturates, Nutrient::Protein})
        back[nutrient] = {0.2, false};
    back[Nutrient::Salt] = {std::nullopt, true};
    for (std::size_t i = 0; i < ComponentCount; ++i)
        back.packaging[i] = i == 0 ? QStringLiteral("GL 72") : QStringLiteral("C/ALU 90");
    FromFront front{QStringLiteral("Imbottigliato all'origine da Cantina Sociale dei Colli, "
                                   "Montalcino (SI) - Italia per conto di Rossi Srl"),
                    QStringLiteral("L24-07"), QStringLiteral("1,5 l"),
                    QStringLiteral("Contiene solfiti e albumina")};
    const auto report = BackLabelTemplate(orientation);
    FillBackLabel(*report, back, front);
    report->PrepareReport();
    constexpr int Dpi = 300;
    const QImage sheet = RenderPage(report->preparedPages().front(), Dpi);
    const auto inked = [&](const QRectF& mm) {
        int count = 0;
        for (int y = qRound(mm.top() / 25.4 * Dpi); y < qRound(mm.bottom() / 25.4 * Dpi); ++y) {
            for (int x = qRound(mm.left() / 25.4 * Dpi); x < qRound(mm.right() / 25.4 * Dpi); ++x)
                count += Inked(sheet.pixel(x, y)) ? 1 : 0;
        }
        return count;
    };
    const QSizeF size = orientation == Orientation::Verticale ? QSizeF(95, 120) : QSizeF(110, 85);
    const QRectF outline(QPointF(10, 10), size);
    QVERIFY(SameBox(FindOutline(sheet, Dpi, outline), outline, 0.1));
    QCOMPARE(inked(BackLabelCodeBox(orientation).translated(10, 10)), 0);
    // Outside the label: the rest of the sheet stays white.
    QCOMPARE(inked(QRectF(0, 0, 210, 9.8)) + inked(QRectF(0, 10.2 + size.height(), 210, 50)) +
                 inked(QRectF(10.2 + size.width(), 0, 60, 150)),
             0);
    const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
    if (!shots.isEmpty())
        sheet
            .copy(QRect(0, 0, qRound((size.width() + 20) / 25.4 * Dpi),
                        qRound((size.height() + 20) / 25.4 * Dpi)))
            .save(
                shots +
                QStringLiteral("/retro_piena_%1.png").arg(QLatin1String(QTest::currentDataTag())));
}

QTEST_MAIN(TestBackLabel)
#include "tst_back_label.moc"
