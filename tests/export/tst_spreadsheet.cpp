// The spreadsheet file of an export, byte by byte: archives written here by hand go through the
// export grid into the file, which is compared with the file written out by hand below. Then the
// failures, and a spreadsheet application reading the file back.

#include "HandFiles.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "export/ExportGrid.h"
#include "export/Spreadsheet.h"
#include "support/FailingDevice.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <array>
#include <csignal>
#include <sys/resource.h>

namespace {

// Rows given directly as texts, as the screen's grid gives them after an edit.
class TextRows : public ExportRows {
public:
    // Holds the rows as given; Text expects a row below RowCount and a column from 0 to 13, the
    // fourteen texts of one row.
    explicit TextRows(QList<std::array<QString, 14>> rows)
        : rows_(std::move(rows)) {}
    int RowCount() const override { return int(rows_.size()); }
    QString Text(int row, int column) const override { return rows_[row][column]; }

private:
    QList<std::array<QString, 14>> rows_;
};

// A file that cannot be opened reads as the marker "(unreadable)" rather than as empty bytes, so a
// comparison with an expected file fails visibly, and the Calc test can check for this marker.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// QVERIFY and QCOMPARE here record the failure and return only from this helper; the calling test
// carries on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The cells of a CSV text: comma separated, fields with commas or quotes in double quotes.
QList<QStringList> ParseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote, and the second is skipped by
            // advancing i: the text "a""b" in quotes gives the cell a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                cell += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                cell += c;
        } else if (c == u'"') {
            // The opening quote itself is not kept; a quote met in an unquoted cell also switches
            // to quoted mode.
            quoted = true;
        } else if (c == u',') {
            // std::exchange moves the finished cell into the row and leaves cell empty for the
            // next field.
            row << std::exchange(cell, {});
        } else if (c == u'\n') {
            row << std::exchange(cell, {});
            // A newline closes both the last cell and the row, so "x,\n" gives one row of two
            // cells, "x" and an empty one.
            rows << std::exchange(row, {});
        } else if (c != u'\r') {
            // Carriage returns are dropped everywhere outside quotes, so CRLF line ends give the
            // same cells as LF.
            cell += c;
        }
    }
    // A last line without a newline is still added; a text ending in a newline adds no extra empty
    // row.
    if (!cell.isEmpty() || !row.isEmpty())
        rows << (row << cell);
    return rows;
}

} // namespace

// Declared as metatypes so QTest::addColumn and QFETCH can carry orientations and cards in the
// data tables.
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(CardBytes)

class TestSpreadsheet : public QObject {
    Q_OBJECT
private slots:
    // Called by Qt Test before each test function and each data row.
    void init();

    void archiveToFileByteForByte_data();
    void archiveToFileByteForByte();
    void cellTexts_data();
    void cellTexts();
    void unchangedAndRetypedTextsGiveTheSameBytes();
    void failedWriteIsAFileError_data();
    void failedWriteIsAFileError();
    void failedExportLeavesThePreviousFileWhole();
    void exportReplacesThePreviousFile();
    void calcReadsEveryTextAsTyped();

private:
    void WriteArchive(Orientation orientation, const QList<CardBytes>& cards,
                      const QByteArray& tail = {});
    void Export(Orientation orientation);

    std::unique_ptr<QTemporaryDir> temp_;
    QDir folder_;
};

// Replacing temp_ destroys the previous QTemporaryDir, which removes its folder, so every test
// starts in a new, empty folder and the file counts below see only its own files.
void TestSpreadsheet::init() {
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    folder_ = QDir(temp_->path());
}

void TestSpreadsheet::WriteArchive(Orientation orientation, const QList<CardBytes>& cards,
                                   const QByteArray& tail) {
    // The archive is the concatenation of one Record per card, in order, with tail appended after
    // them; no cards and no tail give an empty archive file.
    QByteArray bytes;
    for (const CardBytes& card : cards)
        bytes += Record(card);
    WriteFile(folder_.filePath(Info(orientation).ArchiveFile), bytes + tail);
}

// Reads the archive into a grid and writes the grid's file, as the export screen does.
void TestSpreadsheet::Export(Orientation orientation) {
    // The archive is opened and loaded into the grid before the file is written, so the file holds
    // the grid's texts, not the archive read directly.
    ExportGrid grid;
    Archive archive = OpenArchive(folder_, orientation);
    grid.LoadArchive(archive);
    WriteSpreadsheet(folder_, orientation, grid);
}

void TestSpreadsheet::archiveToFileByteForByte_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("worksheet");
    QTest::addColumn<QList<CardBytes>>("cards");
    QTest::addColumn<QList<QByteArray>>("rows");

    // The default card still gives a data row, EmptyRow, unlike the empty archive below, which
    // gives none.
    const QList<CardBytes> twoCards = {FullCard(), CardBytes()};
    QTest::newRow("verticali") << Orientation::Verticale << "Etichette_Verticali.xls"
                               << QByteArray("Etichette Verticali") << twoCards
                               << QList<QByteArray>{FullRow, EmptyRow};
    QTest::newRow("orizzontali") << Orientation::Orizzontale << "Etichette_Orizzontali.xls"
                                 << QByteArray("Etichette Orizzontali") << twoCards
                                 << QList<QByteArray>{FullRow, EmptyRow};
    // No card, no data row: an empty archive is not exported as rows of empty cells.
    QTest::newRow("empty archive")
        << Orientation::Verticale << "Etichette_Verticali.xls" << QByteArray("Etichette Verticali")
        << QList<CardBytes>() << QList<QByteArray>();
}

void TestSpreadsheet::archiveToFileByteForByte() {
    QFETCH(Orientation, orientation);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, worksheet);
    QFETCH(QList<CardBytes>, cards);
    QFETCH(QList<QByteArray>, rows);

    WriteArchive(orientation, cards);
    Export(orientation);
    // SpreadsheetPath must name the same file the export writes, as an absolute path inside the
    // folder.
    QCOMPARE(SpreadsheetPath(folder_, orientation), folder_.absoluteFilePath(fileName));
    QCOMPARE(ReadFile(folder_.filePath(fileName)), ExpectedFile(worksheet, rows));
    // Only the archive and the export file: nothing left over beside them.
    QCOMPARE(folder_.entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestSpreadsheet::cellTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cell");
    // Blanks at both ends are trimmed, tabs included, while the double blank inside stays.
    QTest::newRow("blanks inside kept") << " a  b\t" << QByteArray("a  b");
    // Characters up to 0x1F and blanks are trimmed at the ends, but 0x7F is kept, along with the
    // blank before it.
    QTest::newRow("control characters around") << "\x01\x1f x \x7f" << QByteArray("x \x7f");
    QTest::newRow("accented letters") << "\u00e8 \u00e0 \u00c8" << QByteArray("\xe8 \xe0 \xc8");
    // Characters of the 0x80 to 0x9F range of windows-1252 become one byte each, like the accented
    // letters above.
    QTest::newRow("windows-1252 only")
        << "\u20ac \u201c\u201d \u0153" << QByteArray("\x80 \x93\x94 \x9c");
    // Each character outside the code page becomes one question mark, including the emoji, which
    // is two UTF-16 units but gives a single "?".
    QTest::newRow("outside the code page") << "\u0141\u00f3d\u017a \U0001F377"
                                           << QByteArray("?\xf3"
                                                         "d? ?");
    // The ampersand of an existing reference is escaped again, so the cell shows the five
    // characters as typed.
    QTest::newRow("a reference stays a text") << "a&amp;b" << QByteArray("a&amp;amp;b");
    // Angle brackets and ampersands are escaped; double quotes are not.
    QTest::newRow("markup") << "<b>x</b> & \"y\"" << QByteArray("&lt;b&gt;x&lt;/b&gt; &amp; \"y\"");
    QTest::newRow("only blanks") << " \t " << QByteArray();
}

void TestSpreadsheet::cellTexts() {
    QFETCH(QString, text);
    QFETCH(QByteArray, cell);
    // Only the last of the fourteen texts is set, so the expected row is thirteen empty cells and
    // then the tested cell, checked against the end of the written bytes.
    std::array<QString, 14> texts;
    texts[13] = text;
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    // The overload writing to any device takes the path to report in errors and the worksheet
    // name.
    WriteSpreadsheet(buffer, QStringLiteral("buffer"), QStringLiteral("Foglio"), TextRows({texts}));
    const QByteArray expected = Row(QList<QByteArray>(13) << cell) + "</table></body></html>";
    // On failure the message shows the tail that was actually written.
    QVERIFY2(buffer.data().endsWith(expected), buffer.data().right(expected.size()).constData());
}

void TestSpreadsheet::unchangedAndRetypedTextsGiveTheSameBytes() {
    // Texts read from the archive go to the file as the archive holds them; the same texts typed
    // into the grid go through the conversion. Every byte of the code page must come out alike.
    const auto run = [](int first, int last) {
        // Each run is framed by "a" and "z", so its first and last bytes sit inside the text and
        // are not trimmed: run(0x01, 0x7F) has 129 bytes, 127 of them the tested range.
        QByteArray bytes = "a";
        for (int byte = first; byte <= last; ++byte)
            bytes += char(byte);
        return bytes + "z";
    };
    CardBytes card;
    card[Note] = run(0x01, 0x7F);
    card[Cima] = run(0x80, 0xC0);
    card[Rigo02] = run(0xC1, 0xFF);
    WriteArchive(Orientation::Verticale, {card});
    ExportGrid grid;
    Archive archive = OpenArchive(folder_, Orientation::Verticale);
    grid.LoadArchive(archive);
    const QString path = SpreadsheetPath(folder_, Orientation::Verticale);
    WriteSpreadsheet(folder_, Orientation::Verticale, grid);
    const QByteArray unchanged = ReadFile(path);

    // Setting each cell to the value the grid shows sends its text through the edit path, as if it
    // had been typed again.
    for (const int column : {5, 10, 14}) {
        const QModelIndex cell = grid.index(0, column);
        QVERIFY(grid.setData(cell, grid.data(cell)));
    }
    WriteSpreadsheet(folder_, Orientation::Verticale, grid);
    // The second export, over the same path, must give the same bytes as the first.
    QCOMPARE(ReadFile(path), unchanged);
}

void TestSpreadsheet::failedWriteIsAFileError_data() {
    QTest::addColumn<qint64>("budget");
    // The budget sets where the write fails, from the first byte, to inside the head, to inside
    // the rows.
    QTest::newRow("at the first byte") << qint64(0);
    QTest::newRow("inside the head") << qint64(500);
    QTest::newRow("inside the rows") << qint64(200000);
}

void TestSpreadsheet::failedWriteIsAFileError() {
    QFETCH(qint64, budget);
    std::array<QString, 14> row;
    row.fill(QStringLiteral("testo di prova"));
    FailingDevice device(budget);
    QVERIFY(device.open(QIODevice::WriteOnly));
    try {
        WriteSpreadsheet(device, QStringLiteral("/cartella/file.xls"), QStringLiteral("Foglio"),
                         TextRows(QList<std::array<QString, 14>>(1000, row)));
        // A failed write that returns normally, without an exception, fails the test.
        QFAIL("the failed write was not reported");
    } catch (const FileError& error) {
        // The error carries the path given to WriteSpreadsheet, not anything taken from the
        // device.
        QCOMPARE(error.Path(), QStringLiteral("/cartella/file.xls"));
        QCOMPARE(error.Reason(), QStringLiteral("No space left on device"));
    }
}

void TestSpreadsheet::failedExportLeavesThePreviousFileWhole() {
    // A disk that fills up in the middle of the export: the file-size limit of this process
    // makes every write beyond it fail, whoever runs the test.
    const QString path = SpreadsheetPath(folder_, Orientation::Verticale);
    const QByteArray previous = "the previous export, whole";
    WriteFile(path, previous);
    std::array<QString, 14> row;
    row.fill(QStringLiteral("testo di prova"));
    const TextRows rows(QList<std::array<QString, 14>>(2000, row));

    rlimit saved{};
    // The current limit is saved so it can be restored once the export is done.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored because its default action ends the process; ignored, a write past the
    // limit fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The limit is 100000 bytes; 2000 rows of fourteen 14-character texts already hold 392000
    // bytes of text alone, so the export runs past it.
    small.rlim_cur = 100000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        WriteSpreadsheet(folder_, Orientation::Verticale, rows);
    } catch (const FileError& error) {
        failed = true;
        QCOMPARE(error.Path(), path);
    }
    // Limit and handler are restored before the result checks, so later reads and tests run
    // without the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(failed, "the failed export was not reported");
    // The earlier file must be intact, which rules out writing over it in place.
    QCOMPARE(ReadFile(path), previous);
    // The only file left is the earlier export: no partial file remains beside it.
    QCOMPARE(folder_.entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(path).fileName()});
}

void TestSpreadsheet::exportReplacesThePreviousFile() {
    // A longer file before: the export takes its place and never appends to it.
    const QString path = SpreadsheetPath(folder_, Orientation::Orizzontale);
    // The old file is far longer than the export, so any of its bytes left after the new content
    // would show up in the comparison.
    WriteFile(path, QByteArray(100000, 'x'));
    WriteArchive(Orientation::Orizzontale, {CardBytes()});
    Export(Orientation::Orizzontale);
    const QByteArray once = ReadFile(path);
    QCOMPARE(once, ExpectedFile("Etichette Orizzontali", {EmptyRow}));
    // A second export over its own output must give the same bytes, not a longer file.
    Export(Orientation::Orizzontale);
    QCOMPARE(ReadFile(path), once);
}

void TestSpreadsheet::calcReadsEveryTextAsTyped() {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without soffice on the PATH the test is skipped, not failed.
    if (soffice.isEmpty())
        QSKIP("LibreOffice Calc (package libreoffice-calc-nogui) is not installed");

    CardBytes card;
    // The archive holds the code page byte 0xE8, which must read back as the letter U+00E8.
    card[Prodotto] = "Caff\xe8 Sport";
    card[Lotto] = "007";
    card[Prezzo] = "12,50";
    card[Cima] = "1E5";
    card[Nome] = "a&amp;b";
    card[Rosso] = "0,00";
    card[Note] = "<Riserva> & co.";
    WriteArchive(Orientation::Verticale, {card});
    Export(Orientation::Verticale);

    // A profile of its own in the temporary folder, so no real home is touched; an Italian
    // locale, the one that turns "12,50" into a number when the cell is not kept as text.
    const auto convert = [&](const QString& format, const QString& outFolder) {
        QProcess calc;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME points to the temporary folder, and the profile URL below also lies inside it.
        environment.insert(QStringLiteral("HOME"), folder_.absolutePath());
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
        calc.setProcessEnvironment(environment);
        calc.setProcessChannelMode(QProcess::MergedChannels);
        const QString profile =
            QUrl::fromLocalFile(folder_.absoluteFilePath(QStringLiteral("profile"))).toString();
        calc.start(soffice, {QStringLiteral("-env:UserInstallation=") + profile,
                             QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                             QStringLiteral("--outdir"), outFolder,
                             SpreadsheetPath(folder_, Orientation::Verticale)});
        // The wait is 240000 ms, four minutes; on timeout a message replaces the output.
        if (!calc.waitForFinished(240000))
            return QByteArray("LibreOffice did not finish in time");
        // Standard output and error are merged, so this text explains a failed conversion.
        return calc.readAll();
    };
    // The converted file keeps the export's base name and goes to the "csv" subfolder.
    const QByteArray said = convert(QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                    folder_.absoluteFilePath(QStringLiteral("csv")));
    const QByteArray csv =
        ReadFile(folder_.filePath(QStringLiteral("csv/Etichette_Verticali.csv")));
    // The marker from ReadFile means no CSV was produced; the message shows what LibreOffice
    // printed.
    QVERIFY2(csv != "(unreadable)", said.constData());
    // To look at the worksheet as the spreadsheet shows it.
    const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
    // Only when BRINDORA_SCREENSHOTS is set, a PDF of the worksheet is written into that folder.
    if (!shots.isEmpty())
        convert(QStringLiteral("pdf"), shots);

    const QList<QStringList> cells = ParseCsv(QString::fromUtf8(csv));
    // One heading row and one data row for the single card.
    QCOMPARE(cells.size(), 2);
    QCOMPARE(cells[0].value(0), QStringLiteral("Prodotto"));
    QCOMPARE(cells[0].value(13), QStringLiteral("Note"));
    // Fourteen cells in column order; the empty ones are the fields the card left unset.
    const QStringList typed = {QStringLiteral("Caff\u00e8 Sport"),
                               QString(),
                               QStringLiteral("007"),
                               QStringLiteral("12,50"),
                               QStringLiteral("1E5"),
                               QStringLiteral("a&amp;b"),
                               QStringLiteral("0,00"),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QStringLiteral("<Riserva> & co.")};
    // Every text must come back exactly as written: "007" not as 7, "12,50" not as 12.5 under the
    // Italian locale, "1E5" not as 100000.
    QCOMPARE(cells[1], typed);
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "tst_spreadsheet.moc"
