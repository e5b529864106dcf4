// Designs as files and as printed labels: a design written by hand reads as it says, writes back
// what it read with what Brindora does not know, a damaged one is refused whole, and a label in
// a design prints its boxes, artwork, fixed texts and pictures where the design puts them.
#include "archive/Scheda.h"
#include "design/Design.h"
#include "design/LabelTemplate.h"
#include "labelcheck/LabelCheck.h"
#include "platform/ProcessFormats.h"
#include "printing/SheetLayout.h"
#include "report/PictureView.h"
#include "report/Report.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"
#include "support/ReportSheets.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Wraps the bytes in a read-only QBuffer so ReadDesign parses in-memory text as it would a file.
// The orientation defaults to Verticale, the same orientation whose StandardDesign the tests
// compare against.
DesignRead Read(const QByteArray& text, Orientation orientation = Orientation::Verticale) {
    QBuffer buffer;
    buffer.setData(text);
    // The buffer has to be open before ReadDesign reads from it. The DesignRead comes back by
    // value, so nothing returned depends on the buffer outliving this call.
    buffer.open(QIODevice::ReadOnly);
    return ReadDesign(buffer, orientation);
}

// A design the way a winery's designer might write it by hand: a few keys of a few boxes, a
// fixed text and picture, a comment, CR LF line ends, and keys of some later version.
const QByteArray HandWritten = "; Etichetta della cantina\r\n"
                               "[Modello]\r\n"
                               "Nome=Colle dei Gelsi\r\n"
                               "Sfondo=carta.png\r\n"
                               "Abbondanza=3\r\n"
                               "Stagione=autunno\r\n"
                               "\r\n"
                               "[txtNome]\r\n"
                               "X=5\r\n"
                               "Y=50.5\r\n"
                               "Larghezza=85\r\n"
                               "Altezza=12\r\n"
                               "Carattere=DejaVu Serif\r\n"
                               "Punti=30\r\n"
                               "Grassetto=0\r\n"
                               "Corsivo=1\r\n"
                               "Colore=#7a1f2b\r\n"
                               "Allineamento=sinistra\r\n"
                               "Adatta=riduci\r\n"
                               "PuntiMinimi=14\r\n"
                               "Ombra=1\r\n"
                               "\r\n"
                               "[Shape51]\r\n"
                               "Visibile=0\r\n"
                               "\r\n"
                               "[Testo1]\r\n"
                               "Testo=Dal 1898\r\n"
                               "X=10\r\n"
                               "Y=30\r\n"
                               "Larghezza=40\r\n"
                               "Altezza=6\r\n"
                               "Ordine=20\r\n"
                               "\r\n"
                               "[Immagine1]\r\n"
                               "Immagine=medaglia.png\r\n"
                               "X=70\r\n"
                               "Y=70\r\n"
                               "Larghezza=20\r\n"
                               "Altezza=20\r\n"
                               "\r\n"
                               "[Vernice]\r\n"
                               "Zona=oro\r\n";

// Fills an ARGB32 image with one colour and hands it back. Saved as artwork or as a picture, its
// pixels can later be found on the printed sheet by that colour alone.
QImage Solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The sheet of a label in `design`, filled with `texts` by view, painted at 300 dpi.
QImage Printed(const Design& design, const QMap<QString, QString>& texts, bool bleed = false) {
    // The bleed flag goes straight to LabelTemplate. Only the report that LabelTemplate returns is
    // filled and painted here.
    auto report = LabelTemplate(design, bleed);
    for (const DesignBox& box : design.boxes) {
        // Only text boxes that are not fixed take a text from the map, because fixed texts such as
        // Testo1 carry their own. QMap::value gives an empty QString for a name missing from the
        // map, so such views print blank.
        if (box.kind == BoxKind::Text && !box.isFixed())
            if (auto* view = report->FindObject<TextView>(box.name))
                view->setText(texts.value(box.name));
    }
    // Paints the report to images and keeps the first sheet. QList::value(0) yields a null QImage
    // if no sheet came out.
    return Sheets(*report, Device::Image).value(0);
}

// Label millimetres to the sheet's: the label lies inside 10 mm margins.
QRectF OnSheet(QRectF mm) {
    // Shifts a rectangle by 10 mm on both axes. For example, the txtNome box at (10, 20, 75, 15)
    // on the label lies at (20, 30, 75, 15) on the sheet.
    return mm.translated(10, 10);
}

// Pixel predicates for Bounds, Count and the single-pixel checks, each built on NearColour. Green
// is the colour the design gives txtNome, and also the left half of the PDF artwork.
bool Green(QRgb c) {
    return NearColour(c, QColor(0x1E, 0x7B, 0x34));
}
// The fill colour of the carta.png artwork that the tests save.
bool Artwork(QRgb c) {
    return NearColour(c, QColor(0xF4, 0xE3, 0xC1));
}
// The fill colour of the medaglia.png picture.
bool Medal(QRgb c) {
    return NearColour(c, QColor(0xD4, 0xAF, 0x37));
}

} // namespace

class TestDesign : public QObject {
    Q_OBJECT
private slots:
    // QTest calls initTestCase once before the first test function, so SetProcessFormats is
    // already in effect for every test below.
    void initTestCase() { SetProcessFormats(); }

    void handWrittenDesignReadsAsItSays();
    void writtenBackAsReadWithWhatBrindoraDoesNotKnow();
    // Supplies the rows for damagedFileIsRefusedWhole. QTest runs that test once per row, with the
    // row's text and expected message.
    void damagedFileIsRefusedWhole_data();
    void damagedFileIsRefusedWhole();
    void loadingSaysWhatIsMissing();

    void adaptedStandardShrinksTextsNoFurtherThanReadable();
    void labelPrintsWhereTheDesignSays();
    void artworkFromAPdfPage();
    void pdfHoldsTheArtworkOnce();
    void checkFindsTextsOffTheLabelNearItsEdgeOrHardToRead();
    void aChosenFileIsBroughtIntoTheDesignFolder();
};

void TestDesign::handWrittenDesignReadsAsItSays() {
    const DesignRead read = Read(HandWritten);
    // Read means the whole text parsed without error. Only after that are the fields below worth
    // checking.
    QCOMPARE(int(read.file), int(DesignFile::Read));
    const Design& design = read.design;
    QCOMPARE(design.name, QStringLiteral("Colle dei Gelsi"));
    QCOMPARE(design.background, QStringLiteral("carta.png"));
    // Abbondanza=3 in [Modello] becomes the bleed of 3 mm.
    QCOMPARE(design.bleedMm, 3.0);

    const DesignBox* name = design.box(QStringLiteral("txtNome"));
    // Y=50.5 shows that a decimal with a point is kept exactly.
    QCOMPARE(name->mm, QRectF(5, 50.5, 85, 12));
    QCOMPARE(name->family, QStringLiteral("DejaVu Serif"));
    QCOMPARE(name->points, 30.0);
    QVERIFY(!name->bold && name->italic);
    QCOMPARE(name->colour, QColor(0x7A, 0x1F, 0x2B));
    // "sinistra" maps to Qt::AlignLeft, and on the next lines "riduci" maps to TextFit::Shrink.
    QCOMPARE(name->alignment, Qt::AlignLeft);
    QCOMPARE(int(name->fit), int(TextFit::Shrink));
    QCOMPARE(name->minimumPoints, 14.0);
    // [Shape51] gives only Visibile=0, yet the box exists in the design with that one key changed.
    QVERIFY(!design.box(QStringLiteral("Shape51"))->visible);

    // What the file leaves out is the standard's.
    const Design& standard = StandardDesign(Orientation::Verticale);
    // The file has no Ordine for txtNome, so its order is taken from the standard design.
    QCOMPARE(name->order, standard.box(QStringLiteral("txtNome"))->order);
    // txtRigo03 is not in the file at all, and it comes out equal to the standard's box in every
    // field.
    QCOMPARE(*design.box(QStringLiteral("txtRigo03")), *standard.box(QStringLiteral("txtRigo03")));

    const DesignBox* motto = design.box(QStringLiteral("Testo1"));
    // Testo1 is not a box of the standard. Read with its Testo key, it becomes a fixed text box.
    QVERIFY(motto && motto->kind == BoxKind::Text && motto->isFixed());
    QCOMPARE(motto->text, QStringLiteral("Dal 1898"));
    QCOMPARE(motto->mm, QRectF(10, 30, 40, 6));
    QCOMPARE(motto->order, 20);
    const DesignBox* medal = design.box(QStringLiteral("Immagine1"));
    // Immagine1, with an Immagine key, becomes a picture box.
    QVERIFY(medal && medal->kind == BoxKind::Picture);
    QCOMPARE(medal->picture, QStringLiteral("medaglia.png"));

    // Drawn over the card's boxes unless told otherwise; in the order the design gives.
    const QList<DesignBox> order = design.drawingOrder();
    // Immagine1 has no Ordine, and it comes last in the drawing order.
    QCOMPARE(order.back().name, QStringLiteral("Immagine1"));
    // Ordine=20 places the motto after txtRigo04 in the list that drawingOrder returns.
    QVERIFY(order.indexOf(*motto) > order.indexOf(*standard.box(QStringLiteral("txtRigo04"))));
}

void TestDesign::writtenBackAsReadWithWhatBrindoraDoesNotKnow() {
    // DesignText writes with LF line ends and drops the comment line. That is why the expected
    // strings below have neither CR nor the opening comment.
    const QByteArray text = DesignText(Read(HandWritten).design);
    // Every key of a box, millimetres to a tenth with a point, colours upper-case; keys of later
    // versions stay under their section, sections of later versions at the end.
    QVERIFY2(text.startsWith("[Modello]\nNome=Colle dei Gelsi\nSfondo=carta.png\nAbbondanza=3\n"
                             "Stagione=autunno\n"),
             text.constData());
    // txtNome is written with every key, including Visibile=1 and Ordine=9 that the file left out
    // and the standard supplied. The key order is fixed: geometry first, then Visibile and Ordine,
    // then the text keys.
    QVERIFY2(text.contains("\n[txtNome]\nX=5\nY=50.5\nLarghezza=85\nAltezza=12\nVisibile=1\n"
                           "Ordine=9\nCarattere=DejaVu Serif\nPunti=30\nGrassetto=0\nCorsivo=1\n"
                           "Colore=#7A1F2B\nAllineamento=sinistra\nAdatta=riduci\n"
                           "PuntiMinimi=14\nOmbra=1\n"),
             text.constData());
    // For a fixed text, the Testo key follows the common geometry, Visibile and Ordine keys.
    QVERIFY(text.contains("\n[Testo1]\nX=10\nY=30\nLarghezza=40\nAltezza=6\nVisibile=1\n"
                          "Ordine=20\nTesto=Dal 1898\n"));
    // Shape51 is written with the standard's geometry and its own fill and border keys.
    // Riempimento is written even when its value is empty.
    QVERIFY(text.contains("\n[Shape51]\nX=0\nY=0\nLarghezza=95\nAltezza=120\nVisibile=0\n"
                          "Ordine=1\nRiempimento=\nBordo=#000000\n"));
    // The unknown section [Vernice] stays at the end of the text, while the unknown key Stagione
    // stayed under [Modello].
    QVERIFY(text.endsWith("\n[Vernice]\nZona=oro\n"));
    // And reads back as the same design.
    const Design again = Read(text).design;
    // The round trip is a fixed point: reading the written text and writing it again reproduces
    // the same bytes.
    QCOMPARE(DesignText(again), text);
    // The part of the design kept in `other` comes through a second read unchanged.
    QCOMPARE(again.other, Read(HandWritten).design.other);

    // Written into the design folder, made on the way, and loaded back by its file's name.
    QTemporaryDir temp;
    const QDir program(temp.path());
    Design named = again;
    named.name = QStringLiteral("Colle dei Gelsi");
    // WriteDesign creates the vertical design folder under the program directory, which does not
    // exist yet in this fresh temporary directory.
    QVERIFY(WriteDesign(program, named));
    // The file takes the design's name plus ".ini", and its bytes match DesignText exactly.
    QFile written(DesignFolder(program, Orientation::Verticale)
                      .filePath(QStringLiteral("Colle dei Gelsi.ini")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), text);
    // A name that would lead out of the folder is written nowhere.
    named.name = QStringLiteral("../Fuori");
    // "../Fuori" would leave the folder, so WriteDesign refuses it. The next line checks that no
    // file landed beside the folder either.
    QVERIFY(!WriteDesign(program, named));
    QVERIFY(!QFile::exists(program.filePath(QStringLiteral("Fuori.ini"))));
}

void TestDesign::damagedFileIsRefusedWhole_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("why");
    // The bytes of this row are not valid UTF-8, and the whole file is refused before any line is
    // read.
    QTest::newRow("not UTF-8") << QByteArray("[txtNome]\nCarattere=Caf\xe8\n")
                               << QStringLiteral("non è un testo UTF-8");
    // The third line has neither brackets nor '=', so it is neither a section nor a key. Lines are
    // counted from 1.
    QTest::newRow("no key") << QByteArray("[txtNome]\nX=5\nlarghezza 85\n")
                            << QStringLiteral(
                                   "riga 3: \"larghezza 85\" non è né una sezione né una chiave");
    // Values take a decimal point: 1,5 is refused even though the messages are in Italian.
    QTest::newRow("decimal comma")
        << QByteArray("[txtNome]\nX=1,5\n")
        << QStringLiteral("riga 2: il valore di X (\"1,5\") non si legge");
    QTest::newRow("colour name") << QByteArray("[txtNome]\nColore=red\n")
                                 << QStringLiteral(
                                        "riga 2: il valore di Colore (\"red\") non si legge");
    QTest::newRow("alignment") << QByteArray("[txtRigo01]\nAllineamento=giustificato\n")
                               << QStringLiteral(
                                      "riga 2: il valore di Allineamento (\"giustificato\") non "
                                      "si legge");
    QTest::newRow("switch") << QByteArray("[imgLogo]\nVisibile=si\n")
                            << QStringLiteral(
                                   "riga 2: il valore di Visibile (\"si\") non si legge");
    QTest::newRow("negative size")
        << QByteArray("[imgLogo]\nLarghezza=-3\n")
        << QStringLiteral("riga 2: il valore di Larghezza (\"-3\") non si legge");
    // As the row's name says, a bleed past 5 mm is refused.
    QTest::newRow("bleed past 5 mm")
        << QByteArray("[Modello]\nAbbondanza=6\n")
        << QStringLiteral("riga 2: il valore di Abbondanza (\"6\") non si legge");
    // A relative path leading out of the folder is refused for a picture. The next row refuses an
    // absolute path for the artwork.
    QTest::newRow("picture out of the folder")
        << QByteArray("[Immagine1]\nImmagine=../../logo.png\n")
        << QStringLiteral("riga 2: il valore di Immagine (\"../../logo.png\") non si legge");
    QTest::newRow("artwork out of the folder")
        << QByteArray("[Modello]\nSfondo=/etc/passwd\n")
        << QStringLiteral("riga 2: il valore di Sfondo (\"/etc/passwd\") non si legge");
}

void TestDesign::damagedFileIsRefusedWhole() {
    QFETCH(QByteArray, text);
    QFETCH(QString, why);
    const DesignRead read = Read(text);
    // Damaged comes with the exact message of the row, including its line number.
    QCOMPARE(int(read.file), int(DesignFile::Damaged));
    QCOMPARE(read.error, why);
    // Nothing of it is taken: the label prints in the standard design.
    QCOMPARE(DesignText(read.design), DesignText(StandardDesign(Orientation::Verticale)));
}

void TestDesign::loadingSaysWhatIsMissing() {
    QTemporaryDir temp;
    const QDir program(temp.path());
    const Orientation vertical = Orientation::Verticale;
    // With no folder at all, only the two built-in designs are offered, and a named design reads
    // as Missing.
    QCOMPARE(DesignNames(program, vertical),
             (QStringList{QStringLiteral("Standard"), QStringLiteral("Standard, testi adattati")}));
    QCOMPARE(int(LoadDesign(program, vertical, QStringLiteral("Cantina")).file),
             int(DesignFile::Missing));

    QVERIFY(program.mkpath(QStringLiteral("Modelli_Etichette_Verticali")));
    const QDir folder = DesignFolder(program, vertical);
    const auto write = [&folder](const QString& file, const QByteArray& text) {
        QFile out(folder.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    };
    write(QStringLiteral("Cantina.ini"),
          "[Modello]\nNome=Altro nome\nSfondo=carta.png\n[txtNome]\nCarattere=Gelsi Script\n"
          "[Immagine1]\nImmagine=medaglia.png\n");
    // The file has the right name but is not image data, so it is reported as lacking rather than
    // making the design damaged.
    write(QStringLiteral("medaglia.png"), "no picture at all");
    // Rotto.ini cannot be read, yet it is still listed among the names.
    write(QStringLiteral("Rotto.ini"), "[txtNome]\nPunti=tanti\n");
    // Outside the folder, beside it: a name must not reach it.
    QFile outside(program.filePath(QStringLiteral("Fuori.ini")));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write("[txtNome]\nPunti=40\n");
    outside.close();

    // The built-in designs come first, then the files of the folder without ".ini". Fuori is not
    // among them.
    QCOMPARE(DesignNames(program, vertical),
             (QStringList{QStringLiteral("Standard"), QStringLiteral("Standard, testi adattati"),
                          QStringLiteral("Cantina"), QStringLiteral("Rotto")}));
    const DesignRead cantina = LoadDesign(program, vertical, QStringLiteral("Cantina"));
    QCOMPARE(int(cantina.file), int(DesignFile::Read));
    // Known by its file's name.
    QCOMPARE(cantina.design.name, QStringLiteral("Cantina"));
    // Three things are lacking, in this order: the artwork carta.png that does not exist, the
    // medal that is not an image, and the font that is not installed.
    QCOMPARE(cantina.lacking.size(), 3);
    QCOMPARE(cantina.lacking[0],
             QStringLiteral("lo sfondo \"carta.png\" manca o non è un'immagine"));
    QCOMPARE(cantina.lacking[1],
             QStringLiteral("l'immagine \"medaglia.png\" manca o non è un'immagine"));
    // Only the start of the message is compared, because the font printed instead depends on the
    // fonts of the system.
    QVERIFY2(cantina.lacking[2].startsWith(
                 QStringLiteral("il carattere \"Gelsi Script\" non c'è: si stampa in ")),
             qPrintable(cantina.lacking[2]));
    // The three lackings of a readable design come out of DesignProblems as one problem.
    QCOMPARE(DesignProblems(QStringLiteral("Cantina"), vertical, cantina).size(), 1);

    const DesignRead broken = LoadDesign(program, vertical, QStringLiteral("Rotto"));
    QCOMPARE(int(broken.file), int(DesignFile::Damaged));
    // A damaged design gives one message naming the design, its folder, the reader's error and the
    // fallback to Standard.
    QCOMPARE(DesignProblems(QStringLiteral("Rotto"), vertical, broken),
             QStringList{QStringLiteral(
                 "Il modello \"Rotto\" della cartella Modelli_Etichette_Verticali è danneggiato "
                 "(riga 2: il valore di Punti (\"tanti\") non si legge): l'etichetta si stampa "
                 "con il modello Standard.")});
    // A name with "..", an absolute path or a leading dot reads as Missing, the same as a file
    // that is not there.
    for (const QString& name :
         {QStringLiteral("../Fuori"), QStringLiteral("/tmp/x"), QStringLiteral(".nascosto")})
        QCOMPARE(int(LoadDesign(program, vertical, name).file), int(DesignFile::Missing));
}

void TestDesign::adaptedStandardShrinksTextsNoFurtherThanReadable() {
    const QString subtitle = QStringLiteral("Denominazione di Origine Controllata e Garantita");
    for (const Orientation orientation : {Orientation::Verticale, Orientation::Orizzontale}) {
        // Both designs are built for each orientation from the same long subtitle, so they differ
        // only by the adaptation.
        auto standard = LabelTemplate(StandardDesign(orientation));
        auto adapted = LabelTemplate(AdaptedStandardDesign(orientation));
        QCOMPARE(AdaptedStandardDesign(orientation).name,
                 QStringLiteral("Standard, testi adattati"));
        for (Report* report : {standard.get(), adapted.get()})
            report->FindObject<TextView>(QStringLiteral("txtSottotitolo"))->setText(subtitle);
        const TextView* cut = standard->FindObject<TextView>(QStringLiteral("txtSottotitolo"));
        const TextView* fitted = adapted->FindObject<TextView>(QStringLiteral("txtSottotitolo"));
        // The width the text may use is the view's width less TextView::InsetX on each side.
        const qreal room = fitted->geometry().width() - 2 * TextView::InsetX;
        // The standard cuts it, as it always has.
        QCOMPARE(cut->printedFontHeight(), cut->fontHeight());
        QVERIFY(cut->textWidth(subtitle) > room);
        // The adapted design prints it whole, smaller, or as small as may be read and cut.
        QVERIFY(fitted->printedFontHeight() < fitted->fontHeight());
        // The x-height never goes below 1.2 mm. The 0.999 factor absorbs rounding in the unit
        // conversion.
        QVERIFY(fitted->xHeight() >= ReportUnits::FromMm(1.2) * 0.999);
        // Either the whole subtitle fits, or shrinking stopped at the floor, just under 1.21 mm,
        // and the text is cut there.
        QVERIFY(fitted->textWidth(subtitle) <= room ||
                fitted->xHeight() < ReportUnits::FromMm(1.21));

        // A short text keeps the design's size.
        auto* name = adapted->FindObject<TextView>(QStringLiteral("txtNome"));
        // "Barolo" fits at full size, so the adapted design does not shrink it.
        name->setText(QStringLiteral("Barolo"));
        QCOMPARE(name->printedFontHeight(), name->fontHeight());

        // A magnum's volume in figures 6 mm high.
        auto* volume = adapted->FindObject<TextView>(QStringLiteral("txtRigo03"));
        // A magnum's volume, written with the estimated sign ℮ after the unit.
        volume->setText(QStringLiteral("1,5 l \u212E"));
        // The ink of the figures "15" alone must be at least 6 mm high. On failure the measured
        // height is printed.
        QVERIFY2(ReportUnits::ToMm(volume->inkBounds(QStringLiteral("15")).height()) >= 6,
                 qPrintable(QString::number(
                     ReportUnits::ToMm(volume->inkBounds(QStringLiteral("15")).height()))));
    }
}

void TestDesign::labelPrintsWhereTheDesignSays() {
    QTemporaryDir temp;
    const QDir program(temp.path());
    QVERIFY(program.mkpath(QStringLiteral("Modelli_Etichette_Verticali")));
    const QDir folder = DesignFolder(program, Orientation::Verticale);
    // The artwork is 200 by 250 px in one colour, and the medal is 100 by 100 px.
    QVERIFY(Solid(QSize(200, 250), QColor(0xF4, 0xE3, 0xC1)).save(folder.filePath("carta.png")));
    QVERIFY(Solid(QSize(100, 100), QColor(0xD4, 0xAF, 0x37)).save(folder.filePath("medaglia.png")));
    QFile file(folder.filePath(QStringLiteral("Cantina.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Hides Shape51, shpTitolo and Shape1, and empties Picture1's picture, so only the artwork,
    // the green name and the medal should mark the label.
    file.write("[Modello]\nSfondo=carta.png\nAbbondanza=3\n"
               "[Shape51]\nVisibile=0\n[shpTitolo]\nVisibile=0\n[Shape1]\nVisibile=0\n"
               "[Picture1]\nImmagine=\n"
               "[txtNome]\nX=10\nY=20\nLarghezza=75\nAltezza=15\nCarattere=DejaVu Sans\n"
               "Punti=28\nColore=#1E7B34\n"
               "[Immagine1]\nImmagine=medaglia.png\nX=70\nY=95\nLarghezza=15\nAltezza=15\n");
    file.close();
    const DesignRead read = LoadDesign(program, Orientation::Verticale, QStringLiteral("Cantina"));
    // An empty list means both pictures and DejaVu Sans were found, so the checks below see the
    // design as written.
    QVERIFY2(read.lacking.isEmpty(), qPrintable(read.lacking.join(u'\n')));

    const QImage sheet =
        Printed(read.design, {{QStringLiteral("txtNome"), QStringLiteral("Barolo")}});
    // The name in its colour inside its box, and nowhere else.
    const QRectF name = Bounds(sheet, OnSheet(QRectF(0, 0, 95, 120)), Green);
    QVERIFY2(OnSheet(QRectF(10, 20, 75, 15)).contains(name),
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(name.x())
                            .arg(name.y())
                            .arg(name.width())
                            .arg(name.height())));
    // The name's ink is more than 6 mm high.
    QVERIFY(name.height() > 6);
    // The artwork fills the label to its edge and, on a sheet, stops there.
    QVERIFY(Artwork(sheet.pixel(Px(10.3), Px(10.3))));
    QVERIFY(Artwork(sheet.pixel(Px(104.7), Px(129.7))));
    // The strips from 5 to 9.8 mm and from 105.2 to 110 mm lie just outside the label's sides, and
    // they stay without ink.
    QCOMPARE(Count(sheet, QRectF(5, 5, 4.8, 130), Ink), 0);
    QCOMPARE(Count(sheet, QRectF(105.2, 5, 4.8, 130), Ink), 0);
    // The medal over it, the hidden bands and ornament nowhere.
    QVERIFY(Medal(sheet.pixel(Px(10 + 77.5), Px(10 + 102.5))));
    // No RoyalBlue pixel remains on the label once the three boxes are hidden.
    QCOMPARE(Count(sheet, OnSheet(QRectF(0, 0, 95, 120)), RoyalBlue), 0);

    // For a print shop the artwork runs past the edge by the bleed.
    const QImage bled = Printed(read.design, {}, true);
    // At 10 − 2.7 mm, and 2.7 mm below the bottom edge at 130 mm, the artwork lies within the 3 mm
    // bleed.
    QVERIFY(Artwork(bled.pixel(Px(10 - 2.7), Px(60))));
    QVERIFY(Artwork(bled.pixel(Px(60), Px(130 + 2.7))));
    // The strip from 5 to 6.8 mm ends before 7 mm, where the 3 mm bleed begins, so it stays blank.
    QCOMPARE(Count(bled, QRectF(5, 5, 1.8, 130), Ink), 0);

    // The standard ornament over an artwork lets it show between its lines; on white paper it
    // stays as it always printed.
    QFile ornate(folder.filePath(QStringLiteral("Ornato.ini")));
    QVERIFY(ornate.open(QIODevice::WriteOnly));
    // Only the artwork is set, so every standard box, ornament included, is drawn over it.
    ornate.write("[Modello]\nSfondo=carta.png\n");
    ornate.close();
    const QImage framed =
        Printed(LoadDesign(program, Orientation::Verticale, QStringLiteral("Ornato")).design, {});
    // At the label's horizontal centre, 89.5 mm down, the artwork shows through the ornament. The
    // same point on the plain standard is white.
    QVERIFY(Artwork(framed.pixel(Px(10 + 47.5), Px(10 + 89.5))));
    const QImage plain = Printed(StandardDesign(Orientation::Verticale), {});
    QVERIFY(White(plain.pixel(Px(10 + 47.5), Px(10 + 89.5))));
}

void TestDesign::artworkFromAPdfPage() {
    QTemporaryDir temp;
    const QDir program(temp.path());
    QVERIFY(program.mkpath(QStringLiteral("Modelli_Etichette_Orizzontali")));
    const QDir folder = DesignFolder(program, Orientation::Orizzontale);
    {
        // The designer's artwork as a PDF of the label's size, its left half green.
        QPdfWriter pdf(folder.filePath(QStringLiteral("grafica.pdf")));
        // The page is 110 by 85 mm with no margins, so the painter's viewport covers the whole
        // label.
        pdf.setPageSize(QPageSize(QSizeF(110, 85), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF());
        // The painter is destroyed before the writer at the end of the block. That ends the page
        // and finishes the file before LoadDesign reads it.
        QPainter painter(&pdf);
        const QRect page = painter.viewport();
        painter.fillRect(page, Qt::white);
        painter.fillRect(QRect(0, 0, page.width() / 2, page.height()), QColor(0x1E, 0x7B, 0x34));
    }
    QFile file(folder.filePath(QStringLiteral("Pdf.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Hides imgLogo and Picture1 so that nothing covers the two points checked below.
    file.write("[Modello]\nSfondo=grafica.pdf\n[imgLogo]\nVisibile=0\n[Picture1]\nVisibile=0\n");
    file.close();
    const DesignRead read = LoadDesign(program, Orientation::Orizzontale, QStringLiteral("Pdf"));
    QVERIFY2(read.lacking.isEmpty(), qPrintable(read.lacking.join(u'\n')));
    const QImage sheet = Printed(read.design, {});
    // 20 mm falls in the green left half of the 110 mm page, and 90 mm falls in the white right
    // half.
    QVERIFY(Green(sheet.pixel(Px(10 + 20), Px(10 + 40))));
    QVERIFY(White(sheet.pixel(Px(10 + 90), Px(10 + 40))));
}

void TestDesign::pdfHoldsTheArtworkOnce() {
    // pdfimages comes from poppler-utils. Without it the test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        QSKIP("pdfimages (poppler-utils) is needed to look into the PDF");
    QTemporaryDir temp;
    const QDir program(temp.path());
    QVERIFY(program.mkpath(QStringLiteral("Modelli_Etichette_Verticali")));
    const QDir folder = DesignFolder(program, Orientation::Verticale);
    // A gradient of varied pixels, not one colour, fills the 300 by 400 px artwork.
    QImage artwork(300, 400, QImage::Format_RGB32);
    for (int y = 0; y < artwork.height(); ++y)
        for (int x = 0; x < artwork.width(); ++x)
            artwork.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    QVERIFY(artwork.save(folder.filePath(QStringLiteral("carta.png"))));
    QFile file(folder.filePath(QStringLiteral("Carta.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Modello]\nSfondo=carta.png\n[Picture1]\nImmagine=\n");
    file.close();
    const Design design =
        LoadDesign(program, Orientation::Verticale, QStringLiteral("Carta")).design;

    // Four labels of two cards on a sheet, each label built anew as a batch print builds them.
    std::vector<std::shared_ptr<const PreparedPage>> labels;
    for (int card = 0; card < 4; ++card) {
        auto label = LabelTemplate(design);
        // card % 2 gives the names 0, 1, 0, 1: four labels from two cards.
        label->FindObject<TextView>(QStringLiteral("txtNome"))->setText(QString::number(card % 2));
        label->PrepareReport();
        // After PrepareReport, the first prepared page is copied into a shared pointer, which is
        // what LabelSheets takes.
        labels.push_back(std::make_shared<const PreparedPage>(label->preparedPages().front()));
    }
    SheetFormat format;
    // A4Four places the four labels on one sheet.
    format.Kind = SheetKind::A4Four;
    const std::vector<PreparedPage> sheets = LabelSheets(labels, format, 1, QPointF());
    const QString pdf = temp.filePath(QStringLiteral("etichette.pdf"));
    QVERIFY(SavePdf(sheets, QStringLiteral("Etichette"), pdf));
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // waitForFinished waits up to its default 30 seconds. A timeout fails the test.
    QVERIFY(list.waitForFinished());
    // Header lines, then one line per image drawn; the artwork is one object, drawn four times.
    QStringList objects;
    // mid(2) skips the two header lines of the listing.
    for (const QString& line :
         QString::fromUtf8(list.readAllStandardOutput()).split(u'\n').mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        // In pdfimages' listing, column 3 is the width and columns 10 and 11 are the object number
        // and generation. Images no wider than 1000 px are left out.
        if (columns.size() > 11 && columns[3].toInt() > 1000)
            objects << columns[10] + u' ' + columns[11];
    }
    // Four drawings of one object: the artwork is embedded once and referenced four times.
    QCOMPARE(objects.size(), 4);
    QCOMPARE(QSet<QString>(objects.begin(), objects.end()).size(), 1);
}

void TestDesign::checkFindsTextsOffTheLabelNearItsEdgeOrHardToRead() {
    QTemporaryDir temp;
    const QDir program(temp.path());
    QVERIFY(program.mkpath(QStringLiteral("Modelli_Etichette_Verticali")));
    const QDir folder = DesignFolder(program, Orientation::Verticale);
    // A pale artwork over the top half of the label, white below.
    QImage artwork(950, 1200, QImage::Format_RGB32);
    artwork.fill(Qt::white);
    // The temporary QPainter ends at the semicolon, which finishes painting before the save.
    QPainter(&artwork).fillRect(0, 0, 950, 600, QColor(0xF4, 0xE3, 0xC1));
    QVERIFY(artwork.save(folder.filePath(QStringLiteral("carta.png"))));
    QFile file(folder.filePath(QStringLiteral("Prova.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Modello]\nSfondo=carta.png\n"
               // Half off the right edge.
               "[txtNome]\nX=70\nY=20\nLarghezza=40\nAltezza=9\nAllineamento=sinistra\n"
               // A line 1 mm from the left edge.
               "[txtRigo02]\nX=0\nY=90\nLarghezza=60\nAltezza=5\nAllineamento=sinistra\n"
               // Pale yellow on the pale artwork.
               "[txtRosso]\nColore=#FFF2A8\nY=40\n"
               // A motto in its place.
               "[Testo1]\nTesto=Dal 1898\nX=30\nY=30\nLarghezza=35\nAltezza=6\n");
    file.close();
    const Design design =
        LoadDesign(program, Orientation::Verticale, QStringLiteral("Prova")).design;
    auto label = LabelTemplate(design);
    const auto set = [&label](const char* view, const QString& text) {
        label->FindObject<TextView>(QLatin1String(view))->setText(text);
    };
    // Emptying the other views leaves only the three texts set next.
    for (const char* view :
         {"txtCima", "txtSottotitolo", "txtRigo01", "txtRigo03", "txtRigo04", "txtCalce"})
        set(view, QString());
    set("txtNome", QStringLiteral("Soave Classico"));
    set("txtRigo02", QStringLiteral("Prodotto in Italia"));
    set("txtRosso", QStringLiteral("Contiene solfiti"));
    QStringList placement;
    // The card is an empty TScheda. Only findings that mention "modello", those that point at the
    // design, are kept.
    for (const Finding& finding : CheckLabel(*label, TScheda{})) {
        if (finding.text.contains(u"modello"))
            placement << finding.view + QStringLiteral(": ") + finding.text;
    }
    // txtRosso at Y=40 lies on the pale upper half, so its contrast is 1.1:1. txtNome runs from 70
    // to 110 mm, past the 95 mm width. txtRigo02 starts at the left edge. The motto gives no
    // finding.
    QCOMPARE(placement,
             (QStringList{
                 QStringLiteral("txtRosso: La riga rossa \"Contiene solfiti\" si legge a fatica: "
                                "il contrasto con quello che ha sotto è 1,1:1, ne serve almeno "
                                "3:1. Cambia il colore del testo o dello sfondo nel modello."),
                 QStringLiteral("txtNome: Il nome \"Soave Classico\" esce dall'etichetta: in "
                                "stampa una parte resta fuori. Sposta il suo riquadro nel "
                                "modello."),
                 QStringLiteral("txtRigo02: La seconda riga \"Prodotto in Italia\" è a meno di 2 "
                                "mm dal bordo dell'etichetta, dove il taglio può portarlo via. "
                                "Spostalo più all'interno nel modello.")}));
}

void TestDesign::aChosenFileIsBroughtIntoTheDesignFolder() {
    QTemporaryDir temp;
    const QDir program(temp.path());
    // The folder does not exist yet; AdoptDesignFile creates it.
    const QDir folder = DesignFolder(program, Orientation::Verticale);
    const QString desktop = temp.filePath(QStringLiteral("Scrivania"));
    QVERIFY(QDir().mkpath(desktop));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(desktop + QStringLiteral("/medaglia.png"), "oro");
    // Copied in, the folder made on the way.
    QCOMPARE(AdoptDesignFile(folder, desktop + QStringLiteral("/medaglia.png")),
             QStringLiteral("medaglia.png"));
    QFile copied(folder.filePath(QStringLiteral("medaglia.png")));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("oro"));
    copied.close();
    // The same again: the copy already there.
    QCOMPARE(AdoptDesignFile(folder, desktop + QStringLiteral("/medaglia.png")),
             QStringLiteral("medaglia.png"));
    // Another file of that name leaves the first alone.
    write(desktop + QStringLiteral("/medaglia.png"), "argento");
    // Different bytes under a name already taken are copied as "medaglia (2).png", and the first
    // copy keeps "oro".
    QCOMPARE(AdoptDesignFile(folder, desktop + QStringLiteral("/medaglia.png")),
             QStringLiteral("medaglia (2).png"));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("oro"));
    // A file of the folder keeps its name; one that is not there is told.
    QCOMPARE(AdoptDesignFile(folder, folder.filePath(QStringLiteral("medaglia.png"))),
             QStringLiteral("medaglia.png"));
    QString error;
    // A source that does not exist gives an empty name and a non-empty error.
    QCOMPARE(AdoptDesignFile(folder, desktop + QStringLiteral("/manca.png"), &error), QString());
    QVERIFY(!error.isEmpty());
}

// QTEST_MAIN creates the application object that painting needs, then runs the slots in their
// declared order.
QTEST_MAIN(TestDesign)
#include "tst_design.moc"
