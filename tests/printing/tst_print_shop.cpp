// The label for a print shop, read back as the shop's software reads it: each page the label
// plus its bleed plus 10 mm, its TrimBox and BleedBox as poppler's pdfinfo gives them, the crop
// marks found by rasterising, the artwork running into the bleed with the texts where they
// were, fonts embedded; a file that cannot be written is said and the old one left whole.

#include "design/Design.h"
#include "design/LabelTemplate.h"
#include "printing/PrintShop.h"
#include "report/Report.h"
#include "support/Files.h"
#include "support/PdfPages.h"
#include "support/Programs.h"
#include "support/ReadOnlyFolder.h"
#include "support/ReportSheets.h"

#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr double PointsPerMm = 72 / 25.4;
const QColor Wine(0x5A, 0x1E, 0x2C);

// The boxes pdfinfo -box gives for page `page`, in millimetres from the bottom-left corner of
// its MediaBox.
QMap<QString, QRectF> Boxes(const QString& pdf, int page) {
    const ProgramRun run =
        RunProgram(QStringLiteral("pdfinfo"),
                   {QStringLiteral("-box"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf});
    QMap<QString, QRectF> boxes;
    static const QRegularExpression line(
        QStringLiteral("^Page +\\d+ +(\\w+): +([-\\d.]+) +([-\\d.]+) +([-\\d.]+) +([-\\d.]+)"));
    for (const QString& each : run.out.split(u'\n')) {
        const QRegularExpressionMatch match = line.match(each);
        if (!match.hasMatch())
            continue;
        const double llx = match.captured(2).toDouble() / PointsPerMm;
        const double lly = match.captured(3).toDouble() / PointsPerMm;
        const double urx = match.captured(4).toDouble() / PointsPerMm;
        const double ury = match.captured(5).toDouble() / PointsPerMm;
        boxes.insert(match.captured(1), QRectF(QPointF(llx, lly), QPointF(urx, ury)));
    }
    const QPointF origin = boxes.value(QStringLiteral("MediaBox")).topLeft();
    for (QRectF& box : boxes)
        box.translate(-origin);
    return boxes;
}

bool Near(const QRectF& found, const QRectF& expected) {
    return SameBox(found, expected, 0.1);
}

QString Shown(const QRectF& box) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(box.left())
        .arg(box.top())
        .arg(box.right())
        .arg(box.bottom());
}

} // namespace

class TestPrintShop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesCarryTheCutTheBleedAndTheMarks();
    void aFileThatCannotBeWrittenIsSaidAndTheOldStays();
    void picturesCoarserThanAPrintShopAsksAreNamed();
    void cmykFileIsPdfX3WithItsBoxes();
    void withoutGhostscriptNoCmykFileAndTheOldStays();

private:
    // The label of `orientation` in a design with a wine-red artwork and `bleed`, its name
    // "Barolo".
    PrintShopLabel Label(Orientation orientation, double bleed, Design* design = nullptr);

    QTemporaryDir temp_;
};

void TestPrintShop::initTestCase() {
    for (const char* tool : {"pdfinfo", "pdffonts", "pdftoppm", "pdftotext", "pdfimages"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 "poppler-utils is missing");
    QVERIFY2(!GhostscriptProgram().isEmpty(), "ghostscript is missing");
    QVERIFY(temp_.isValid());
}

PrintShopLabel TestPrintShop::Label(Orientation orientation, double bleed, Design* kept) {
    const QDir folder(temp_.filePath(QStringLiteral("modelli")));
    folder.mkpath(QStringLiteral("."));
    QImage artwork(600, 760, QImage::Format_RGB32);
    artwork.fill(Wine);
    artwork.save(folder.filePath(QStringLiteral("sfondo.png")));
    Design design = StandardDesign(orientation);
    design.name = QStringLiteral("Cantina");
    design.builtIn = false;
    design.folder = folder;
    design.background = QStringLiteral("sfondo.png");
    design.bleedMm = bleed;
    LoadDesignFiles(design);
    // The name white on the artwork.
    design.box(QStringLiteral("txtNome"))->colour = Qt::white;
    if (kept)
        *kept = design;
    const std::unique_ptr<Report> label = LabelTemplate(design, true);
    FillLabel(*label, QImage(), [](const QString& preview) {
        return preview == u"titNome" ? QStringLiteral("Barolo") : QString();
    });
    label->PrepareReport();
    return {std::make_shared<const PreparedPage>(label->preparedPages().front()),
            PrintShopBleed(design)};
}

void TestPrintShop::pagesCarryTheCutTheBleedAndTheMarks() {
    Design vertical;
    const QString pdf = temp_.filePath(QStringLiteral("tipografia.pdf"));
    QString error;
    // The vertical label with a bleed of its design's, 2 mm; the horizontal with none, 3 mm.
    QVERIFY2(WritePrintShopPdf(
                 pdf,
                 {Label(Orientation::Verticale, 2, &vertical), Label(Orientation::Orizzontale, 0)},
                 QStringLiteral("Etichette"), &error),
             qPrintable(error));
    QCOMPARE(PrintShopBleed(vertical), 2.0);

    struct Expected {
        QSizeF label;
        double bleed;
    };
    const Expected pages[] = {{{95, 120}, 2}, {{110, 85}, 3}};
    for (int page = 1; page <= 2; ++page) {
        const Expected& want = pages[page - 1];
        const QMap<QString, QRectF> boxes = Boxes(pdf, page);
        const double around = want.bleed + 10;
        const QRectF media(QPointF(0, 0), want.label + QSizeF(2 * around, 2 * around));
        const QRectF trim(QPointF(around, around), want.label);
        const QRectF bleed = trim.adjusted(-want.bleed, -want.bleed, want.bleed, want.bleed);
        QVERIFY2(Near(boxes.value(QStringLiteral("MediaBox")), media),
                 qPrintable(Shown(boxes.value(QStringLiteral("MediaBox")))));
        QVERIFY2(Near(boxes.value(QStringLiteral("TrimBox")), trim),
                 qPrintable(Shown(boxes.value(QStringLiteral("TrimBox")))));
        QVERIFY2(Near(boxes.value(QStringLiteral("BleedBox")), bleed),
                 qPrintable(Shown(boxes.value(QStringLiteral("BleedBox")))));
    }

    // Every font is embedded.
    const ProgramRun fonts = RunProgram(QStringLiteral("pdffonts"), {pdf});
    const QStringList rows = fonts.out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!rows.isEmpty());
    static const QRegularExpression columns(
        QStringLiteral("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    for (const QString& row : rows)
        QVERIFY2(columns.match(row).captured(1) == u"yes", qPrintable(row));

    // The first page at 300 dpi: the trim 12 mm in, the bleed 10 mm in.
    const QList<QImage> raster = RasterisePdf(pdf, 300);
    QCOMPARE(raster.size(), 2);
    const QImage& sheet = raster.front();
    QVERIFY(SheetSize(sheet, QSizeF(119, 144)));
    const auto wine = [](QRgb c) {
        return NearColour(c, Wine);
    };
    // The artwork runs through the bleed to its edge and no further.
    QVERIFY(wine(sheet.pixel(Px(10.5), Px(72))));
    QVERIFY(wine(sheet.pixel(Px(108.5), Px(72))));
    QVERIFY(White(sheet.pixel(Px(9.5), Px(72))));
    QCOMPARE(Count(sheet, QRectF(0, 0, 9.8, 144), wine), 0);
    // A crop mark along each line of the cut at each corner, 2 to 8 mm outside the bleed; the
    // corner's square itself stays clean.
    for (const double x : {12.0, 107.0}) {
        for (const QRectF& along :
             {QRectF(x - 0.2, 2.2, 0.4, 5.6), QRectF(x - 0.2, 136.2, 0.4, 5.6)})
            QVERIFY2(Count(sheet, along, Dark) > 40, qPrintable(Shown(along)));
    }
    for (const double y : {12.0, 132.0}) {
        for (const QRectF& along :
             {QRectF(2.2, y - 0.2, 5.6, 0.4), QRectF(111.2, y - 0.2, 5.6, 0.4)})
            QVERIFY2(Count(sheet, along, Dark) > 40, qPrintable(Shown(along)));
    }
    QCOMPARE(Count(sheet, QRectF(0, 0, 10, 10), Dark), 0);
    QCOMPARE(Count(sheet, QRectF(109, 134, 10, 10), Dark), 0);

    // The text stays where the label has it: the name's box lies 51.8 to 60.8 mm down the
    // label, centred across, the label 12 mm in.
    const QList<PdfPage> words = ReadPdfWords(pdf);
    QCOMPARE(words.size(), 2);
    QCOMPARE(words.front().words.size(), 1);
    const QRectF name = words.front().words.front().mm;
    QCOMPARE(words.front().words.front().text, QStringLiteral("Barolo"));
    QVERIFY2(qAbs(name.center().x() - (12 + 47.5)) < 0.5 &&
                 qAbs(name.center().y() - (12 + 51.8 + 4.5)) < 1,
             qPrintable(Shown(name)));
}

void TestPrintShop::aFileThatCannotBeWrittenIsSaidAndTheOldStays() {
    const QDir locked(temp_.filePath(QStringLiteral("chiusa")));
    QVERIFY(locked.mkpath(QStringLiteral(".")));
    const QString pdf = locked.filePath(QStringLiteral("tipografia.pdf"));
    QVERIFY(WriteBytes(pdf, "the print shop's last proof"));
    const PrintShopLabel label = Label(Orientation::Verticale, 3);
    QString error;
    {
        const ReadOnlyFolder readOnly(locked.path());
        QVERIFY(!WritePrintShopPdf(pdf, {label}, QStringLiteral("Etichette"), &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(FileBytes(pdf), QByteArray("the print shop's last proof"));
    QVERIFY(!WritePrintShopPdf(pdf, {}, QStringLiteral("Etichette"), &error));
    QCOMPARE(error, QStringLiteral("nessuna etichetta da scrivere"));
}

void TestPrintShop::picturesCoarserThanAPrintShopAsksAreNamed() {
    // The artwork of Label() is 600 x 760 pixels over the label and a 2 mm bleed, 99 x 124 mm:
    // 154 dots per inch across, 156 down; the coarser counts.
    Design design;
    const PrintShopLabel coarse = Label(Orientation::Verticale, 2, &design);
    QCOMPARE(
        PrintShopShortfalls(*coarse.label, design),
        QStringList{QStringLiteral("lo sfondo stampa a 154 dpi: la tipografia ne chiede 300")});

    // A logo of 200 x 100 pixels in the logo's box, as wide as the box lets a 2:1 picture be.
    const std::unique_ptr<Report> label = LabelTemplate(StandardDesign(Orientation::Verticale));
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Wine);
    FillLabel(*label, logo, [](const QString&) { return QString(); });
    label->PrepareReport();
    const QRectF box = StandardDesign(Orientation::Verticale).box(QStringLiteral("imgLogo"))->mm;
    const double inches = std::min(box.width(), box.height() * 2) / 25.4;
    QCOMPARE(
        PrintShopShortfalls(label->preparedPages().front(), StandardDesign(Orientation::Verticale)),
        QStringList{QStringLiteral("il logo stampa a %1 dpi: la tipografia ne chiede 300")
                        .arg(std::lround(200 / inches))});

    // A logo with the pixels the box prints at 300 dpi is sharp enough.
    const std::unique_ptr<Report> sharp = LabelTemplate(StandardDesign(Orientation::Verticale));
    QImage print(LogoPrintPixels(Orientation::Verticale), QImage::Format_RGB32);
    print.fill(Wine);
    FillLabel(*sharp, print, [](const QString&) { return QString(); });
    sharp->PrepareReport();
    QCOMPARE(
        PrintShopShortfalls(sharp->preparedPages().front(), StandardDesign(Orientation::Verticale)),
        QStringList{});
}

void TestPrintShop::cmykFileIsPdfX3WithItsBoxes() {
    // The standard label, texts and its ornament, in both orientations.
    std::vector<PrintShopLabel> labels;
    for (const Orientation orientation : {Orientation::Verticale, Orientation::Orizzontale}) {
        const std::unique_ptr<Report> label = LabelTemplate(StandardDesign(orientation), true);
        FillLabel(*label, QImage(), [](const QString& preview) {
            return preview == u"titNome" ? QStringLiteral("Barolo") : QString();
        });
        label->PrepareReport();
        labels.push_back({std::make_shared<const PreparedPage>(label->preparedPages().front()),
                          PrintShopBleed(StandardDesign(orientation))});
    }
    const QString pdf = temp_.filePath(QStringLiteral("cmyk.pdf"));
    QString error;
    QVERIFY2(
        WritePrintShopPdf(pdf, labels, QStringLiteral("Etichette"), &error, PrintShopColours::Cmyk),
        qPrintable(error));

    const ProgramRun info = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.out.contains(QRegularExpression(QStringLiteral("PDF subtype: +PDF/X-3:2002"))),
             qPrintable(info.out));
    // The cut and the bleed come through the conversion.
    const QRectF trim(QPointF(13, 13), QSizeF(95, 120));
    QVERIFY2(Near(Boxes(pdf, 1).value(QStringLiteral("TrimBox")), trim),
             qPrintable(Shown(Boxes(pdf, 1).value(QStringLiteral("TrimBox")))));
    QVERIFY(Near(Boxes(pdf, 1).value(QStringLiteral("BleedBox")), trim.adjusted(-3, -3, 3, 3)));
    QVERIFY(Near(Boxes(pdf, 2).value(QStringLiteral("TrimBox")),
                 QRectF(QPointF(13, 13), QSizeF(110, 85))));

    // Ghostscript's ink coverage reads every page as CMYK; every picture is CMYK; the texts
    // stay texts, their fonts embedded.
    const ProgramRun inks = RunProgram(
        GhostscriptProgram(), {QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("-"),
                               QStringLiteral("-sDEVICE=inkcov"), pdf});
    const QStringList pages = inks.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    for (const QString& page : pages)
        QVERIFY2(page.trimmed().endsWith(QStringLiteral("CMYK OK")), qPrintable(page));
    const ProgramRun images =
        RunProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    const QStringList rows = images.out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QCOMPARE(rows.size(), 2); // the two ornaments
    for (const QString& row : rows)
        QCOMPARE(row.simplified().section(u' ', 5, 5), QStringLiteral("cmyk"));
    const QList<PdfPage> words = ReadPdfWords(pdf);
    QCOMPARE(words.size(), 2);
    QCOMPARE(words.front().words.size(), 1);
    QCOMPARE(words.front().words.front().text, QStringLiteral("Barolo"));
    const ProgramRun fonts = RunProgram(QStringLiteral("pdffonts"), {pdf});
    QVERIFY(fonts.out.split(u'\n', Qt::SkipEmptyParts).size() > 2);
}

void TestPrintShop::withoutGhostscriptNoCmykFileAndTheOldStays() {
    const QString pdf = temp_.filePath(QStringLiteral("senza.pdf"));
    QVERIFY(WriteBytes(pdf, "the print shop's last proof"));
    const PrintShopLabel label = Label(Orientation::Verticale, 3);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", temp_.path().toLocal8Bit());
    QString error;
    const bool written = WritePrintShopPdf(pdf, {label}, QStringLiteral("Etichette"), &error,
                                           PrintShopColours::Cmyk);
    const bool found = !GhostscriptProgram().isEmpty();
    qputenv("PATH", path);
    QVERIFY(!found);
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("Ghostscript (gs) non è installato"));
    QCOMPARE(FileBytes(pdf), QByteArray("the print shop's last proof"));
}

QTEST_MAIN(TestPrintShop)
#include "tst_print_shop.moc"
