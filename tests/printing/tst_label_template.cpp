/*
 * Checks the bottle label report that LabelTemplate builds in both orientations: the views' names
 * and millimetre places, what reaches the printed sheet in colour and size, how logo, texts and
 * ornaments are laid out, how FillLabel fills the template from preview texts, and how bottle
 * placeholders are substituted. Most tests build a fresh template and change a few views through
 * FindObject. They then either call PrepareReport and inspect the prepared page's views, or render
 * the sheet through the support helpers and measure coloured pixels in millimetres. Tests that
 * read a PDF back skip themselves when the poppler command-line tools are not installed.
 * Orientations and devices travel through the data rows as ints and are cast back inside each
 * test.
 */
#include "design/LabelTemplate.h"
#include "platform/ProcessFormats.h"
#include "printing/Numbering.h"
#include "report/PictureView.h"
#include "report/RectangleView.h"
#include "report/Report.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"
#include "support/ReportSheets.h"

#include <QDate>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The nine text views of the template. SetTexts and the colour test walk this list, so each name
// must exist in both orientations, and a view left out here is neither blanked nor checked.
const QStringList TextViewNames = {
    QStringLiteral("txtCima"),   QStringLiteral("txtNome"),   QStringLiteral("txtSottotitolo"),
    QStringLiteral("txtRigo01"), QStringLiteral("txtRigo02"), QStringLiteral("txtRigo03"),
    QStringLiteral("txtRigo04"), QStringLiteral("txtRosso"),  QStringLiteral("txtCalce")};

// Views by name and place in millimetres, in drawing order.
using ViewTable = QList<QPair<QString, QRectF>>;

// Where a view lands on the sheet, in mm: a label page has 10 mm margins.
QRectF OnSheet(const View* view) {
    // Example: txtRigo03 of the vertical label sits at 11, 96 mm inside the label, so OnSheet
    // gives 21, 106 mm. That is the box the font height test measures.
    return {view->geometry().topLeft() / ReportUnits::PerMm + QPointF(10, 10),
            view->geometry().size() / ReportUnits::PerMm};
}

// Used to blank every text before a test inks just one view, so any ink found in a measured area
// can only come from that view.
void SetTexts(Report& report, const QString& text) {
    for (const QString& name : TextViewNames)
        report.FindObject<TextView>(name)->setText(text);
}

} // namespace

// Runs as a Qt Test object. QTest::qExec calls initTestCase first, then each slot in declaration
// order, and runs every data-driven slot once per row added by its _data function.
class TestLabelTemplate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void labelViewsFollowTheMillimetreTable_data();
    void labelViewsFollowTheMillimetreTable();
    void labelOutlineBandsAndLogoBoxLandInPlace_data();
    void labelOutlineBandsAndLogoBoxLandInPlace();
    void logoIsFittedAndCentredInItsBox_data();
    void logoIsFittedAndCentredInItsBox();
    void textsPrintInTheirColoursAndEmptyTextsPrintNothing_data();
    void textsPrintInTheirColoursAndEmptyTextsPrintNothing();
    void longTextIsCutAtTheViewsEdges_data();
    void longTextIsCutAtTheViewsEdges();
    void fontHeightDoesNotDependOnTheDevice_data();
    void fontHeightDoesNotDependOnTheDevice();
    void fractionalFontHeightsPrintAsGiven();
    void bracketsPrintAsTypedUnlessDateIsAsked();
    void ornamentsAreOpaqueWithRoomForTheTexts();
    void fillingTheLabelTakesTrimmedPreviewTexts();
    void findObjectFindsPagesAndViews_data();
    void findObjectFindsPagesAndViews();
    void placeholdersAreFilledForEachBottle_data();
    void placeholdersAreFilledForEachBottle();

    // Writes sample PDFs for a person to look at and asserts only that saving succeeded. It runs
    // only when a screenshot folder is given.
    void lookOfTheLabels();
};

void TestLabelTemplate::initTestCase() {
    // Sets the program's number and date formats before any test, so rendered texts and
    // placeholders such as the thousands separator in the totals come out as they do in the
    // program.
    SetProcessFormats();
}

void TestLabelTemplate::labelViewsFollowTheMillimetreTable_data() {
    // Name and place in mm, in drawing order: the geometry is typed in report units, so this
    // catches a slip in those numbers, a view out of order or one missing.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<ViewTable>("views");
    // Shorthand for one expected view: its name and its rectangle in millimetres inside the label,
    // before the 10 mm page margin is added.
    const auto view = [](const char* name, double x, double y, double w, double h) {
        return qMakePair(QString::fromLatin1(name), QRectF(x, y, w, h));
    };
    // The vertical label is 95 x 120 mm (Shape51). The order of entries must match the order in
    // which the prepared page holds the views, because the test compares them index by index.
    QTest::newRow("vertical")
        << int(Orientation::Verticale)
        << ViewTable{view("Shape51", 0, 0, 95, 120),     view("shpTitolo", 1, 1, 93, 5),
                     view("txtCima", 2, 1.5, 91, 4),     view("Shape1", 1, 114, 93, 5),
                     view("imgLogo", 1, 10, 93, 39),     view("txtCalce", 2, 114.5, 91, 4),
                     view("txtRosso", 1, 62, 93, 4),     view("Picture1", 1, 67, 93, 45),
                     view("txtNome", 1, 51.8, 93, 9),    view("txtSottotitolo", 11, 75, 73, 7),
                     view("txtRigo01", 14, 84, 67, 4.4), view("txtRigo02", 14, 89.8, 67, 4.4),
                     view("txtRigo03", 11, 96, 36, 10),  view("txtRigo04", 48, 96, 36, 10)};
    // The horizontal label is 110 x 85 mm, yet it is still printed on an A4 portrait sheet, as the
    // test below checks.
    QTest::newRow("horizontal")
        << int(Orientation::Orizzontale)
        << ViewTable{view("Shape51", 0, 0, 110, 85),       view("shpTitolo", 1, 1, 108, 5),
                     view("txtCima", 2, 1.5, 106, 4),      view("Shape1", 1, 79, 108, 5),
                     view("imgLogo", 1, 8, 108, 17),       view("txtCalce", 2, 79.5, 106, 4),
                     view("txtRosso", 1, 36, 108, 4),      view("Picture1", 26.8, 60, 57, 9),
                     view("txtNome", 1, 25.8, 108, 9),     view("txtSottotitolo", 1, 41, 108, 7),
                     view("txtRigo01", 1, 48.8, 108, 4.4), view("txtRigo02", 1, 53.8, 108, 4.4),
                     view("txtRigo03", 2, 69, 51, 9),      view("txtRigo04", 57, 69, 51, 9)};
}

void TestLabelTemplate::labelViewsFollowTheMillimetreTable() {
    QFETCH(int, orientation);
    QFETCH(ViewTable, views);
    // LabelTemplate returns an owning pointer, so each row gets its own report and no state
    // carries over between rows.
    auto report = LabelTemplate(Orientation(orientation));
    QCOMPARE(report->name(), QStringLiteral("Etichetta Bottiglia"));
    QCOMPARE(report->author(), QStringLiteral("Calventi"));
    report->PrepareReport();
    // One label per report: preparing must yield exactly one page, otherwise front() below would
    // read the wrong sheet.
    QCOMPARE(report->preparedPages().size(), std::size_t(1));
    const PreparedPage& sheet = report->preparedPages().front();
    QCOMPARE(sheet.layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(sheet.layout.orientation(), QPageLayout::Portrait);
    // These 10 mm margins are the offset OnSheet and the pixel tests add to every label
    // coordinate.
    QCOMPARE(sheet.layout.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    // Checking the count first keeps the indexed loop inside both lists. It also catches an extra
    // or missing view that a name-by-name check would skip.
    QCOMPARE(int(sheet.views.size()), int(views.size()));
    for (int i = 0; i < views.size(); ++i) {
        const View& printed = *sheet.views[i];
        QCOMPARE(printed.name(), views[i].first);
        // Geometry is held in report units. Dividing by ReportUnits::PerMm turns it back into
        // millimetres before comparing, with a 0.01 mm tolerance on each edge.
        const QRectF mm(printed.geometry().topLeft() / ReportUnits::PerMm,
                        printed.geometry().size() / ReportUnits::PerMm);
        const QRectF want = views[i].second;
        QVERIFY2(qAbs(mm.left() - want.left()) < 0.01 && qAbs(mm.top() - want.top()) < 0.01 &&
                     qAbs(mm.width() - want.width()) < 0.01 &&
                     qAbs(mm.height() - want.height()) < 0.01,
                 qPrintable(printed.name()));
    }
}

void TestLabelTemplate::labelOutlineBandsAndLogoBoxLandInPlace_data() {
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("label");
    QTest::addColumn<double>("bottomBand");
    QTest::addColumn<QRectF>("logoBox");
    // AddDevices adds the rows and fills in the device column; the lambda appends the
    // per-orientation values after it. For the vertical label: outline 95 x 120 mm, bottom band at
    // 114 mm, logo box at 1, 10, 93 x 39 mm.
    AddDevices("vertical", [](QTestData& row) {
        row << int(Orientation::Verticale) << QSizeF(95, 120) << 114.0 << QRectF(1, 10, 93, 39);
    });
    AddDevices("horizontal", [](QTestData& row) {
        row << int(Orientation::Orizzontale) << QSizeF(110, 85) << 79.0 << QRectF(1, 8, 108, 17);
    });
}

void TestLabelTemplate::labelOutlineBandsAndLogoBoxLandInPlace() {
    QFETCH(int, device);
    QFETCH(int, orientation);
    QFETCH(QSizeF, label);
    QFETCH(double, bottomBand);
    QFETCH(QRectF, logoBox);
    // Reading pixels back from a PDF needs pdftoppm; without it the PDF rows are skipped rather
    // than failed.
    if (CannotLookInto(device))
        QSKIP("pdftoppm is needed to look into the PDF");

    auto report = LabelTemplate(Orientation(orientation));
    // A logo of the box's own proportions fills the box exactly.
    report->FindObject<PictureView>(QStringLiteral("imgLogo"))
        ->setPicture(Filled((logoBox.size() * 10).toSize(), Qt::red));
    const QList<QImage> sheets = Sheets(*report, Device(device));
    QCOMPARE(sheets.size(), 1);
    const QImage& sheet = sheets.front();
    // One label per A4 portrait sheet, whatever the label's orientation.
    QVERIFY(SheetSize(sheet, QSizeF(210, 297)));

    const double tolerance = 0.2;
    // Vertical example: right = 10 + 95 = 105 mm and bottom = 10 + 120 = 130 mm. Horizontal: 120
    // and 95.
    const double right = 10 + label.width(), bottom = 10 + label.height();
    // The outline, between the label's edge and the blue bands (at 1 mm inside it).
    QVERIFY(qAbs(FirstAlongRow(sheet, 10 + label.height() / 2, 5, 20, Dark) - 10) < tolerance);
    QVERIFY(qAbs(FirstAlongRow(sheet, 10 + label.height() / 2, right + 5, right - 10, Dark) -
                 right) < tolerance);
    // At x = 10.5 mm, just inside the left edge, so the column meets the top edge at 10 mm. The
    // following line runs from 5 mm below the label upwards to find the bottom edge.
    QVERIFY(qAbs(FirstAlongColumn(sheet, 10.5, 5, 20, Dark) - 10) < tolerance);
    QVERIFY(qAbs(FirstAlongColumn(sheet, 10.5, bottom + 5, bottom - 5, Dark) - bottom) < tolerance);
    // A strip starting 0.3 mm past the right edge, 50 mm wide and 200 mm tall, must carry no ink
    // at all. So nothing of the label spills past its outline.
    QVERIFY(Count(sheet, QRectF(right + 0.3, 5, 50, 200), Ink) == 0);

    // Blue bands, 1 mm in from the outline, 5 mm high; looked at near their right end, away
    // from their centred texts.
    const double x = right - 2;
    // y = 13.5 mm is the middle of the top band, which runs from 11 to 16 mm. Scanning inwards
    // from 0.5 mm inside the outline must meet blue at right - 1.
    QVERIFY(qAbs(FirstAlongRow(sheet, 13.5, right - 0.5, right - 5, RoyalBlue) - (right - 1)) <
            tolerance);
    // Downwards from 10.5 mm, the top band's first blue row is at 11 mm. The next line scans
    // upwards from 20 mm and finds its last row at 16 mm, so the band is 5 mm high.
    QVERIFY(qAbs(FirstAlongColumn(sheet, x, 10.5, 20, RoyalBlue) - 11) < tolerance);
    QVERIFY(qAbs(FirstAlongColumn(sheet, x, 20, 10.5, RoyalBlue) - 16) < tolerance);
    // Vertical example: 10 + 114 = 124 mm. The bottom band then runs to 129 mm, 1 mm inside the
    // 130 mm edge.
    const double bandTop = 10 + bottomBand;
    QVERIFY(qAbs(FirstAlongColumn(sheet, x, bandTop - 3, bandTop + 3, RoyalBlue) - bandTop) <
            tolerance);
    // Upwards from 0.5 mm above the label's bottom edge, the first blue is the band's lower edge
    // at bandTop + 5.
    QVERIFY(qAbs(FirstAlongColumn(sheet, x, bottom - 0.5, bandTop, RoyalBlue) - (bandTop + 5)) <
            tolerance);

    // The logo box.
    const QRectF box = logoBox.translated(10, 10);
    const double middle = box.center().y();
    // Each of the four scans starts 0.6 mm outside one edge of the box and heads towards the
    // opposite edge. The first red pixel must be that edge, within 0.2 mm.
    QVERIFY(qAbs(FirstAlongRow(sheet, middle, box.left() - 0.6, box.right(), Red) - box.left()) <
            tolerance);
    QVERIFY(qAbs(FirstAlongRow(sheet, middle, box.right() + 0.6, box.left(), Red) - box.right()) <
            tolerance);
    QVERIFY(qAbs(FirstAlongColumn(sheet, box.center().x(), box.top() - 0.6, box.bottom(), Red) -
                 box.top()) < tolerance);
    QVERIFY(qAbs(FirstAlongColumn(sheet, box.center().x(), box.bottom() + 0.6, box.top(), Red) -
                 box.bottom()) < tolerance);
}

void TestLabelTemplate::logoIsFittedAndCentredInItsBox_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("expected"); // the picture on the sheet, mm
    QTest::addColumn<QRectF>("box");      // the logo box on the sheet
    // Horizontal box: 108 x 17 mm at 11, 18 on the sheet; vertical: 93 x 39 at 11, 20.
    QTest::newRow("square on the horizontal label: 17 mm high, centred")
        << int(Orientation::Orizzontale) << QSize(400, 400) << QRectF(56.5, 18, 17, 17)
        << QRectF(11, 18, 108, 17);
    // The 93 x 39 mm box limits a square to 39 mm, so its left edge is 11 + (93 - 39) / 2 = 38 mm,
    // whatever the picture's pixel size.
    QTest::newRow("square on the vertical label")
        << int(Orientation::Verticale) << QSize(123, 123) << QRectF(38, 20, 39, 39)
        << QRectF(11, 20, 93, 39);
    // 930 x 186 is 5 : 1. At the full 93 mm width it is 18.6 mm high, and its top is 20 + (39 -
    // 18.6) / 2 = 30.2 mm.
    QTest::newRow("wide on the vertical label: full width, centred up and down")
        << int(Orientation::Verticale) << QSize(930, 186) << QRectF(11, 30.2, 93, 18.6)
        << QRectF(11, 20, 93, 39);
}

void TestLabelTemplate::logoIsFittedAndCentredInItsBox() {
    QFETCH(int, orientation);
    QFETCH(QSize, picture);
    QFETCH(QRectF, expected);
    QFETCH(QRectF, box);
    auto report = LabelTemplate(Orientation(orientation));
    report->FindObject<PictureView>(QStringLiteral("imgLogo"))
        ->setPicture(Filled(picture, Qt::red));
    const QImage sheet = Sheets(*report, Device::Image).front();

    // Searching half a millimetre beyond the box on every side shows whether the picture overflows
    // it. Bounds gives the extent of the red pixels found in that area.
    const QRectF logo = Bounds(sheet, box.adjusted(-0.5, -0.5, 0.5, 0.5), Red);
    QVERIFY2(qAbs(logo.left() - expected.left()) < 0.2 && qAbs(logo.top() - expected.top()) < 0.2 &&
                 qAbs(logo.right() - expected.right()) < 0.2 &&
                 qAbs(logo.bottom() - expected.bottom()) < 0.2,
             qPrintable(QStringLiteral("%1 %2 %3 x %4")
                            .arg(logo.left())
                            .arg(logo.top())
                            .arg(logo.width())
                            .arg(logo.height())));
}

void TestLabelTemplate::textsPrintInTheirColoursAndEmptyTextsPrintNothing_data() {
    QTest::addColumn<int>("orientation");
    QTest::newRow("vertical") << int(Orientation::Verticale);
    QTest::newRow("horizontal") << int(Orientation::Orizzontale);
}

void TestLabelTemplate::textsPrintInTheirColoursAndEmptyTextsPrintNothing() {
    QFETCH(int, orientation);
    // Band texts are white on blue, name and subtitle brown, every other line black (the
    // "red" line too).
    const QMap<QString, Pixel> colours = {
        {QStringLiteral("txtCima"), White},  {QStringLiteral("txtCalce"), White},
        {QStringLiteral("txtNome"), Brown},  {QStringLiteral("txtSottotitolo"), Brown},
        {QStringLiteral("txtRigo01"), Dark}, {QStringLiteral("txtRigo02"), Dark},
        {QStringLiteral("txtRigo03"), Dark}, {QStringLiteral("txtRigo04"), Dark},
        {QStringLiteral("txtRosso"), Dark}};
    // Shrinks each view by 0.3 mm on every side, so antialiased edges and neighbouring views do
    // not add to the count.
    const auto inside = [](const View* view) {
        return OnSheet(view).adjusted(0.3, 0.3, -0.3, -0.3);
    };

    // The template's own placeholder texts serve as printed content. The second report, with every
    // text blanked, checks that an empty text draws nothing, not even in its own colour.
    auto placeholders = LabelTemplate(Orientation(orientation));
    const QImage shown = Sheets(*placeholders, Device::Image).front();
    auto empty = LabelTemplate(Orientation(orientation));
    SetTexts(*empty, QString());
    const QImage blank = Sheets(*empty, Device::Image).front();

    for (const QString& name : TextViewNames) {
        // Geometry is read from the blank report; both reports come from the same template, so the
        // areas are the same on both sheets.
        const QRectF area = inside(empty->FindObject<View>(name));
        // More than 50 pixels of the view's colour means its text was drawn. For the band texts
        // that colour is white against the blue band.
        QVERIFY2(Count(shown, area, colours[name]) > 50, qPrintable(name));
        QVERIFY2(Count(blank, area, colours[name]) == 0, qPrintable(name));
    }
}

void TestLabelTemplate::longTextIsCutAtTheViewsEdges_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("view");
    // Which edges must cut the overlong line depends on the alignment: a centred text overflows
    // both ways, a left-aligned one only to the right, a right-aligned one only to the left.
    QTest::addColumn<bool>("cutLeft");
    QTest::addColumn<bool>("cutRight");
    QTest::newRow("centred name: both edges")
        << int(Orientation::Verticale) << QStringLiteral("txtNome") << true << true;
    QTest::newRow("centred band text: both edges")
        << int(Orientation::Orizzontale) << QStringLiteral("txtCalce") << true << true;
    QTest::newRow("line 3, left-aligned: right edge")
        << int(Orientation::Verticale) << QStringLiteral("txtRigo03") << false << true;
    QTest::newRow("line 4, right-aligned: left edge")
        << int(Orientation::Verticale) << QStringLiteral("txtRigo04") << true << false;
    QTest::newRow("line 4 of the horizontal label")
        << int(Orientation::Orizzontale) << QStringLiteral("txtRigo04") << true << false;
}

void TestLabelTemplate::longTextIsCutAtTheViewsEdges() {
    QFETCH(int, orientation);
    QFETCH(QString, view);
    QFETCH(bool, cutLeft);
    QFETCH(bool, cutRight);
    auto report = LabelTemplate(Orientation(orientation));
    // Blanking the rest keeps other views' ink out of the measured box.
    SetTexts(*report, QString());
    auto* text = report->FindObject<TextView>(view);
    // Full blocks: ink all along, so the cut shows wherever it falls.
    text->setText(QString(200, QChar(0x2588)));
    report->PrepareReport();
    // Never wrapped or shrunk: still one line of the whole text.
    QCOMPARE(report->preparedPages().front().find(view)->geometry(), text->geometry());
    const QImage sheet = Sheets(*report, Device::Image).front();

    const QRectF box = OnSheet(text);
    // The text's own colour, so the blue band under a band text does not count.
    const Pixel ink = view == u"txtCalce" ? Pixel(White) : Pixel(Ink);
    // The search is widened by 0.6 mm on each side so ink past the view's edges would be found.
    const QRectF inked = Bounds(sheet, box.adjusted(-0.6, 0, 0.6, 0), ink);
    const double left = inked.left(), right = inked.right();
    // A cut edge has ink right at the box edge: no more than 0.1 mm outside it and less than 0.35
    // mm inside it.
    if (cutLeft)
        QVERIFY2(left >= box.left() - 0.1 && left < box.left() + 0.35,
                 qPrintable(QString::number(left)));
    else // starts after the inner gap, as typed
        QVERIFY2(left > box.left() + 0.3, qPrintable(QString::number(left)));
    // An uncut right edge ends more than 0.3 mm before the box, because the text stops where the
    // characters end.
    if (cutRight)
        QVERIFY2(right <= box.right() + 0.1 && right > box.right() - 0.35,
                 qPrintable(QString::number(right)));
    else
        QVERIFY2(right < box.right() - 0.3, qPrintable(QString::number(right)));
    // Nothing above or below the view either.
    QCOMPARE(Count(sheet, QRectF(box.left(), box.bottom() + 0.1, box.width(), 0.4), Dark), 0);
}

void TestLabelTemplate::fontHeightDoesNotDependOnTheDevice_data() {
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("dpi");
    // The same font must measure the same millimetres at 96 dpi, at 300 dpi and in a PDF. This
    // checks that the font size is not tied to the device's resolution.
    QTest::newRow("image, 96 dpi") << int(Device::Image) << 96;
    QTest::newRow("image, 300 dpi") << int(Device::Image) << 300;
    QTest::newRow("pdf") << int(Device::Pdf) << 300;
}

void TestLabelTemplate::fontHeightDoesNotDependOnTheDevice() {
    QFETCH(int, device);
    QFETCH(int, dpi);
    if (CannotLookInto(device))
        QSKIP("pdftoppm is needed to look into the PDF");
    auto report = LabelTemplate(Orientation::Verticale);
    SetTexts(*report, QString());
    report->FindObject<TextView>(QStringLiteral("txtRigo03"))->setText(QStringLiteral("HHH"));
    report->PrepareReport();
    // Image rows render the prepared page directly at the row's dpi; the PDF row goes through the
    // Sheets helper.
    QImage sheet = device == int(Device::Image) ? RenderPage(report->preparedPages().front(), dpi)
                                                : Sheets(*report, Device::Pdf).front();
    // Renders at a resolution other than Dpi are scaled to the sheet size in pixels the measuring
    // helpers work with, Px(210) by Px(297).
    if (dpi != Dpi)
        sheet = sheet.scaled(Px(210), Px(297));
    // A 32-pixel Times capital is about two thirds of the font height: 5.6 mm.
    const double height = Bounds(sheet, QRectF(21, 106, 36, 10), Dark).height();
    QVERIFY2(height > 5.0 && height < 6.2, qPrintable(QString::number(height)));
}

// The red line's font is 40/3 pixels (10 points), the lines' 16, both Times: the same word
// prints in the ratio of the two, as poppler reads the boxes of the PDF's words.
void TestLabelTemplate::fractionalFontHeightsPrintAsGiven() {
    // Needs pdftotext, which reports every word's box in the PDF, so sizes are read from the
    // vector text and not from pixels.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is needed to look into the PDF");
    auto report = LabelTemplate(Orientation::Verticale);
    SetTexts(*report, QString());
    report->FindObject<TextView>(QStringLiteral("txtRosso"))->setText(QStringLiteral("Rosso"));
    report->FindObject<TextView>(QStringLiteral("txtRigo01"))->setText(QStringLiteral("Righe"));
    report->PrepareReport();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    QVERIFY(SavePdf(*report, pdf));
    QProcess pdftotext;
    // -bbox writes an XHTML page with a word element per word carrying xMin, yMin, xMax and yMax;
    // "-" sends it to standard output.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Waits up to 60 seconds; on a timeout the check fails rather than hanging the run.
    QVERIFY(pdftotext.waitForFinished(60000));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\w+)</word>)re"));
    QMap<QString, double> height;
    for (const QRegularExpressionMatch& m : word.globalMatch(html))
        height[m.captured(5)] = m.captured(4).toDouble() - m.captured(2).toDouble();
    QVERIFY2(height.contains(QStringLiteral("Rosso")) && height.contains(QStringLiteral("Righe")),
             qPrintable(html));
    const double ratio = height[QStringLiteral("Rosso")] / height[QStringLiteral("Righe")];
    // (40 / 3) / 16 = 0.8333, checked to within 0.002, so a font rounded to whole pixels (13 / 16
    // = 0.8125) would fail.
    QVERIFY2(qAbs(ratio - (40.0 / 3) / 16) < 0.002, qPrintable(QString::number(ratio)));
}

void TestLabelTemplate::bracketsPrintAsTypedUnlessDateIsAsked() {
    const QString typed = QStringLiteral("[DATE] [Prodotto] <1+1>");
    // Built with the same formatting call the report is expected to use, so the comparison does
    // not depend on the locale's date layout.
    const QString today = FormatShortDate(QDate::currentDate());
    auto report = LabelTemplate(Orientation::Verticale);
    report->FindObject<TextView>(QStringLiteral("txtNome"))->setText(typed);
    report->FindObject<TextView>(QStringLiteral("txtRosso"))->setText(typed);
    // Only txtRosso has expressions enabled. txtNome keeps the identical text untouched, which
    // shows the substitution happens per view and only when asked.
    report->FindObject<TextView>(QStringLiteral("txtRosso"))->setExpressionsEnabled(true);
    report->PrepareReport();
    const PreparedPage& sheet = report->preparedPages().front();
    QCOMPARE(static_cast<const TextView*>(sheet.find(QStringLiteral("txtNome")))->text(), typed);
    QCOMPARE(static_cast<const TextView*>(sheet.find(QStringLiteral("txtRosso")))->text(),
             today + QStringLiteral(" [Prodotto] <1+1>"));

    // And on paper the brackets are drawn, not the date.
    auto dated = LabelTemplate(Orientation::Verticale);
    dated->FindObject<TextView>(QStringLiteral("txtNome"))
        ->setText(today + QStringLiteral(" [Prodotto] <1+1>"));
    // The dated label prints today's date in txtNome. So if the sheets differ, txtNome was drawn
    // with its brackets and not with a substituted date.
    QVERIFY(Sheets(*report, Device::Image).front() != Sheets(*dated, Device::Image).front());
}

void TestLabelTemplate::ornamentsAreOpaqueWithRoomForTheTexts() {
    // Read from the core's own resource, in a program linked with the core only.
    const QImage frame = LabelOrnament(Orientation::Verticale);
    const QImage divider = LabelOrnament(Orientation::Orizzontale);
    QCOMPARE(frame.size(), QSize(506, 284));
    QCOMPARE(divider.size(), QSize(265, 29));
    // No alpha channel: the ornaments are opaque, and nothing under them shows through.
    QVERIFY(!frame.hasAlphaChannel() && !divider.hasAlphaChannel());
    // Counts matching pixels in an inclusive pixel rectangle. Pixel is used here as a predicate on
    // a QRgb value.
    const auto count = [](const QImage& image, const QRect& area, const Pixel& match) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += match(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const QRect whole = frame.rect();
    // Gold brackets along the top and the bottom and down both sides...
    QVERIFY(count(frame, QRect(100, 0, 306, 45), Gold) > 500);
    QVERIFY(count(frame, QRect(100, 239, 306, 45), Gold) > 500);
    QVERIFY(count(frame, QRect(0, 40, 25, 204), Gold) > 200);
    QVERIFY(count(frame, QRect(481, 40, 25, 204), Gold) > 200);
    // ...and white everywhere the subtitle and lines 1 to 4 are printed.
    QCOMPARE(count(frame, QRect(25, 48, 456, 200), Ink), 0);
    // Every pixel is either white or ink-dark: no third colour is used besides the gold.
    QCOMPARE(count(frame, whole, [](QRgb c) { return !White(c) && !Ink(c); }), 0);
    QVERIFY(count(divider, divider.rect(), Gold) > 300);
    // The divider's corners are white, so it blends into the white label at its edges.
    QVERIFY(White(divider.pixel(0, 0)) && White(divider.pixel(264, 28)));

    // On the label, the ornament fills its box: the frame is fitted by height and centred.
    auto report = LabelTemplate(Orientation::Verticale);
    const QImage sheet = Sheets(*report, Device::Image).front();
    // Picture1 of the vertical label sits at 11, 77, 93 x 45 mm on the sheet. Gold in its top 7 mm
    // shows the frame reaches the top of the box.
    QVERIFY(Count(sheet, QRectF(11, 77, 93, 7), Gold) > 1000);
    // Fitted by height, the 506 x 284 frame is about 45 x 506 / 284 = 80.2 mm wide. Centred in 93
    // mm, that leaves about 6.4 mm on each side, so the box's left 5 mm stays free of gold.
    QVERIFY(Count(sheet, QRectF(11, 77, 5, 45), Gold) == 0);
}

// Painting text needs the font database of a GUI application; no widgets are involved.
void TestLabelTemplate::fillingTheLabelTakesTrimmedPreviewTexts() {
    std::unique_ptr<Report> report = LabelTemplate(Orientation::Verticale);
    // Sets a landscape orientation first, so the check below shows that FillLabel puts the page
    // back to portrait.
    report->pages().front()->setOrientation(QPageLayout::Landscape);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // Each preview label gives its own name back, with blanks, except two that are empty.
    FillLabel(*report, logo, [](const QString& preview) {
        if (preview == QStringLiteral("titRigo03") || preview == QStringLiteral("titCalce"))
            return QStringLiteral(" \t ");
        // Leading spaces and a trailing tab that FillLabel must trim away.
        return QStringLiteral("  ") + preview + QStringLiteral("\t");
    });
    QCOMPARE(report->pages().front()->orientation(), QPageLayout::Portrait);
    QCOMPARE(report->FindObject<PictureView>(QStringLiteral("imgLogo"))->picture(), logo);
    // LabelTexts pairs every preview name with the view it fills, so each pair is checked against
    // the text the lambda gave for that preview.
    for (const LabelText& pair : LabelTexts) {
        const QString expected = QString::fromLatin1(pair.Preview);
        const QString shown = report->FindObject<TextView>(QLatin1String(pair.View))->text();
        if (expected == QStringLiteral("titRigo03") || expected == QStringLiteral("titCalce"))
            QVERIFY2(shown.isEmpty(), pair.View); // the placeholder is gone too
        else
            QCOMPARE(shown, expected);
    }
}

void TestLabelTemplate::findObjectFindsPagesAndViews_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    // ObjectKinds names what FindObject finds for a name; pages are found as well as views.
    QTest::newRow("label page") << QStringLiteral("Page1") << QStringLiteral("page");
    QTest::newRow("logo") << QStringLiteral("imgLogo") << QStringLiteral("picture");
    QTest::newRow("text") << QStringLiteral("txtRigo04") << QStringLiteral("text");
    QTest::newRow("outline") << QStringLiteral("Shape51") << QStringLiteral("rectangle");
    // An unknown name gives an empty kind. The last row shows that the lookup is case-sensitive.
    QTest::newRow("unknown") << QStringLiteral("txtPrezzo") << QString();
    QTest::newRow("names are exact") << QStringLiteral("txtnome") << QString();
}

void TestLabelTemplate::findObjectFindsPagesAndViews() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    auto report = LabelTemplate(Orientation::Orizzontale);
    QCOMPARE(ObjectKinds(*report, name), kind);
}

void TestLabelTemplate::lookOfTheLabels() {
    // Without a folder to write into, the test is skipped; it never writes anywhere else.
    const QString out = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
    if (out.isEmpty())
        QSKIP("set BRINDORA_SCREENSHOTS to a folder to write sample PDFs");
    // A bunch of grapes as logo, drawn here so the sample needs no file.
    QImage logo(600, 400, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x6A, 0x1B, 0x4D));
        painter.setPen(Qt::NoPen);
        // Five rows of circles 60 px apart, each row one circle shorter, forming a downward
        // triangle. Row 0 has five circles centred from x = 180 to 420 at y = 80, and the last row
        // has one at 300, 300.
        for (int row = 0; row < 5; ++row)
            for (int i = 0; i <= 4 - row; ++i)
                painter.drawEllipse(QPointF(300 - (4 - row) * 30 + i * 60, 80 + row * 55), 30, 30);
        painter.setBrush(QColor(0x3E, 0x7A, 0x1E));
        // A flat ellipse above the bunch to look like a leaf.
        painter.drawEllipse(QPointF(240, 40), 70, 28);
    }
    for (Orientation orientation : {Orientation::Verticale, Orientation::Orizzontale}) {
        auto report = LabelTemplate(orientation);
        const QList<QPair<QString, QString>> texts = {
            {QStringLiteral("txtCima"), QStringLiteral("CANTINA COLLE DEI GELSI")},
            {QStringLiteral("txtNome"), QStringLiteral("Rosso di Collina")},
            {QStringLiteral("txtSottotitolo"), QStringLiteral("Vino Rosso Secco")},
            {QStringLiteral("txtRigo01"), QStringLiteral("Imbottigliato all'origine")},
            {QStringLiteral("txtRigo02"), QStringLiteral("da Azienda Agricola Gelsi [Lotto 12]")},
            {QStringLiteral("txtRigo03"), QStringLiteral("75 cl")},
            {QStringLiteral("txtRigo04"), QStringLiteral("13% vol")},
            {QStringLiteral("txtRosso"), QStringLiteral("Contiene solfiti")},
            {QStringLiteral("txtCalce"), QStringLiteral("Prodotto in Italia")}};
        // The same texts are set on both orientations, so the two sample PDFs can be compared side
        // by side.
        for (const auto& [name, text] : texts)
            report->FindObject<TextView>(name)->setText(text);
        report->FindObject<PictureView>(QStringLiteral("imgLogo"))->setPicture(logo);
        report->PrepareReport();
        QVERIFY(SavePdf(*report, out + (orientation == Orientation::Verticale
                                            ? QStringLiteral("/etichetta_verticale.pdf")
                                            : QStringLiteral("/etichetta_orizzontale.pdf"))));
    }
}

int main(int argc, char** argv) {
    // Painting text needs the font database that a QGuiApplication sets up; a core application
    // would not provide it.
    QGuiApplication app(argc, argv);
    TestLabelTemplate test;
    return QTest::qExec(&test, argc, argv);
}

void TestLabelTemplate::placeholdersAreFilledForEachBottle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("printed");
    // A number is padded with zeros to the width after the colon. The total uses the thousands
    // separator of the formats set in initTestCase: 3000 prints as 3.000.
    QTest::newRow("numbered, zero-padded, thousands with a point")
        << QStringLiteral("Bottiglia N. {numero:4} di {totale}") << 153 << 3000
        << QStringLiteral("Bottiglia N. 0153 di 3.000");
    // A width smaller than the number neither cuts nor rounds it; a number without a width prints
    // whole.
    QTest::newRow("a number wider than its padding is whole")
        << QStringLiteral("{numero:2}/{numero}") << 12345 << 0 << QStringLiteral("12345/12345");
    QTest::newRow("lot, vintage and day")
        << QStringLiteral("Lotto {lotto}, annata {annata}, {data}") << 1 << 0
        << QStringLiteral("Lotto L24/118, annata 2021, 17/12/2026");
    // Number 0 and total 0 count as not known, so those placeholders are left exactly as typed.
    QTest::newRow("what is not known stays as typed")
        << QStringLiteral("N. {numero:4} di {totale}") << 0 << 0
        << QStringLiteral("N. {numero:4} di {totale}");
    // Only exact lower-case names with a valid width are placeholders. In {{totale}} just the
    // inner pair is replaced, which leaves the outer braces: {900}.
    QTest::newRow("other braces print as typed")
        << QStringLiteral("{Numero} {numero:} {nome} {{totale}}") << 7 << 900
        << QStringLiteral("{Numero} {numero:} {nome} {900}");
}

// Every text of a label may number its bottle; the label without placeholders is left as it is.
void TestLabelTemplate::placeholdersAreFilledForEachBottle() {
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(int, total);
    QFETCH(QString, printed);
    const BottleValues values{number, total, QStringLiteral("L24/118"), QStringLiteral("2021"),
                              QDate(2026, 12, 17)};
    // First the plain text substitution, then the same text on a label, where the whole prepared
    // page is filled.
    QCOMPARE(FillPlaceholders(text, values), printed);

    // On a prepared label: only the views with placeholders are new.
    const std::unique_ptr<Report> label = LabelTemplate(Orientation::Verticale);
    // Only the preview that fills txtRigo02 gets the row's text; every other text is the
    // placeholder-free word Rosso.
    FillLabel(*label, QImage(), [&](const QString& preview) {
        return preview == u"titRigo02" ? text : QStringLiteral("Rosso");
    });
    label->PrepareReport();
    // FillPlaceholders works on a shared, read-only prepared page and returns a page rather than
    // changing this one.
    const auto page = std::make_shared<const PreparedPage>(label->preparedPages().front());
    const std::shared_ptr<const PreparedPage> bottle = FillPlaceholders(page, values);
    // Placeholders are found on the page even in the row whose values leave the text unchanged.
    QCOMPARE(PlaceholdersIn(*page).any, true);
    QCOMPARE(bottle->views.size(), page->views.size());
    for (std::size_t i = 0; i < page->views.size(); ++i) {
        const auto* view = dynamic_cast<const TextView*>(bottle->views[i].get());
        if (view && view->name() == u"txtRigo02")
            QCOMPARE(view->text(), printed);
        else
            QVERIFY(bottle->views[i] == page->views[i]);
    }
    const std::unique_ptr<Report> plain = LabelTemplate(Orientation::Verticale);
    FillLabel(*plain, QImage(), [](const QString&) { return QStringLiteral("Rosso"); });
    plain->PrepareReport();
    const auto plainPage = std::make_shared<const PreparedPage>(plain->preparedPages().front());
    // With no placeholder anywhere, the source page itself comes back rather than a copy.
    QVERIFY(FillPlaceholders(plainPage, values) == plainPage);
}

#include "tst_label_template.moc"
