/*
 * Drives the editor's logo controls through real file dialogs and message boxes and checks what
 * they do, once for each label orientation. Helpers build PNG files by hand, so a header can claim
 * any size. A FileDialogSeen record keeps what each file dialog showed before a callback types a
 * name into it or cancels it. Each test gets a fresh temporary folder and a maximised Editor from
 * init. Callbacks given to ModalBoxes answer the modal windows the editor opens, and cleanup fails
 * the test if any window arrived that nothing expected. Load is the shared path: it answers the
 * load dialog, clicks the button and checks the dialog's title and filters.
 */
#include "archive/Logo.h"
#include "editor/Editor.h"
#include "support/Files.h"
#include "support/ModalBoxes.h"
#include "widgets/Picture.h"

#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Needed so the QTest data columns below can hold Orientation values.
Q_DECLARE_METATYPE(Orientation)

namespace {

// The CRC of a PNG chunk (ISO 3309), over its type and data.
quint32 Crc32(const QByteArray& bytes) {
    // Bitwise form of the chunk CRC. `0u - (crc & 1)` is all ones when the low bit is set and zero
    // otherwise, so the constant is XORed in only on those shifts.
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    // The register starts at all ones and the result is inverted, as the PNG chunk CRC requires.
    return ~crc;
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, which is the byte order PNG uses for the length
    // and the CRC.
    out << quint32(data.size());
    out.writeRawData(type.constData(), 4);
    out.writeRawData(data.constData(), int(data.size()));
    // The CRC covers the four type bytes and the data but not the length, so it is computed over
    // type + data.
    out << Crc32(type + data);
    return chunk;
}

// A PNG file, written by hand, whose header claims `width` x `height` grey pixels and whose
// data holds a few rows only: the claim, not the data, is what is checked.
QByteArray PngClaiming(quint32 width, quint32 height) {
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // Thirteen IHDR bytes: width and height, bit depth 8, colour type 0 (greyscale), then zero
    // compression, filter and interlace methods.
    out << width << height << quint8(8) << quint8(0) << quint8(0) << quint8(0) << quint8(0);
    // Each 8-bit grey row takes a filter byte plus `width` bytes, so this is two all-zero rows.
    // For 400 x 300 that is 2 × 401 = 802 bytes.
    QByteArray rows(2 * (width + 1), '\0');
    // qCompress puts a 4-byte length in front of its zlib stream; mid(4) drops it so IDAT holds
    // only the stream.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) +
           Chunk("IDAT", qCompress(rows).mid(4)) + Chunk("IEND", {});
}

QImage Square(QSize size, QColor colour) {
    // RGB32 has no alpha, so the fill gives an opaque picture of one colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Answers a file dialog as a user does: reads its title and filters, types a name, accepts.
// An empty name cancels it.
struct FileDialogSeen {
    QString title;
    // Read from the dialog's combo box, so it holds the labels exactly as they are shown.
    QStringList shown;    // the filter list as the user reads it
    // Taken from nameFilters() as the text between the last '(' and the closing ')'.
    QStringList patterns; // each filter's patterns, space-separated
    // Whatever the file name field held when the dialog opened.
    QString proposed;
    QString folder; // where it started
};

// The file names each filter admits, compared letter by letter as a platform's own file
// dialog may compare them.
QStringList Admitted(const FileDialogSeen& seen, const QStringList& names) {
    // Gives one entry per filter, in filter order: the admitted names joined by commas, or an
    // empty string if none match.
    QStringList admitted;
    for (const QString& patterns : seen.patterns) {
        QStringList matching;
        for (const QString& name : names) {
            for (const QString& pattern : patterns.split(u' ')) {
                // wildcardToRegularExpression anchors the whole name and matches case by case. So
                // FOTO.JPG counts only if the filter lists a pattern in that casing, and a bare
                // "jpg" fails "*.jpg" for lack of the dot.
                const QRegularExpression glob(
                    QRegularExpression::wildcardToRegularExpression(pattern));
                if (glob.match(name).hasMatch()) {
                    matching << name;
                    // A name matched by one pattern is listed once, even if later patterns of the
                    // same filter also match it.
                    break;
                }
            }
        }
        admitted << matching.join(u',');
    }
    return admitted;
}

// `seen` is written when the dialog appears, so it must outlive that moment. Every caller passes a
// local and clicks the button that opens the dialog right after.
std::function<void(QWidget*)> TypeIntoFileDialog(const QString& name, FileDialogSeen* seen) {
    return [name, seen](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        // QVERIFY returns from the lambda on failure, so a window that is not a QFileDialog is
        // left unanswered.
        QVERIFY(dialog);
        // The name field and type combo are found by object name, which needs Qt's own
        // widget-based file dialog rather than a native one.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        seen->title = dialog->windowTitle();
        for (const QString& filter : dialog->nameFilters())
            seen->patterns << filter.section(u'(', -1).chopped(1);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        for (int i = 0; i < types->count(); ++i)
            seen->shown << types->itemText(i);
        seen->proposed = edit->text();
        seen->folder = dialog->directory().absolutePath();
        // Everything is recorded first, so a cancelled dialog still reports its title, filters and
        // starting folder.
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        // Selecting first makes the typed name replace the proposed one instead of being added to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        // Return accepts the dialog with the typed name, as a user pressing Enter would.
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

} // namespace

class TestLogoButtons : public QObject {
    Q_OBJECT
private slots:
    // Global data: every test slot runs once per row, so each test is checked for both
    // orientations.
    void initTestCase_data();
    void init();
    void cleanup();

    void loadedPictureIsFittedAndCentred_data();
    void loadedPictureIsFittedAndCentred();
    void aFileThatCannotBeReadLeavesTheLogoAndSaysWhy_data();
    void aFileThatCannotBeReadLeavesTheLogoAndSaysWhy();
    void aCameraPhotoLoadsScaledToTheBox();
    void cancellingEitherDialogChangesNothing();
    void savingWithoutExtensionWritesAJpeg();
    void failedSaveKeepsThePictureAndSaysSo();
    void eraseLeavesTheWhitePicture();
    void loadedLogoReachesTheCardOnlyOnSave();
    void keptLogoFileIsReplacedOnlyByAnotherLogo_data();
    void keptLogoFileIsReplacedOnlyByAnotherLogo();
    void zoomShowsTheRealSizeAndClosesOnAClick();
    void buttonsSitOnTheLogoBoxWithTheirHints();
    void logoDialogsStartWhereTheLastOneChose();

private:
    // findChild searches recursively by object name. It gives null if no child has that name or if
    // the child is not a T.
    template <typename T = QWidget> T* Control(const char* name) const {
        return editor_->findChild<T*>(QLatin1String(name));
    }
    Picture* Foto() const { return Control<Picture>("imgFoto"); }
    void Click(const char* name) { QTest::mouseClick(Control(name), Qt::LeftButton); }
    QString WritePicture(const QString& name, const QImage& picture);
    void Load(const QString& path);

    // Replaced by each init. The old folder and its files are deleted when the previous
    // QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<ModalBoxes> modal_;
    // Copied from the global data in init, so tests can choose their expected values without
    // fetching it again.
    Orientation orientation_ = Orientation::Verticale;
};

void TestLogoButtons::initTestCase_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::newRow("verticali") << Orientation::Verticale;
    QTest::newRow("orizzontali") << Orientation::Orizzontale;
}

void TestLogoButtons::init() {
    QFETCH_GLOBAL(Orientation, orientation);
    orientation_ = orientation;
    // A new folder per test keeps saved cards, logo files and settings from leaking between tests.
    folder_ = std::make_unique<QTemporaryDir>();
    editor_ = std::make_unique<Editor>(orientation, QDir(folder_->path()));
    editor_->showMaximized();
    // Waiting for exposure ensures geometry and mouse clicks work against a laid-out, visible
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    // Created after the editor is shown, so only windows the test itself provokes are handled.
    modal_ = std::make_unique<ModalBoxes>();
}

void TestLogoButtons::cleanup() {
    // Any modal window that no callback answered fails the test, and its entries are listed in the
    // message.
    QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join(u',')));
    // ModalBoxes is destroyed before the editor it watched.
    modal_.reset();
    editor_.reset();
}

QString TestLogoButtons::WritePicture(const QString& name, const QImage& picture) {
    const QString path = folder_->filePath(name);
    // A null image writes nothing but still yields the path. The save is always PNG, whatever the
    // name's extension.
    if (!picture.isNull())
        picture.save(path, "PNG");
    return path;
}

void TestLogoButtons::Load(const QString& path) {
    FileDialogSeen seen;
    // The whole path is typed into the name field, so the dialog's starting folder does not matter
    // here.
    modal_->onNextModal(TypeIntoFileDialog(path, &seen));
    Click("btnCaricaFoto");
    QCOMPARE(seen.title,
             QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."));
    QCOMPARE(seen.shown,
             (QStringList{QStringLiteral("Immagine JPEG"), QStringLiteral("Immagine PNG"),
                          QStringLiteral("Immagine Bitmap")}));
    // A camera's upper-case names are listed too, whatever dialog the platform gives.
    const QStringList names{"foto.jpg", "FOTO.JPG", "Foto.Jpeg", "logo.bmp", "LOGO.BMP",
                            "foto.png", "FOTO.PNG", "jpg",       "note.txt"};
    // One entry per filter, in the order shown. "jpg" and "note.txt" appear under no filter.
    QCOMPARE(Admitted(seen, names), (QStringList{"foto.jpg,FOTO.JPG,Foto.Jpeg", "foto.png,FOTO.PNG",
                                                 "logo.bmp,LOGO.BMP"}));
}

void TestLogoButtons::loadedPictureIsFittedAndCentred_data() {
    QTest::addColumn<QSize>("size");
    // What is read: at most what the label's logo box prints at 300 dpi, 1098 x 461 pixels on
    // the vertical label (93 x 39 mm), 1276 x 201 on the horizontal one (108 x 17 mm).
    QTest::addColumn<QSize>("readVerticale");
    QTest::addColumn<QSize>("readOrizzontale");
    QTest::addColumn<QRect>("verticale");
    QTest::addColumn<QRect>("orizzontale");
    // Vertical: 1000 x 1000 is read at the 461 height limit, then shown in the 145-high box as 145
    // x 145, centred at x = (338 − 145) / 2 = 96. Horizontal: read at 201, shown 70 x 70.
    QTest::newRow("1000 x 1000 scaled down")
        << QSize(1000, 1000) << QSize(461, 461) << QSize(201, 201) << QRect(96, 0, 145, 145)
        << QRect(167, 0, 70, 70);
    // Small enough to stay unscaled and be centred. Vertical x = (338 − 100) / 2 = 119 and y =
    // (145 − 50) / 2 = 47, with halves dropped.
    QTest::newRow("100 x 50 at its own size") << QSize(100, 50) << QSize(100, 50) << QSize(100, 50)
                                              << QRect(119, 47, 100, 50) << QRect(152, 10, 100, 50);
}

void TestLogoButtons::loadedPictureIsFittedAndCentred() {
    QFETCH(QSize, size);
    QFETCH(QSize, readVerticale);
    QFETCH(QSize, readOrizzontale);
    QFETCH(QRect, verticale);
    QFETCH(QRect, orizzontale);
    // A PNG named .jpg: the picture is read for what it is.
    Load(WritePicture(QStringLiteral("logo.jpg"), Square(size, Qt::darkRed)));
    QCOMPARE(Foto()->picture().size(),
             orientation_ == Orientation::Verticale ? readVerticale : readOrizzontale);
    QCOMPARE(Foto()->pictureRect(),
             orientation_ == Orientation::Verticale ? verticale : orizzontale);
    QVERIFY(modal_->boxes().isEmpty());
}

void TestLogoButtons::aFileThatCannotBeReadLeavesTheLogoAndSaysWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // The two reasons give two sentence shapes; the test body picks the shape by whether the
    // reason starts with "non".
    const QString unreadable = QStringLiteral("non è un'immagine leggibile");
    QTest::newRow("text") << "nota.jpg" << QByteArray("non sono un'immagine") << unreadable;
    QTest::newRow("empty") << "vuota.png" << QByteArray() << unreadable;
    // The first 40 bytes keep the signature and the whole IHDR (8 + 25 = 33 bytes), so the claimed
    // size is readable but the data is cut inside the next chunk.
    QTest::newRow("a PNG cut short")
        << "tagliata.png" << PngClaiming(400, 300).left(40) + "\x78\x9c" << unreadable;
    // 289 bytes whose header claims a gigapixel: refused from the header, at once.
    const QString tooLarge = QStringLiteral("è troppo grande");
    QTest::newRow("30000 pixels on a side")
        << "enorme.png" << PngClaiming(30000, 30000) << tooLarge;
    QTest::newRow("16000 x 16000, over the allocation limit")
        << "grande.png" << PngClaiming(16000, 16000) << tooLarge;
}

void TestLogoButtons::aFileThatCannotBeReadLeavesTheLogoAndSaysWhy() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    // A 40 x 40 blue logo is loaded first, so an unchanged picture can be told apart from the
    // default white one.
    Load(WritePicture(QStringLiteral("logo.jpg"), Square({40, 40}, Qt::blue)));
    const QImage before = Foto()->picture();

    const QString path = folder_->filePath(name);
    QVERIFY(WriteBytes(path, bytes));
    Load(path);
    // The failed load must leave the earlier picture exactly as it was.
    QCOMPARE(Foto()->picture(), before);
    QVERIFY(modal_->waitForBoxes(1));
    const ModalBox& box = modal_->boxes().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    const QString expected =
        why.startsWith(u"non")
            ? QStringLiteral("Attenzione: il file \"%1\" %2.\n\r\n\rIl logo non è stato cambiato.")
            : QStringLiteral("Attenzione: l'immagine del file \"%1\" %2.\n\r\n\rIl logo non è "
                             "stato cambiato.");
    // The message names the file by its full path with native separators.
    QCOMPARE(box.text, expected.arg(QDir::toNativeSeparators(path), why));
}

// A photo straight from a camera: far more pixels than Qt decodes in one piece by default.
void TestLogoButtons::aCameraPhotoLoadsScaledToTheBox() {
    const QString path = folder_->filePath(QStringLiteral("DSC_0001.JPG"));
    {
        // Greyscale at quality 50 keeps the JPEG on disk small while its pixel count stays large.
        QImage photo(9000, 7000, QImage::Format_Grayscale8);
        photo.fill(90);
        QVERIFY(photo.save(path, "JPG", 50));
    }
    Load(path);
    QVERIFY(modal_->boxes().isEmpty());
    // 9000 x 7000 fitted into 1098 x 461 (vertical) or 1276 x 201 (horizontal), proportions kept
    // (to the pixel below).
    const QSize read = Foto()->picture().size();
    // Height sets the scale in both cases, since 7000/461 ≈ 15.2 exceeds 9000/1098 ≈ 8.2. So 9000
    // × 461 / 7000 ≈ 591.9 gives 592, and 9000 × 201 / 7000 ≈ 258.4 gives 258.
    QCOMPARE(read, orientation_ == Orientation::Verticale ? QSize(592, 461) : QSize(258, 201));
}

void TestLogoButtons::cancellingEitherDialogChangesNothing() {
    Load(WritePicture(QStringLiteral("logo.jpg"), Square({40, 30}, Qt::blue)));
    const QImage before = Foto()->picture();
    // Listed before the dialogs, so any file the cancelled save might write shows up in the
    // comparison.
    const QStringList files = QDir(folder_->path()).entryList(QDir::Files);
    FileDialogSeen seen;
    // An empty name cancels. The same `seen` is reused because only the effect on the logo and the
    // folder is checked.
    modal_->onNextModal(TypeIntoFileDialog(QString(), &seen));
    Click("btnCaricaFoto");
    QCOMPARE(Foto()->picture(), before);
    modal_->onNextModal(TypeIntoFileDialog(QString(), &seen));
    Click("btnSalvaFoto");
    QCOMPARE(Foto()->picture(), before);
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), files);
}

void TestLogoButtons::savingWithoutExtensionWritesAJpeg() {
    Load(WritePicture(QStringLiteral("logo.jpg"), Square({64, 48}, Qt::darkGreen)));
    FileDialogSeen seen;
    // No extension is typed. The checks below expect a JPEG written as Etichetta.jpg.
    modal_->onNextModal(TypeIntoFileDialog(folder_->filePath(QStringLiteral("Etichetta")), &seen));
    Click("btnSalvaFoto");
    QCOMPARE(seen.title,
             QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
    QCOMPARE(seen.shown, QStringList{QStringLiteral("File Jpeg")});
    // The save filter admits .jpg in both casings but not .jpeg.
    QCOMPARE(Admitted(seen, {"Foto.jpg", "FOTO.JPG", "foto.jpeg"}),
             QStringList{QStringLiteral("Foto.jpg,FOTO.JPG")});
    QCOMPARE(seen.proposed, QStringLiteral("Foto.jpg"));

    QImageReader written(folder_->filePath(QStringLiteral("Etichetta.jpg")));
    // The format is judged from the bytes rather than the suffix, so a PNG named .jpg would fail
    // here.
    written.setDecideFormatFromContent(true);
    QCOMPARE(written.format(), QByteArray("jpeg"));
    QCOMPARE(written.size(), QSize(64, 48));
    QCOMPARE(Foto()->picture().size(), QSize(64, 48));
    QVERIFY(modal_->boxes().isEmpty());
}

void TestLogoButtons::failedSaveKeepsThePictureAndSaysSo() {
    Load(WritePicture(QStringLiteral("logo.jpg"), Square({64, 48}, Qt::darkGreen)));
    const QImage before = Foto()->picture();
    // A kind of picture file that cannot be written.
    FileDialogSeen seen;
    // The .xyz extension has no image writer, so the save fails after the dialog is accepted.
    modal_->onNextModal(TypeIntoFileDialog(folder_->filePath(QStringLiteral("Foto.xyz")), &seen));
    Click("btnSalvaFoto");
    QVERIFY(modal_->waitForBoxes(1));
    QCOMPARE(modal_->boxes().first().icon, QMessageBox::Warning);
    QCOMPARE(
        modal_->boxes().first().text,
        QStringLiteral("Attenzione: non è stato possibile salvare l'immagine nel file indicato."));
    QCOMPARE(Foto()->picture(), before);
    // A failed save leaves no file behind.
    QVERIFY(!QFile::exists(folder_->filePath(QStringLiteral("Foto.xyz"))));
}

void TestLogoButtons::eraseLeavesTheWhitePicture() {
    // Erased without any earlier load, so the white picture is also what a fresh editor shows
    // after erasing.
    Click("btnCancFoto");
    const QImage white = Foto()->picture();
    // 338 x 145 is the vertical box itself, which is why it fills that box at (0, 0) below.
    QCOMPARE(white.size(), QSize(338, 145));
    QCOMPARE(white.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(white.pixelColor(337, 144), QColor(Qt::white));
    // In the low horizontal box it is scaled down to fit.
    QCOMPARE(Foto()->pictureRect(), orientation_ == Orientation::Verticale
                                        ? QRect(0, 0, 338, 145)
                                        : QRect(121, 0, 163, 70));
    QVERIFY(modal_->boxes().isEmpty());
}

void TestLogoButtons::loadedLogoReachesTheCardOnlyOnSave() {
    Control<QLineEdit>("txtProdotto")->setText(QStringLiteral("Barolo"));
    // The first save of the card gives one message box, and its logo file holds the default
    // picture.
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(1));
    // The file LogoPath gives for this folder, orientation and key "1"; both logo tests read and
    // write it directly.
    const QString logoFile = LogoPath(QDir(folder_->path()), orientation_, QStringLiteral("1"));
    const QSize defaultSize = QImage(logoFile).size();

    Load(WritePicture(QStringLiteral("logo.png"), Square({50, 60}, Qt::darkBlue)));
    // Loading only changes the editor's picture; the card's file keeps its earlier size until the
    // next save.
    QCOMPARE(QImage(logoFile).size(), defaultSize);
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(2));
    // 50 x 60 fits within the print limits, so it is written at its own size.
    QCOMPARE(QImage(logoFile).size(), QSize(50, 60));
}

void TestLogoButtons::keptLogoFileIsReplacedOnlyByAnotherLogo_data() {
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("warning"); // empty: none
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // PNG data is written to memory, so the kept file is a readable picture whose exact bytes can
    // be compared after saving.
    Square({30, 20}, Qt::darkGreen).save(&png, "PNG");
    // A picture is not written again at each save: JPEG loses a little each time.
    QTest::newRow("a picture") << png.data() << QString();
    // What the editor cannot read may be a logo another program reads: it stays.
    QTest::newRow("not a picture")
        << QByteArray("non sono un'immagine")
        << QStringLiteral("Attenzione: il logo di questa scheda, il file %1, non è un'immagine "
                          "leggibile.\n\r\n\rAl suo posto è mostrata l'immagine bianca. Salvando "
                          "la scheda il file non viene sostituito, finché non si carica un altro "
                          "logo.");
}

void TestLogoButtons::keptLogoFileIsReplacedOnlyByAnotherLogo() {
    QFETCH(QByteArray, kept);
    QFETCH(QString, warning);
    Control<QLineEdit>("txtProdotto")->setText(QStringLiteral("Barolo"));
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(1));
    const QString logoFile = LogoPath(QDir(folder_->path()), orientation_, QStringLiteral("1"));
    // The card's logo file is overwritten by hand behind the editor's back.
    QVERIFY(WriteBytes(logoFile, kept));

    Click("cmdNuovo");
    // A new card, then the first card again, so the editor reads the replaced logo file.
    Click("cmdPrimo");
    QCOMPARE(Control<QLineEdit>("txtProdotto")->text(), QStringLiteral("Barolo"));
    // Counts every box so far, so each waitForBoxes waits for exactly one more.
    int boxes = 1;
    if (!warning.isEmpty()) {
        QVERIFY(modal_->waitForBoxes(++boxes));
        QCOMPARE(modal_->boxes().last().icon, QMessageBox::Warning);
        const QString shown =
            QDir::toNativeSeparators(QDir(folder_->path()).relativeFilePath(logoFile));
        QCOMPARE(modal_->boxes().last().text, warning.arg(shown));
    }
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(++boxes));
    QCOMPARE(modal_->boxes().last().icon, QMessageBox::Information);
    // Saving the card leaves the kept file's bytes untouched, whether or not they form a picture.
    QCOMPARE(FileBytes(logoFile), kept);

    // Only loading another logo lets the next save replace the kept file.
    Load(WritePicture(QStringLiteral("nuovo.png"), Square({50, 60}, Qt::darkBlue)));
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(++boxes));
    QCOMPARE(QImage(logoFile).size(), QSize(50, 60));
}

void TestLogoButtons::zoomShowsTheRealSizeAndClosesOnAClick() {
    Load(WritePicture(QStringLiteral("logo.jpg"), Square({100, 50}, Qt::darkRed)));
    QString caption;
    QRect shown;
    QSize area;
    bool maximised = false;
    // Runs while the zoom window is open. The picture's placement is recorded, then a click on it
    // must close the window.
    modal_->onNextModal([&](QWidget* window) {
        caption = window->windowTitle();
        maximised = window->isMaximized();
        auto* foto = window->findChild<Picture*>(QStringLiteral("imgFoto"));
        QVERIFY(foto);
        area = foto->size();
        shown = foto->pictureRect();
        QCOMPARE(window->objectName(), QStringLiteral("frmZoom"));
        QTest::mouseClick(foto, Qt::LeftButton);
    });
    Click("btnZoomFoto");
    QCOMPARE(caption, QStringLiteral(" Fai clic per chiudere questa finestra"));
    QVERIFY(maximised);
    // The zoom picture area expected here is 1220 x 934 pixels.
    QCOMPARE(area, QSize(1280 - 60, 1024 - 90));
    QCOMPARE(shown.size(), QSize(100, 50));
    // The 100 x 50 logo is shown at its own size, centred in that area.
    QCOMPARE(shown.center(), QRect(QPoint(0, 0), area).center());

    // A logo larger than the screen, stored with a card by another program, is read as the
    // label prints it at 300 dpi (as Carica logo reads it) and shown whole at that size.
    Control<QLineEdit>("txtProdotto")->setText(QStringLiteral("Barolo"));
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(1));
    QVERIFY(Square({2000, 1000}, Qt::darkRed)
                .save(LogoPath(QDir(folder_->path()), orientation_, QStringLiteral("1")), "JPG"));
    Click("cmdNuovo");
    Click("cmdPrimo");
    // 2000 x 1000 read at the print limits: vertical min(1098/2000, 461/1000) = 0.461 gives 922 x
    // 461, horizontal 201/1000 gives 402 x 201.
    const QSize printed =
        orientation_ == Orientation::Verticale ? QSize(922, 461) : QSize(402, 201);
    QCOMPARE(Foto()->picture().size(), printed);
    modal_->onNextModal([&](QWidget* window) {
        auto* foto = window->findChild<Picture*>(QStringLiteral("imgFoto"));
        shown = foto->pictureRect();
        // The click at (3, 3) lands outside the centred picture, so a click anywhere in the area
        // closes the window.
        QTest::mouseClick(foto, Qt::LeftButton, {}, QPoint(3, 3));
    });
    Click("btnZoomFoto");
    QCOMPARE(shown.size(), printed);
    // No modal window left open shows the click closed the zoom window.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestLogoButtons::buttonsSitOnTheLogoBoxWithTheirHints() {
    // Only the top edge changes with orientation; each button's x position and size are the same
    // in both layouts.
    const int y = orientation_ == Orientation::Verticale ? 267 : 263;
    const struct {
        const char* name;
        QRect place;
        const char* hint;
    } buttons[] = {
        {"btnCaricaFoto", QRect(150, y, 157, 40), "Carica un'immagine."},
        {"btnSalvaFoto", QRect(316, y, 42, 40), "Salva l'immagine su disco."},
        {"btnCancFoto", QRect(370, y, 42, 40), "Cancella l'immagine."},
        {"btnZoomFoto", QRect(422, y, 42, 40), "Visualizza l'immagine nelle sue dimensioni reali."},
    };
    auto* panInfo = Control<QLabel>("panInfo");
    for (const auto& button : buttons) {
        Picture* picture = Control<Picture>(button.name);
        QVERIFY(picture);
        QCOMPARE(picture->geometry(), button.place);
        // Each button is a Picture widget, not a push button, and shows a pointing hand.
        QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(picture, QPoint(5, 5));
        // QTRY_COMPARE polls, because the hint appears only after the hover event reaches the
        // editor.
        QTRY_COMPARE(panInfo->text(), QString::fromUtf8(button.hint));
    }
}

void TestLogoButtons::logoDialogsStartWhereTheLastOneChose() {
    const QString photos = folder_->filePath(QStringLiteral("Foto cantina"));
    // A folder name with a space checks that a remembered folder keeps spaces intact.
    QVERIFY(QDir().mkpath(photos));
    FileDialogSeen first;
    modal_->onNextModal(TypeIntoFileDialog(
        WritePicture(QStringLiteral("Foto cantina/logo.png"), Square({40, 30}, Qt::blue)), &first));
    Click("btnCaricaFoto");
    // Nothing kept yet: the user's home folder.
    QCOMPARE(first.folder, QDir::homePath());

    // Loading and saving the logo both start where the last logo dialog chose.
    FileDialogSeen save;
    const QString saved = folder_->filePath(QStringLiteral("Esportati/logo.jpg"));
    QVERIFY(QDir().mkpath(QFileInfo(saved).absolutePath()));
    modal_->onNextModal(TypeIntoFileDialog(saved, &save));
    Click("btnSalvaFoto");
    // The save dialog starts in the folder of the last file loaded.
    QCOMPARE(save.folder, photos);
    FileDialogSeen again;
    modal_->onNextModal(TypeIntoFileDialog(QString(), &again));
    Click("btnCaricaFoto");
    // The folder chosen in the save dialog is then where the next load dialog starts.
    QCOMPARE(again.folder, QFileInfo(saved).absolutePath());
    // Kept in the program folder's settings, for the next time the program starts too.
    QCOMPARE(FileBytes(QDir(folder_->path()).filePath(QStringLiteral("Brindora.ini"))),
             QStringLiteral("[Cartelle]\nLogo=%1\n").arg(QFileInfo(saved).absolutePath()).toUtf8());
}

// Creates the application and runs every private slot, each once per global data row.
QTEST_MAIN(TestLogoButtons)
#include "tst_logo_buttons.moc"
