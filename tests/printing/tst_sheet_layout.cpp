// Label sheets: where each label of a print lands (format, first position, count, turn,
// printer correction), the sheets painted through the report layer, the test sheet, and the
// settings kept in Brindora.ini.

#include "design/LabelTemplate.h"
#include "platform/ProcessFormats.h"
#include "printing/SheetLayout.h"
#include "printing/SheetSettings.h"
#include "report/PlacedPageView.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"
#include "support/DiskFull.h"
#include "support/Files.h"
#include "support/PdfPages.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Tests where each label of a print lands on a sheet and how those sheets and their settings come
// out. LayOutLabels turns a format, a label size in mm, a first position, a count and a printer
// correction into one LabelPlace per label, giving its sheet, cell, box and turn. LabelSheets and
// TestSheet turn prepared label pages into sheets of PlacedPageView views. Those sheets are
// checked two ways: by matching each view's offset against LayOutLabels, or by painting them to
// images or to a PDF rasterised at Dpi and measuring outlines, coloured bands and strokes.
// ReadSheetFormat, ReadCorrection, ReadLastPrinter and WriteSheetSettings keep Brindora.ini in a
// program folder, checked byte for byte and against damaged input and failed writes. SheetFormat
// travels through QTest data columns, which needs this registration.
Q_DECLARE_METATYPE(SheetFormat)

namespace {

// Every raster is made at this resolution and Px converts with it: 1 mm is about 11.8 pixels, so a
// 0.1 mm tolerance is a little over one pixel.
constexpr int Dpi = 300;
// Label sizes in mm, width by height, for the two orientations; sheetsShowEveryLabelInItsPlace
// checks LabelSize of the prepared templates against them.
const QSizeF Vertical(95, 120);
const QSizeF Horizontal(110, 85);

// One expected label: its sheet (0 first), its cell and its box in mm.
struct Placed {
    // 0-based sheet index, compared with LabelPlace::Sheet.
    int sheet;
    // 1-based cell, numbered row by row across the sheet, as the cells lambda builds it: row *
    // columns + column + 1.
    int position;
    // The label's box on the sheet in mm, after any quarter turn and after the printer correction.
    QRectF mm;
};
using PlacedList = QList<Placed>;

// A format of a fixed kind, with its custom grid left default-constructed; Custom and Roll fill
// the second and third members instead.
SheetFormat Kind(SheetKind kind) {
    return {kind, {}};
}

SheetFormat Custom(const CustomSheet& grid) {
    return {SheetKind::Custom, grid};
}

SheetFormat Roll(RollFeed feed) {
    return {SheetKind::Roll, {}, feed};
}

// A label prepared from its template, with texts, as the print screens prepare it.
std::unique_ptr<Report> Label(Orientation orientation) {
    // Only the name and top-line previews get text, every other preview field an empty string, and
    // the logo an empty QImage, so the raster checks look for fixed colours only.
    auto report = LabelTemplate(orientation);
    FillLabel(*report, QImage(), [](const QString& preview) {
        return preview == u"titNome"   ? QStringLiteral("Rosso di Collina")
               : preview == u"titCima" ? QStringLiteral("CANTINA GELSI")
                                       : QString();
    });
    // Must run before callers read preparedPages(), which they take the front of.
    report->PrepareReport();
    return report;
}

// The sheets as pictures at Dpi: painted into images, or written to a PDF and rasterised.
QList<QImage> Pictures(const std::vector<PreparedPage>& sheets, bool pdf) {
    QList<QImage> pictures;
    // Image rows paint each sheet straight into a QImage; PDF rows take the whole printing path
    // through SavePdf and pdftoppm.
    if (!pdf) {
        for (const PreparedPage& sheet : sheets)
            pictures.append(RenderPage(sheet, Dpi));
        return pictures;
    }
    // The temporary folder and its PDF are removed when dir goes out of scope, so rasterising
    // happens inside the return expression. A failed save gives an empty list, which the callers'
    // size comparisons then report.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheets.pdf"));
    return SavePdf(sheets, QStringLiteral("Etichette"), file) ? RasterisePdf(file, Dpi)
                                                              : QList<QImage>();
}

// Near-black: every channel below 90 of 255, loose enough for anti-aliased or rasterised strokes.
bool Dark(QRgb c) {
    return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
}
// Within 39 of each channel of the colour 41 69 E1 hex, the label's blue band; the wide margin
// allows for rasterising and edge blending.
bool RoyalBlue(QRgb c) {
    return qAbs(qRed(c) - 0x41) < 40 && qAbs(qGreen(c) - 0x69) < 40 && qAbs(qBlue(c) - 0xE1) < 40;
}

// Millimetres to a pixel index at Dpi, rounded; for example 210 mm gives 210 / 25.4 * 300 =
// 2480.3, so 2480.
int Px(double mm) {
    return qRound(mm / 25.4 * Dpi);
}

// Counts matching pixels over whole pixel rows and columns, from the rounded top-left edge up to
// but not including the rounded bottom-right edge; a 10 mm square from the corner covers pixels 0
// to 117 each way.
int Count(const QImage& sheet, const QRectF& mm, bool (*match)(QRgb)) {
    int count = 0;
    for (int y = Px(mm.top()); y < Px(mm.bottom()); ++y) {
        for (int x = Px(mm.left()); x < Px(mm.right()); ++x)
            count += match(sheet.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The middle (mm) of the black stroke crossing the line from `from` to `to` (mm, along x when
// `alongX`, else along y) at `at` mm; NaN if there is none.
double StrokeAt(const QImage& sheet, bool alongX, double at, double from, double to) {
    // The fixed row (alongX) or column that is scanned, in pixels.
    const int line = Px(at);
    // The pixel position FirstRun finds between the two bounds is turned back into mm; a NaN stays
    // NaN through the division, so every later `qAbs(... ) < tolerance` check fails rather than
    // passes.
    const double px = FirstRun(Px(from), Px(to), [&](int i) {
        // Along x the scan walks a row at y = line; otherwise it walks a column at x = line.
        return Dark(alongX ? sheet.pixel(i, line) : sheet.pixel(line, i));
    });
    return px * 25.4 / Dpi;
}

} // namespace

// QtTest runs these slots in declared order, feeding each slot the rows of its _data namesake;
// initTestCase runs once before all of them.
class TestSheetLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void labelsFillTheCellsFromTheFirstPosition_data();
    void labelsFillTheCellsFromTheFirstPosition();
    void frontsAndBacksTakeTheCellsInTurn_data();
    void frontsAndBacksTakeTheCellsInTurn();
    void singleSheetPrintsAsTheLabelAlwaysHas_data();
    void singleSheetPrintsAsTheLabelAlwaysHas();
    void sheetsShowEveryLabelInItsPlace_data();
    void sheetsShowEveryLabelInItsPlace();
    void testSheetCrossesLieOnTheCellCorners_data();
    void testSheetCrossesLieOnTheCellCorners();

    void settingsReadFromTheFile_data();
    void settingsReadFromTheFile();
    void settingsWrittenKeepTheRestOfTheFile();
    void failedWriteLeavesTheFileAsItWas_data();
    void failedWriteLeavesTheFileAsItWas();
    void linesOfOthersNeverStopASave_data();
    void linesOfOthersNeverStopASave();
};

void TestSheetLayout::initTestCase() {
    // Runs once, before any row of any test.
    SetProcessFormats();
}

void TestSheetLayout::labelsFillTheCellsFromTheFirstPosition_data() {
    QTest::addColumn<SheetFormat>("format");
    QTest::addColumn<QSizeF>("label");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QPointF>("correction");
    QTest::addColumn<bool>("turned");
    QTest::addColumn<PlacedList>("expected");

    // Builds expected places row by row across `sheets` identical sheets; for four-up A4 with
    // origin 7.5, 26 and pitch 100, 125, cell 4 comes out at 107.5, 151.
    const auto cells = [](int sheets, int columns, int rows, QPointF origin, QSizeF pitch,
                          QSizeF box) {
        PlacedList all;
        for (int sheet = 0; sheet < sheets; ++sheet)
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    all.append(
                        {sheet, row * columns + column + 1,
                         QRectF(origin + QPointF(column * pitch.width(), row * pitch.height()),
                                box)});
        return all;
    };
    // The horizontal 110 x 85 label after a quarter turn.
    const QSizeF turned(85, 110);

    QTest::newRow("single, one label as always")
        << Kind(SheetKind::Single) << Vertical << 1 << 1 << QPointF() << false
        << PlacedList{{0, 1, {10, 10, 95, 120}}};
    QTest::newRow("single, three labels on three sheets, a first position has no say")
        << Kind(SheetKind::Single) << Horizontal << 3 << 3 << QPointF() << false
        << PlacedList{
               {0, 1, {10, 10, 110, 85}}, {1, 1, {10, 10, 110, 85}}, {2, 1, {10, 10, 110, 85}}};
    // The correction moves the first cell from 7.5, 26 to 7.5 + 1.5 = 9.0 and 26 - 0.5 = 25.5.
    QTest::newRow("a4-4 vertical, corrected")
        << Kind(SheetKind::A4Four) << Vertical << 1 << 1 << QPointF(1.5, -0.5) << false
        << PlacedList{{0, 1, {9.0, 25.5, 95, 120}}};
    // Four cells fill sheet 0, and the fifth label starts sheet 1 at cell 1.
    QTest::newRow("a4-4 vertical, five labels spill onto a second sheet")
        << Kind(SheetKind::A4Four) << Vertical << 1 << 5 << QPointF() << false
        << cells(1, 2, 2, {7.5, 26}, {100, 125}, Vertical) + PlacedList{{1, 1, {7.5, 26, 95, 120}}};
    QTest::newRow("a4-4 from position 3: lower left, lower right, then the next sheet")
        << Kind(SheetKind::A4Four) << Vertical << 3 << 3 << QPointF() << false
        << PlacedList{{0, 3, {7.5, 151, 95, 120}},
                      {0, 4, {107.5, 151, 95, 120}},
                      {1, 1, {7.5, 26, 95, 120}}};
    // Three sheets give twelve cells; mid keeps the first ten, so sheets 0 and 1 are full and
    // sheet 2 holds cells 1 and 2.
    QTest::newRow("a4-4 horizontal, turned, ten labels on three sheets")
        << Kind(SheetKind::A4Four) << Horizontal << 1 << 10 << QPointF() << true
        << cells(3, 2, 2, {17.5, 36}, {90, 115}, turned).mid(0, 10);
    // Four-up has four cells, so a first position of 9 is taken as 4.
    QTest::newRow("a first position beyond the cells is the last cell")
        << Kind(SheetKind::A4Four) << Vertical << 9 << 1 << QPointF() << false
        << PlacedList{{0, 4, {107.5, 151, 95, 120}}};
    QTest::newRow("avery l7169 vertical, centred in its cells")
        << Kind(SheetKind::AveryL7169) << Vertical << 1 << 4 << QPointF() << false
        << cells(1, 2, 2, {6.7, 19}, {101.6, 139}, Vertical);
    // Cells 2 and 3 of the sheet, each moved 1 mm left and 2 mm down by the correction.
    QTest::newRow("avery l7169 horizontal, turned, corrected")
        << Kind(SheetKind::AveryL7169) << Horizontal << 2 << 2 << QPointF(-1, 2) << true
        << PlacedList{{0, 2, {112.3, 26, 85, 110}}, {0, 3, {10.7, 165, 85, 110}}};
    QTest::newRow("herma 10809 vertical")
        << Kind(SheetKind::Herma10809) << Vertical << 1 << 4 << QPointF() << false
        << cells(1, 2, 2, {5, 14}, {105, 148}, Vertical);
    QTest::newRow("herma 10809 horizontal, turned")
        << Kind(SheetKind::Herma10809) << Horizontal << 4 << 1 << QPointF() << true
        << PlacedList{{0, 4, {115, 167, 85, 110}}};
    QTest::newRow("98 x 144 vertical")
        << Kind(SheetKind::FourUp98x144) << Vertical << 1 << 4 << QPointF() << false
        << cells(1, 2, 2, {6.5, 16.5}, {102, 144}, Vertical);
    QTest::newRow("98 x 144 horizontal, turned")
        << Kind(SheetKind::FourUp98x144) << Horizontal << 1 << 1 << QPointF() << true
        << PlacedList{{0, 1, {11.5, 21.5, 85, 110}}};
    // The grid is 3 columns, 1 row, left margin 5, top margin 20, pitches 67 and 100, turned.
    // Position 2 sits at 5 + 67 = 72 and position 3 at 139, and the third label wraps to sheet 1.
    QTest::newRow("custom: three columns of turned labels, at the grid points")
        << Custom({3, 1, 5, 20, 67, 100, true}) << Horizontal << 2 << 3 << QPointF() << true
        << PlacedList{
               {0, 2, {72, 20, 85, 110}}, {0, 3, {139, 20, 85, 110}}, {1, 1, {5, 20, 85, 110}}};
    // A roll's page is the label: each label a page of its own, the first position has no say,
    // turned where the printer takes the label's other edge in first.
    QTest::newRow("roll, vertical, short edge first: as it reads, corrected")
        << Roll(RollFeed::ShortEdge) << Vertical << 3 << 2 << QPointF(0.5, -1) << false
        << PlacedList{{0, 1, {0.5, -1, 95, 120}}, {1, 1, {0.5, -1, 95, 120}}};
    // Taking the long edge first turns the 95 x 120 vertical label into a 120 x 95 box.
    QTest::newRow("roll, vertical, long edge first: turned")
        << Roll(RollFeed::LongEdge) << Vertical << 1 << 1 << QPointF() << true
        << PlacedList{{0, 1, {0, 0, 120, 95}}};
    QTest::newRow("roll, horizontal, short edge first: turned")
        << Roll(RollFeed::ShortEdge) << Horizontal << 1 << 2 << QPointF() << true
        << PlacedList{{0, 1, {0, 0, 85, 110}}, {1, 1, {0, 0, 85, 110}}};
    QTest::newRow("roll, horizontal, long edge first: as it reads")
        << Roll(RollFeed::LongEdge) << Horizontal << 1 << 1 << QPointF() << false
        << PlacedList{{0, 1, {0, 0, 110, 85}}};
    // Columns 40 are clamped to 10 and margin -5 to 0. Cell 10 lies at 0 + 9 * 20 = 180, and with
    // one row per sheet the second label wraps to sheet 1.
    QTest::newRow("custom grid out of range is clamped: 10 columns, margin 0")
        << Custom({40, 1, -5, 0, 20, 100, false}) << Vertical << 10 << 2 << QPointF() << false
        << PlacedList{{0, 10, {180, 0, 95, 120}}, {1, 1, {0, 0, 95, 120}}};
}

void TestSheetLayout::labelsFillTheCellsFromTheFirstPosition() {
    QFETCH(SheetFormat, format);
    QFETCH(QSizeF, label);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QPointF, correction);
    QFETCH(bool, turned);
    QFETCH(PlacedList, expected);

    // The correction, in mm, is added to every box the layout returns.
    const std::vector<LabelPlace> places = LayOutLabels(format, label, first, count, correction);
    // Sizes are compared first, so a short result fails here instead of indexing past the end of
    // places.
    QCOMPARE(qsizetype(places.size()), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const LabelPlace& place = places[std::size_t(i)];
        const QString where = QStringLiteral("label %1: sheet %2, cell %3, %4")
                                  .arg(i + 1)
                                  .arg(place.Sheet)
                                  .arg(place.Position)
                                  .arg(Describe(place.Mm));
        QVERIFY2(place.Sheet == expected[i].sheet && place.Position == expected[i].position,
                 qPrintable(where));
        // A tolerance of 1e-6 mm: the layout is expected to reproduce the arithmetic exactly, with
        // no rounding to pixels.
        QVERIFY2(SameBox(place.Mm, expected[i].mm, 1e-6), qPrintable(where));
        // One turn flag per row: all labels of a print are either turned or not.
        QCOMPARE(place.Turned, turned);
    }
}

void TestSheetLayout::frontsAndBacksTakeTheCellsInTurn_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("hasBack");
    QTest::addColumn<SheetFormat>("format");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("cells"); // sheet.position and F (front) or B (back), in order
    const SheetFormat fourUp = Kind(SheetKind::A4Four);
    // Each front takes a cell and its back the cell after it, so three copies fill sheet 1 and
    // half of sheet 2.
    QTest::newRow("both, 4-up: each front and its back beside it")
        << int(LabelSide::Both) << true << fourUp << 1 << 3
        << QStringLiteral("1.1F 1.2B 1.3F 1.4B 2.1F 2.2B");
    // The front takes the last cell of sheet 1, so its back wraps to cell 1 of sheet 2.
    QTest::newRow("both from position 4: the back on the next sheet")
        << int(LabelSide::Both) << true << fourUp << 4 << 2
        << QStringLiteral("1.4F 2.1B 2.2F 2.3B");
    // With one cell per sheet, two copies of both sides take four sheets.
    QTest::newRow("both, one per sheet: a sheet each")
        << int(LabelSide::Both) << true << Kind(SheetKind::Single) << 1 << 2
        << QStringLiteral("1.1F 2.1B 3.1F 4.1B");
    QTest::newRow("backs only") << int(LabelSide::Back) << true << fourUp << 2 << 2
                                << QStringLiteral("1.2B 1.3B");
    QTest::newRow("fronts only") << int(LabelSide::Front) << true << fourUp << 1 << 2
                                 << QStringLiteral("1.1F 1.2F");
    QTest::newRow("both without a back: the fronts")
        << int(LabelSide::Both) << false << fourUp << 1 << 2 << QStringLiteral("1.1F 1.2F");
    // An empty expected string: no sheets give no entries, and the joined empty list compares
    // equal to it.
    QTest::newRow("the back alone without one: nothing")
        << int(LabelSide::Back) << false << fourUp << 1 << 2 << QString();
}

void TestSheetLayout::frontsAndBacksTakeTheCellsInTurn() {
    QFETCH(int, side);
    QFETCH(bool, hasBack);
    QFETCH(SheetFormat, format);
    QFETCH(int, first);
    QFETCH(int, copies);
    QFETCH(QString, cells);
    const auto front = Label(Orientation::Verticale);
    // The back is a copy of the front page with one extra TextView named Retro, the only mark that
    // tells the sides apart below.
    PreparedPage back = front->preparedPages().front();
    back.views.push_back(std::make_shared<TextView>(QStringLiteral("Retro"), QRectF(0, 0, 10, 10)));
    const std::vector<PreparedPage> sheets =
        LabelSheets(front->preparedPages().front(), hasBack ? &back : nullptr, LabelSide(side),
                    format, first, copies);
    // Where each cell's label lies tells its position; the views it carries, its side.
    const std::vector<LabelPlace> places = LayOutLabels(format, Vertical, 1, 4);
    QStringList found;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        for (const auto& view : sheets[s].views) {
            // Every view on a label sheet must be a PlacedPageView; anything else fails here.
            const auto* placed = dynamic_cast<const PlacedPageView*>(view.get());
            QVERIFY(placed);
            // Stays 0 when no cell's corner matches, which shows up as ".0" in the string and
            // fails the comparison.
            int position = 0;
            for (const LabelPlace& place : places) {
                // The cell corner converted from mm to report units, minus the view's corner;
                // under 0.01 units either way counts as the same place.
                const QPointF off =
                    ReportUnits::FromMm(place.Mm.topLeft()) - placed->geometry().topLeft();
                if (qAbs(off.x()) < 0.01 && qAbs(off.y()) < 0.01)
                    position = place.Position;
            }
            found << QStringLiteral("%1.%2%3").arg(s + 1).arg(position).arg(
                placed->page().find(QStringLiteral("Retro")) ? QStringLiteral("B")
                                                             : QStringLiteral("F"));
        }
    }
    QCOMPARE(found.join(u' '), cells);
}

void TestSheetLayout::singleSheetPrintsAsTheLabelAlwaysHas_data() {
    QTest::addColumn<int>("orientation");
    QTest::newRow("vertical") << int(Orientation::Verticale);
    QTest::newRow("horizontal") << int(Orientation::Orizzontale);
}

void TestSheetLayout::singleSheetPrintsAsTheLabelAlwaysHas() {
    QFETCH(int, orientation);
    const auto label = Label(Orientation(orientation));
    const PreparedPage& page = label->preparedPages().front();
    // The overload without a back page or side.
    const std::vector<PreparedPage> sheets = LabelSheets(page, Kind(SheetKind::Single), 1, 1);
    QCOMPARE(sheets.size(), std::size_t(1));
    // The single sheet keeps the label's own page size, so printing one label per sheet is
    // unchanged.
    QCOMPARE(sheets.front().layout.fullRectPoints(), page.layout.fullRectPoints());
    // Pixel for pixel what the label page itself paints.
    QCOMPARE(RenderPage(sheets.front(), 150), RenderPage(page, 150));
}

void TestSheetLayout::sheetsShowEveryLabelInItsPlace_data() {
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<SheetFormat>("format");
    QTest::addColumn<int>("count");
    QTest::addColumn<QPointF>("correction");
    for (const bool pdf : {false, true}) {
        // The device suffix keeps row names unique between the image and PDF loops.
        const char* device = pdf ? ", pdf" : ", image";
        QTest::addRow("a4-4 vertical, four labels%s", device)
            << pdf << int(Orientation::Verticale) << Kind(SheetKind::A4Four) << 4 << QPointF();
        QTest::addRow("a4-4 horizontal, five labels, corrected%s", device)
            << pdf << int(Orientation::Orizzontale) << Kind(SheetKind::A4Four) << 5
            << QPointF(1.5, -0.5);
        QTest::addRow("avery l7169 horizontal, two labels%s", device)
            << pdf << int(Orientation::Orizzontale) << Kind(SheetKind::AveryL7169) << 2
            << QPointF(-2, 1);
    }
}

void TestSheetLayout::sheetsShowEveryLabelInItsPlace() {
    QFETCH(bool, pdf);
    QFETCH(int, orientation);
    QFETCH(SheetFormat, format);
    QFETCH(int, count);
    QFETCH(QPointF, correction);
    // Only PDF rows depend on pdftoppm; image rows still run without it.
    if (pdf && QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is needed to look into the PDF");

    const auto label = Label(Orientation(orientation));
    const PreparedPage& page = label->preparedPages().front();
    const QSizeF size = LabelSize(page);
    // Within 0.001 mm of the nominal sizes, so the layout below works from the same numbers as the
    // data rows.
    QVERIFY(SameBox(
        QRectF(QPointF(), size),
        QRectF(QPointF(), orientation == int(Orientation::Verticale) ? Vertical : Horizontal),
        1e-3));
    const std::vector<LabelPlace> places = LayOutLabels(format, size, 1, count, correction);
    const QList<QImage> sheets = Pictures(LabelSheets(page, format, 1, count, correction), pdf);
    // Places come in sheet order, so the last one's sheet + 1 is how many pictures there must be.
    QCOMPARE(sheets.size(), places.back().Sheet + 1);

    for (const LabelPlace& place : places) {
        const QImage& sheet = sheets[place.Sheet];
        // A4 at 300 dpi is 2480 x 3508 pixels, allowed 2 pixels either way for rasteriser
        // rounding.
        QVERIFY(qAbs(sheet.width() - Px(210)) <= 2 && qAbs(sheet.height() - Px(297)) <= 2);
        // FindOutline looks for the label's outline near its expected box; 0.15 mm is about 1.8
        // pixels.
        const QRectF outline = FindOutline(sheet, Dpi, place.Mm);
        QVERIFY2(SameBox(outline, place.Mm, 0.15),
                 qPrintable(Describe(outline) + QStringLiteral(" for ") + Describe(place.Mm)));
        // The label's top, its blue band, lies along the top of the box, or turned, along its
        // left side: the label is given a quarter turn anticlockwise.
        const QRectF box = place.Mm;
        // A 3 mm strip, 1.5 mm inside the top edge, or inside the left edge when turned, with 10
        // mm kept off each end so rounded corners and the outline stay out.
        const QRectF topStrip = place.Turned
                                    ? QRectF(box.left() + 1.5, box.top() + 10, 3, box.height() - 20)
                                    : QRectF(box.left() + 10, box.top() + 1.5, box.width() - 20, 3);
        const QRectF bottomStrip =
            place.Turned ? QRectF(box.right() - 4.5, box.top() + 10, 3, box.height() - 20)
                         : QRectF(box.left() + 10, box.bottom() - 4.5, box.width() - 20, 3);
        // More than 60% of the strip must be blue; the always-true lambda counts every pixel in
        // the strip.
        QVERIFY(Count(sheet, topStrip, RoyalBlue) >
                0.6 * Count(sheet, topStrip, [](QRgb) { return true; }));
        // The bottom band only has to show some blue, enough to tell which end is which.
        QVERIFY(Count(sheet, bottomStrip, RoyalBlue) > 0);
        // The name, near the top of the label, is on the side of the top band.
        const double nameFromTop = orientation == int(Orientation::Verticale) ? 56 : 30;
        const QRectF nameStrip =
            place.Turned ? QRectF(box.left() + nameFromTop - 4, box.top() + 5, 8, box.height() - 10)
                         : QRectF(box.left() + 5, box.top() + nameFromTop - 4, box.width() - 10, 8);
        // Counts reddish pixels (red above 120, green below 80) in the name's strip; more than 100
        // are needed.
        QVERIFY(Count(sheet, nameStrip, [](QRgb c) { return qRed(c) > 120 && qGreen(c) < 80; }) >
                100);
    }
}

void TestSheetLayout::testSheetCrossesLieOnTheCellCorners_data() {
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<SheetFormat>("format");
    QTest::addColumn<QSizeF>("label");
    QTest::addColumn<QPointF>("correction");
    for (const bool pdf : {false, true}) {
        const char* device = pdf ? ", pdf" : ", image";
        QTest::addRow("a4-4 vertical%s", device)
            << pdf << Kind(SheetKind::A4Four) << Vertical << QPointF();
        QTest::addRow("a4-4 horizontal, corrected%s", device)
            << pdf << Kind(SheetKind::A4Four) << Horizontal << QPointF(1.5, -0.5);
        QTest::addRow("avery l7169%s", device)
            << pdf << Kind(SheetKind::AveryL7169) << Horizontal << QPointF();
        QTest::addRow("herma 10809, corrected off the edges%s", device)
            << pdf << Kind(SheetKind::Herma10809) << Vertical << QPointF(2, 3);
        QTest::addRow("single%s", device)
            << pdf << Kind(SheetKind::Single) << Horizontal << QPointF(-0.7, 0.4);
    }
}

void TestSheetLayout::testSheetCrossesLieOnTheCellCorners() {
    QFETCH(bool, pdf);
    QFETCH(SheetFormat, format);
    QFETCH(QSizeF, label);
    QFETCH(QPointF, correction);
    if (pdf && QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is needed to look into the PDF");

    // The test sheet for the printer named BrindoraPDF, with the correction already applied to
    // everything on it.
    const PreparedPage test = TestSheet(format, label, correction, QStringLiteral("BrindoraPDF"));
    const QList<QImage> pictures = Pictures({test}, pdf);
    QCOMPARE(pictures.size(), 1);
    const QImage& sheet = pictures.front();
    // The nominal cells with no correction; the correction is added to each corner below.
    const SheetCells cells = CellsOf(format, label);
    QVERIFY(!cells.Cells.empty());
    int measured = 0;
    for (const QRectF& cell : cells.Cells) {
        for (const QPointF nominal :
             {cell.topLeft(), cell.topRight(), cell.bottomLeft(), cell.bottomRight()}) {
            const QPointF corner = nominal + correction;
            // Each arm is looked at 1.5 mm from the corner, across it, on the side that lies on
            // the sheet. Corners among the rulers' marks, or on the sheet's far edges where an
            // arm is partly cut off, are left out.
            if (corner.x() < 12 || corner.y() < 12)
                continue;
            // A vertical arm is read 1.5 mm above the corner, scanning 1 mm either side of it; too
            // close to the right edge, the arm is partly cut off.
            if (corner.x() < 209.5) {
                const double x =
                    StrokeAt(sheet, true, corner.y() - 1.5, corner.x() - 1, corner.x() + 1);
                QVERIFY2(qAbs(x - corner.x()) < 0.1,
                         qPrintable(QStringLiteral("vertical arm at x %1 for %2, %3")
                                        .arg(x)
                                        .arg(corner.x())
                                        .arg(corner.y())));
                ++measured;
            }
            // Likewise the horizontal arm is read 1.5 mm left of the corner, skipped near the
            // bottom edge at 297 mm.
            if (corner.y() < 296.5) {
                const double y =
                    StrokeAt(sheet, false, corner.x() - 1.5, corner.y() - 1, corner.y() + 1);
                QVERIFY2(qAbs(y - corner.y()) < 0.1,
                         qPrintable(QStringLiteral("horizontal arm at y %1 for %2, %3")
                                        .arg(y)
                                        .arg(corner.x())
                                        .arg(corner.y())));
                ++measured;
            }
        }
    }
    // At least two arms must have been measured, so a format whose corners are all skipped cannot
    // pass without checking anything.
    QVERIFY(measured >= 2);
    // The rulers: only the 10 mm marks reach 2.5 mm from the edge, moved as everything else.
    const double mark100 =
        StrokeAt(sheet, true, 2.5 + correction.y(), 95 + correction.x(), 105 + correction.x());
    QVERIFY2(qAbs(mark100 - (100 + correction.x())) < 0.1, qPrintable(QString::number(mark100)));
    // The left ruler's 200 mm mark, read the same way down the sheet.
    const double mark200 =
        StrokeAt(sheet, false, 2.5 + correction.x(), 195 + correction.y(), 205 + correction.y());
    QVERIFY2(qAbs(mark200 - (200 + correction.y())) < 0.1, qPrintable(QString::number(mark200)));

    const QString out = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
    // The PDF is kept outside the test only when the variable names a folder, and only for one
    // row: PDF, four-up, uncorrected.
    if (!out.isEmpty() && pdf && format.Kind == SheetKind::A4Four && correction.isNull())
        QVERIFY(SavePdf({test}, QStringLiteral("Foglio di prova"),
                        out + QStringLiteral("/foglio_di_prova.pdf")));
}

void TestSheetLayout::settingsReadFromTheFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<SheetFormat>("format");
    QTest::addColumn<QPointF>("brindora"); // the correction of printer "BrindoraPDF"
    QTest::addColumn<QPointF>("office");   // and of "Ufficio 2"

    const SheetFormat single = Kind(SheetKind::Single);
    // With no file, the format is one label per sheet and every printer has a zero correction.
    QTest::newRow("no file") << QByteArray() << single << QPointF() << QPointF();
    // "Ufficio%202" is how QSettings writes the space of the printer name "Ufficio 2" in a key; X
    // and Y are subkeys under that name.
    QTest::newRow("four-up and two printers")
        << QByteArray("[Foglio]\nFormato=a4-4\n\n[Correzione]\nBrindoraPDF\\X=1.5\n"
                      "BrindoraPDF\\Y=-0.5\nUfficio%202\\X=-10\nUfficio%202\\Y=0.3\n")
        << Kind(SheetKind::A4Four) << QPointF(1.5, -0.5) << QPointF(-10, 0.3);
    // CRLF line ends; each format's own key must read back as its kind.
    for (SheetKind kind : {SheetKind::AveryL7169, SheetKind::Herma10809, SheetKind::FourUp98x144})
        QTest::addRow("%s", qPrintable(SheetKey(kind)))
            << ("[Foglio]\r\nFormato=" + SheetKey(kind).toLatin1() + "\r\n") << Kind(kind)
            << QPointF() << QPointF();
    QTest::newRow("custom grid")
        << QByteArray("[Foglio]\nFormato=personalizzato\nColonne=3\nRighe=1\nMargineSinistro=5\n"
                      "MargineSuperiore=20.25\nPassoOrizzontale=67\nPassoVerticale=100\n"
                      "Ruota=true\n")
        << Custom({3, 1, 5, 20.25, 67, 100, true}) << QPointF() << QPointF();
    // Columns 40 become 10, rows 0 become 1, margins -3 and 500 become 0 and 297, pitches 0 and
    // 1000 become 1 and 297. Corrections are held to ±10 and rounded to 0.1 mm, so 25 gives 10,
    // -0.04 gives 0, 0.26 gives 0.3 and -12 gives -10.
    QTest::newRow("custom values out of range are clamped, corrections too")
        << QByteArray("[Foglio]\nFormato=personalizzato\nColonne=40\nRighe=0\n"
                      "MargineSinistro=-3\nMargineSuperiore=500\nPassoOrizzontale=0\n"
                      "PassoVerticale=1000\nRuota=0\n[Correzione]\nBrindoraPDF\\X=25\n"
                      "BrindoraPDF\\Y=-0.04\nUfficio%202\\X=0.26\nUfficio%202\\Y=-12\n")
        << Custom({10, 1, 0, 297, 1, 297, false}) << QPointF(10, 0) << QPointF(0.3, -10);
    QTest::newRow("roll, short edge first unless it says the long one")
        << QByteArray("[Foglio]\nFormato=rotolo\n") << Roll(RollFeed::ShortEdge) << QPointF()
        << QPointF();
    // "Rotolo" with a capital still reads as a roll.
    QTest::newRow("roll, long edge first")
        << QByteArray("[Foglio]\nFormato=Rotolo\nAlimentazione=lungo\n") << Roll(RollFeed::LongEdge)
        << QPointF() << QPointF();
    // An unknown format name falls back to one per sheet; the unreadable numbers and the NaN each
    // leave their value at its default.
    QTest::newRow("damaged values: each takes its default")
        << QByteArray("[Foglio]\nFormato=a5\nColonne=tre\nMargineSinistro=\nRuota=forse\n"
                      "[Correzione]\nBrindoraPDF\\X=uno\nBrindoraPDF\\Y=nan\n")
        << single << QPointF() << QPointF();
    // Both the quoted and the bare comma values are rejected, leaving zero.
    QTest::newRow("a decimal comma is no number")
        << QByteArray("[Correzione]\nBrindoraPDF\\X=\"1,5\"\nBrindoraPDF\\Y=-2,25\n") << single
        << QPointF() << QPointF();
    QTest::newRow("damaged file: an unclosed section")
        << QByteArray("[Foglio\nFormato=a4-4\n") << single << QPointF() << QPointF();
    QTest::newRow("not text at all")
        << QByteArrayLiteral("\x00\xff\xfe[Foglio]\x00=\nFormato\x01=a4-4") << single << QPointF()
        << QPointF();
}

void TestSheetLayout::settingsReadFromTheFile() {
    QFETCH(QByteArray, content);
    QFETCH(SheetFormat, format);
    QFETCH(QPointF, brindora);
    QFETCH(QPointF, office);
    QTemporaryDir folder;
    // A null row means no file at all, not an empty one.
    if (!content.isNull())
        QVERIFY(WriteBytes(folder.filePath(QStringLiteral("Brindora.ini")), content));
    const QDir programFolder(folder.path());
    const SheetFormat read = ReadSheetFormat(programFolder);
    QCOMPARE(read.Kind, format.Kind);
    // The grid is only compared for custom formats; for other kinds it is not part of the
    // expectation.
    if (format.Kind == SheetKind::Custom)
        QVERIFY(read.Custom == format.Custom);
    QCOMPARE(read.Feed, format.Feed);
    QCOMPARE(ReadCorrection(programFolder, QStringLiteral("BrindoraPDF")), brindora);
    QCOMPARE(ReadCorrection(programFolder, QStringLiteral("Ufficio 2")), office);
    // A printer with no entries, and an empty printer name, both get a zero correction.
    QCOMPARE(ReadCorrection(programFolder, QStringLiteral("Altra")), QPointF());
    QCOMPARE(ReadCorrection(programFolder, QString()), QPointF());
}

void TestSheetLayout::settingsWrittenKeepTheRestOfTheFile() {
    QTemporaryDir folder;
    const QDir programFolder(folder.path());
    const QString path = folder.filePath(QStringLiteral("Brindora.ini"));

    // Printing as it comes (one label per sheet, no correction) leaves no file behind.
    QVERIFY(WriteSheetSettings(programFolder, Kind(SheetKind::Single), QStringLiteral("P"), {}));
    QVERIFY(!QFile::exists(path));

    QVERIFY(WriteSheetSettings(programFolder, Kind(SheetKind::A4Four),
                               QStringLiteral("BrindoraPDF"), QPointF(1.5, -0.5)));
    // [Correzione] comes before [Foglio] in the expected bytes, each group closed by a blank line.
    QCOMPARE(FileBytes(path), QByteArray("[Correzione]\nBrindoraPDF\\X=1.5\nBrindoraPDF\\Y=-0.5\n\n"
                                         "[Foglio]\nFormato=a4-4\n"));

    // A key of someone else's, another printer, the custom grid; the first printer stays.
    QVERIFY(WriteBytes(path, FileBytes(path) + "[Altro]\nChiave=valore\n"));
    // The written values are rounded: 20.256 becomes 20.26 with two decimals, -0.25 becomes -0.3
    // at one decimal, and 12 is held to 10.
    QVERIFY(WriteSheetSettings(programFolder, Custom({3, 1, 5, 20.256, 67, 100, true}),
                               QStringLiteral("Ufficio 2"), QPointF(-0.25, 12)));
    QCOMPARE(FileBytes(path),
             QByteArray("[Altro]\nChiave=valore\n\n"
                        "[Correzione]\nBrindoraPDF\\X=1.5\nBrindoraPDF\\Y=-0.5\n"
                        "Ufficio%202\\X=-0.3\nUfficio%202\\Y=10\n\n"
                        "[Foglio]\nColonne=3\nFormato=personalizzato\nMargineSinistro=5\n"
                        "MargineSuperiore=20.26\nPassoOrizzontale=67\nPassoVerticale=100\n"
                        "Righe=1\nRuota=true\n"));

    // Another format keeps the grid for later; a PDF file (no printer) touches no correction.
    QVERIFY(WriteSheetSettings(programFolder, Kind(SheetKind::Herma10809), QString(), {3, 3}));
    QCOMPARE(ReadSheetFormat(programFolder).Kind, SheetKind::Herma10809);
    // The custom grid's keys stay in the file while another format is chosen.
    QVERIFY(FileBytes(path).contains("Ruota=true\n"));
    QCOMPARE(ReadCorrection(programFolder, QStringLiteral("Ufficio 2")), QPointF(-0.3, 10));
    QCOMPARE(ReadCorrection(programFolder, QStringLiteral("BrindoraPDF")), QPointF(1.5, -0.5));

    // The printer labels went to last is kept with the sheet; a PDF file leaves it as it is.
    QCOMPARE(ReadLastPrinter(programFolder), QString());
    // The fifth argument records the printer as Stampante in [Foglio].
    QVERIFY(WriteSheetSettings(programFolder, Kind(SheetKind::Herma10809),
                               QStringLiteral("Ufficio 2"), {-0.3, 10},
                               QStringLiteral("Ufficio 2")));
    QVERIFY(FileBytes(path).contains("Ruota=true\nStampante=Ufficio 2\n"));
    // An empty printer leaves the recorded Stampante as it was.
    QVERIFY(WriteSheetSettings(programFolder, Kind(SheetKind::A4Four), QString(), {}));
    QCOMPARE(ReadLastPrinter(programFolder), QStringLiteral("Ufficio 2"));
}

void TestSheetLayout::failedWriteLeavesTheFileAsItWas_data() {
    QTest::addColumn<bool>("diskFull"); // else the name is taken by a folder
    QTest::newRow("disk full") << true;
    QTest::newRow("Brindora.ini is a folder") << false;
}

void TestSheetLayout::failedWriteLeavesTheFileAsItWas() {
    QFETCH(bool, diskFull);
    QTemporaryDir folder;
    const QDir programFolder(folder.path());
    const QString path = folder.filePath(QStringLiteral("Brindora.ini"));
    const QByteArray before("[Foglio]\nFormato=a4-4\n");
    if (diskFull) {
        QVERIFY(WriteBytes(path, before));
        {
            // The block ends the simulated full disk when full is destroyed, before the file is
            // read back.
            DiskFull full;
            QVERIFY(!WriteSheetSettings(programFolder, Kind(SheetKind::Herma10809),
                                        QStringLiteral("BrindoraPDF"), {1, 1}));
        }
        QCOMPARE(FileBytes(path), before);
        QCOMPARE(ReadSheetFormat(programFolder).Kind, SheetKind::A4Four);
    } else {
        // A folder takes the file's name, so the write cannot create the file and reading falls
        // back to one per sheet.
        QVERIFY(programFolder.mkdir(QStringLiteral("Brindora.ini")));
        QVERIFY(!WriteSheetSettings(programFolder, Kind(SheetKind::Herma10809),
                                    QStringLiteral("BrindoraPDF"), {1, 1}));
        QCOMPARE(ReadSheetFormat(programFolder).Kind, SheetKind::Single);
        QVERIFY(QFileInfo(path).isDir());
    }
    // After either failure the folder holds only Brindora.ini, with no temporary or partial file
    // beside it.
    QCOMPARE(programFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Brindora.ini")});
}

void TestSheetLayout::linesOfOthersNeverStopASave_data() {
    QTest::addColumn<QByteArray>("line"); // one that QSettings cannot write back as it read it

    // Each line sits in a foreign section and is one QSettings cannot write back as it read it.
    QTest::newRow("a bare =") << QByteArray("=");
    QTest::newRow("key starting with a backslash") << QByteArray("\\chiave=1");
    QTest::newRow("key of backslashes only") << QByteArray("\\\\=1");
}

void TestSheetLayout::linesOfOthersNeverStopASave() {
    QFETCH(QByteArray, line);
    QTemporaryDir folder;
    const QDir programFolder(folder.path());
    const QString path = folder.filePath(QStringLiteral("Brindora.ini"));
    // The odd line comes before [Foglio], so the program's own section follows it.
    QVERIFY(WriteBytes(path, "[Altro]\n" + line + "\n[Foglio]\nFormato=a4-4\n"));

    // This save and every later one go through, each value read back as written.
    QVERIFY(WriteSheetSettings(programFolder, Kind(SheetKind::Herma10809),
                               QStringLiteral("BrindoraPDF"), {1, -1}));
    QCOMPARE(ReadSheetFormat(programFolder).Kind, SheetKind::Herma10809);
    QCOMPARE(ReadCorrection(programFolder, QStringLiteral("BrindoraPDF")), QPointF(1, -1));
    // A second save after the first must also succeed; the grid is compared through Clamped, as
    // the read applies the same limits.
    QVERIFY(WriteSheetSettings(programFolder, Custom({3, 1, 5, 20, 67, 100, true}),
                               QStringLiteral("BrindoraPDF"), {0.5, 2}));
    QCOMPARE(ReadSheetFormat(programFolder).Kind, SheetKind::Custom);
    QVERIFY(ReadSheetFormat(programFolder).Custom == Clamped({3, 1, 5, 20, 67, 100, true}));
    QCOMPARE(ReadCorrection(programFolder, QStringLiteral("BrindoraPDF")), QPointF(0.5, 2));
}

int main(int argc, char** argv) {
    // Painting text needs the font database of a GUI application; no widgets are involved.
    QGuiApplication app(argc, argv);
    // QGuiApplication must exist before the test object paints any text; qExec then runs every
    // slot with the command-line options.
    TestSheetLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sheet_layout.moc"
