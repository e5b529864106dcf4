#include "archive/Logo.h"
#include "support/DiskFull.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The vertical label's logo box at 300 dpi.
const QSize LogoBox(1098, 461);

QImage Filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool Near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
           qAbs(a.blue() - b.blue()) < 12;
}

} // namespace

class TestLogo : public QObject {
    Q_OBJECT
private slots:
    void init();

    void pathIsNamedAfterThePosition_data();
    void pathIsNamedAfterThePosition();
    void savedLogoIsAJpegAtThePicturesOwnSize();
    void transparentPartsAreStoredWhite();
    void saveFailsCleanlyWhenTheFolderCannotBeMade();
    void saveOnAFullDiskKeepsTheOldLogo();
    void loadSaysWhyThereIsNoPicture_data();
    void loadSaysWhyThereIsNoPicture();
    void loadReadsAnyPictureFormat();
    void largeKeptLogoComesScaledToTheBox();

private:
    std::unique_ptr<QTemporaryDir> temp_;
    QDir folder_;
};

void TestLogo::init() {
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    folder_ = QDir(temp_->path());
}

void TestLogo::pathIsNamedAfterThePosition_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("path");
    QTest::newRow("10, no leading zeros") << int(Orientation::Verticale) << QStringLiteral("10")
                                          << QStringLiteral("Logo_Etichette_Verticali/Logo_10.jpg");
    QTest::newRow("blanks trimmed") << int(Orientation::Orizzontale) << QStringLiteral(" 7 \t")
                                    << QStringLiteral("Logo_Etichette_Orizzontali/Logo_7.jpg");
}

void TestLogo::pathIsNamedAfterThePosition() {
    QFETCH(int, orientation);
    QFETCH(QString, position);
    QFETCH(QString, path);
    QCOMPARE(LogoPath(folder_, Orientation(orientation), position), folder_.filePath(path));
}

void TestLogo::savedLogoIsAJpegAtThePicturesOwnSize() {
    // The program folder does not exist yet: the logo folder is made with its parents.
    const QDir nested(folder_.filePath(QStringLiteral("a/b")));
    QVERIFY(SaveLogo(nested, Orientation::Verticale, QStringLiteral("10"),
                     Filled({123, 45}, QColor(200, 30, 40))));
    const QString file = nested.filePath(QStringLiteral("Logo_Etichette_Verticali/Logo_10.jpg"));
    QVERIFY(QFile::exists(file));

    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage stored = reader.read();
    QCOMPARE(stored.size(), QSize(123, 45));
    QVERIFY(Near(stored.pixelColor(60, 20), QColor(200, 30, 40)));

    // Saving again replaces the file.
    QVERIFY(
        SaveLogo(nested, Orientation::Verticale, QStringLiteral("10"), Filled({8, 9}, Qt::blue)));
    QCOMPARE(QImage(file).size(), QSize(8, 9));
}

void TestLogo::transparentPartsAreStoredWhite() {
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QVERIFY(SaveLogo(folder_, Orientation::Orizzontale, QStringLiteral("1"), picture));
    const QImage stored(LogoPath(folder_, Orientation::Orizzontale, QStringLiteral("1")));
    QVERIFY(Near(stored.pixelColor(10, 10), Qt::white));
}

void TestLogo::saveFailsCleanlyWhenTheFolderCannotBeMade() {
    QFile blocker(folder_.filePath(QStringLiteral("Logo_Etichette_Verticali")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(
        !SaveLogo(folder_, Orientation::Verticale, QStringLiteral("1"), Filled({4, 4}, Qt::red)));
    QVERIFY(!SaveLogo(folder_, Orientation::Orizzontale, QStringLiteral("1"), QImage()));
}

// A small picture waits in the file's buffer and meets the full disk only at the last flush;
// the old logo must stay whole, not be replaced by an empty file.
void TestLogo::saveOnAFullDiskKeepsTheOldLogo() {
    QVERIFY(
        SaveLogo(folder_, Orientation::Verticale, QStringLiteral("1"), Filled({8, 8}, Qt::red)));
    const QString path = LogoPath(folder_, Orientation::Verticale, QStringLiteral("1"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray bytes = old.readAll();
    old.close();
    {
        DiskFull full;
        QVERIFY(!SaveLogo(folder_, Orientation::Verticale, QStringLiteral("1"),
                          Filled({8, 8}, Qt::blue)));
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), bytes);
    QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Logo_1.jpg")});
}

void TestLogo::loadSaysWhyThereIsNoPicture_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<PictureProblem>("problem");
    QTest::newRow("missing file") << QByteArray() << PictureProblem::Missing;
    QTest::newRow("not a picture")
        << QByteArray("questo non \xe8 un'immagine") << PictureProblem::Unreadable;
    QTest::newRow("truncated JPEG")
        << QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10) << PictureProblem::Unreadable;
}

void TestLogo::loadSaysWhyThereIsNoPicture() {
    QFETCH(QByteArray, content);
    QFETCH(PictureProblem, problem);
    if (!content.isEmpty()) {
        QVERIFY(folder_.mkpath(QStringLiteral("Logo_Etichette_Verticali")));
        QFile file(LogoPath(folder_, Orientation::Verticale, QStringLiteral("2")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const PictureRead read =
        ReadLogo(folder_, Orientation::Verticale, QStringLiteral("2"), LogoBox);
    QVERIFY(read.picture.isNull());
    QCOMPARE(read.problem, problem);
    QVERIFY(QFileInfo(folder_.filePath(QStringLiteral("Logo_Etichette_Verticali"))).isDir());
}

void TestLogo::loadReadsAnyPictureFormat() {
    // A PNG under the logo's .jpg name still reads as the picture it is.
    QVERIFY(folder_.mkpath(QStringLiteral("Logo_Etichette_Orizzontali")));
    const QImage png = Filled({30, 20}, QColor(10, 120, 10));
    QVERIFY(png.save(LogoPath(folder_, Orientation::Orizzontale, QStringLiteral("4")), "PNG"));
    const QImage loaded =
        ReadLogo(folder_, Orientation::Orizzontale, QStringLiteral("4"), LogoBox).picture;
    QCOMPARE(loaded.size(), QSize(30, 20));
    QCOMPARE(loaded.pixelColor(5, 5), QColor(10, 120, 10));
}

// A camera's photo kept as a logo (9000 x 7000: more than Qt decodes whole) comes scaled down
// to the box, its proportions kept, rather than not at all.
void TestLogo::largeKeptLogoComesScaledToTheBox() {
    QVERIFY(folder_.mkpath(QStringLiteral("Logo_Etichette_Verticali")));
    QImage photo(9000, 7000, QImage::Format_RGB32);
    photo.fill(QColor(120, 20, 40));
    QVERIFY(photo.save(LogoPath(folder_, Orientation::Verticale, QStringLiteral("3")), "JPEG"));
    const PictureRead read =
        ReadLogo(folder_, Orientation::Verticale, QStringLiteral("3"), LogoBox);
    QCOMPARE(read.problem, PictureProblem::None);
    QCOMPARE(read.picture.size(), QSize(592, 461)); // 9000 x 461 / 7000, whole pixels
}

QTEST_GUILESS_MAIN(TestLogo)
#include "tst_logo.moc"
