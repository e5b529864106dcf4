// The list of withdrawn cards beside each archive: read as a text editor may leave it, a line
// that is no position refused with its number, written whole only under the archive's lock, and
// marks past the last card dropped before an append. And what walks an archive for the user
// without a screen leaves withdrawn cards out: the export grid, the archive check and the index
// of the e-label pages (whose pages stay). Files are compared with text written here.

#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/Withdrawn.h"
#include "backlabel/BackLabel.h"
#include "export/ExportGrid.h"
#include "export/HandFiles.h"
#include "labelcheck/ArchiveCheck.h"
#include "labelcheck/ELabelSite.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <atomic>
#include <thread>

Q_DECLARE_METATYPE(Orientation)

namespace {

const QByteArray Header = "# Schede ritirate dell'archivio Etichette_Verticali.pro, una posizione "
                          "per riga: si ripristinano da Trova schede, con \"Mostra schede "
                          "ritirate\".\n";

QByteArray Cards(const QList<QByteArray>& products) {
    QByteArray archive;
    for (const QByteArray& product : products) {
        CardBytes card;
        card[Prodotto] = product;
        card[Nome] = product;
        archive += Record(card);
    }
    return archive;
}

const QList<QByteArray> Four = {"Amarone", "Barbera", "Chianti", "Dolcetto"};

} // namespace

class TestWithdrawn : public QObject {
    Q_OBJECT
private slots:
    void init();

    void theListIsReadAsATextEditorMayLeaveIt_data();
    void theListIsReadAsATextEditorMayLeaveIt();
    void aLineThatIsNoPositionIsRefusedWithItsNumber_data();
    void aLineThatIsNoPositionIsRefusedWithItsNumber();
    void withdrawingAndRestoringWriteTheWholeList_data();
    void withdrawingAndRestoringWriteTheWholeList();
    void aListThatCannotBeReadIsNeverWrittenOver();
    void theListIsWrittenOnlyUnderTheArchiveLock();
    void marksPastTheLastCardGoBeforeAnAppend();
    void theExportLeavesThemOut();
    void theArchiveCheckLeavesThemOut();
    void theELabelIndexLeavesThemOutButTheirPagesStay();

private:
    QString ListPath() const {
        return dir_.filePath(QStringLiteral("Etichette_Verticali_Ritirate.txt"));
    }
    QString ArchivePath() const { return dir_.filePath(QStringLiteral("Etichette_Verticali.pro")); }

    std::unique_ptr<QTemporaryDir> temp_;
    QDir dir_;
};

void TestWithdrawn::init() {
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    dir_ = QDir(temp_->path());
    QVERIFY(WriteBytes(ArchivePath(), Cards(Four)));
}

void TestWithdrawn::theListIsReadAsATextEditorMayLeaveIt_data() {
    QTest::addColumn<QByteArray>("file"); // "<missing>": no file
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("no file: none withdrawn") << QByteArray("<missing>") << QList<int>{};
    QTest::newRow("an empty file") << QByteArray() << QList<int>{};
    QTest::newRow("as the program writes it") << Header + "2\n17\n" << QList<int>{2, 17};
    QTest::newRow("byte-order mark, CR LF, blanks, tabs, blank lines, comments, no last LF")
        << QByteArray("\xEF\xBB\xBF# ritirate\r\n  3 \r\n\r\n\t12\t\r\n   # vecchia: 5\r\n7")
        << QList<int>{3, 7, 12};
    QTest::newRow("the same card twice, out of order")
        << QByteArray("9\n4\n9\n") << QList<int>{4, 9};
    QTest::newRow("nine digits") << QByteArray("999999999\n") << QList<int>{999999999};
}

void TestWithdrawn::theListIsReadAsATextEditorMayLeaveIt() {
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, positions);
    if (file != "<missing>")
        QVERIFY(WriteBytes(ListPath(), file));
    const WithdrawnCards read = ReadWithdrawn(dir_, Orientation::Verticale);
    QCOMPARE(QList<int>(read.begin(), read.end()), positions);
    // The other orientation has a list of its own.
    QVERIFY(ReadWithdrawn(dir_, Orientation::Orizzontale).empty());
}

void TestWithdrawn::aLineThatIsNoPositionIsRefusedWithItsNumber_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    const QString reason = QStringLiteral("la riga %1 non è la posizione di una scheda: \"%2\"");
    QTest::newRow("a word") << QByteArray("1\ndue\n") << reason.arg(2).arg(u"due");
    QTest::newRow("zero") << QByteArray("# x\n0\n") << reason.arg(2).arg(u"0");
    QTest::newRow("a sign") << QByteArray("-3\n") << reason.arg(1).arg(u"-3");
    QTest::newRow("two on a line") << QByteArray("\n\n4 5\n") << reason.arg(3).arg(u"4 5");
    QTest::newRow("a decimal comma") << QByteArray("4,0\n") << reason.arg(1).arg(u"4,0");
    QTest::newRow("ten digits") << QByteArray("1234567890\n") << reason.arg(1).arg(u"1234567890");
    QTest::newRow("a long line, cut in the message")
        << QByteArray(60, 'x') << reason.arg(1).arg(QString(40, u'x') + u'…');
    QTest::newRow("not UTF-8: shown as far as it reads")
        << QByteArray("8\nRos\xE9\n") << reason.arg(2).arg(QStringLiteral("Ros\uFFFD"));
}

void TestWithdrawn::aLineThatIsNoPositionIsRefusedWithItsNumber() {
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QVERIFY(WriteBytes(ListPath(), file));
    try {
        ReadWithdrawn(dir_, Orientation::Verticale);
        QFAIL("a damaged list was read");
    } catch (const FileError& error) {
        QCOMPARE(error.Path(), ListPath());
        QCOMPARE(error.Reason(), reason);
    }
}

void TestWithdrawn::withdrawingAndRestoringWriteTheWholeList_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QString>("archiveFile");
    QTest::addColumn<QString>("listFile");
    QTest::newRow("verticali") << Orientation::Verticale << "Etichette_Verticali.pro"
                               << "Etichette_Verticali_Ritirate.txt";
    QTest::newRow("orizzontali") << Orientation::Orizzontale << "Etichette_Orizzontali.pro"
                                 << "Etichette_Orizzontali_Ritirate.txt";
}

// Each change writes the whole list, positions in order under the comment line; a change that
// changes nothing writes nothing, and a card the archive lacks is refused.
void TestWithdrawn::withdrawingAndRestoringWriteTheWholeList() {
    QFETCH(Orientation, orientation);
    QFETCH(QString, archiveFile);
    QFETCH(QString, listFile);
    const QString list = dir_.filePath(listFile);
    const QByteArray header = "# Schede ritirate dell'archivio " + archiveFile.toLatin1() +
                              ", una posizione per riga: si ripristinano da Trova schede, con "
                              "\"Mostra schede ritirate\".\n";
    QVERIFY(WriteBytes(dir_.filePath(archiveFile), Cards(Four)));

    QVERIFY(SetWithdrawn(dir_, orientation, 3, true));
    QCOMPARE(FileBytes(list), header + "3\n");
    QVERIFY(SetWithdrawn(dir_, orientation, 1, true));
    QCOMPARE(FileBytes(list), header + "1\n3\n");
    QVERIFY(!SetWithdrawn(dir_, orientation, 1, true));
    QVERIFY(SetWithdrawn(dir_, orientation, 3, false));
    QCOMPARE(FileBytes(list), header + "1\n");
    QVERIFY(!SetWithdrawn(dir_, orientation, 2, false));
    QVERIFY(SetWithdrawn(dir_, orientation, 1, false));
    QCOMPARE(FileBytes(list), header);

    for (int beyond : {0, 5}) {
        try {
            SetWithdrawn(dir_, orientation, beyond, true);
            QFAIL("a card the archive lacks was withdrawn");
        } catch (const FileError& error) {
            QCOMPARE(error.Reason(),
                     QStringLiteral("la scheda %1 non è nell'archivio, che ne ha 4").arg(beyond));
        }
    }
    QCOMPARE(FileBytes(list), header);
    QCOMPARE(FileBytes(dir_.filePath(archiveFile)), Cards(Four));
    // Nothing is left beside the list.
    QCOMPARE(dir_.entryList(QDir::Files).size(), orientation == Orientation::Verticale ? 2 : 3);
}

void TestWithdrawn::aListThatCannotBeReadIsNeverWrittenOver() {
    const QByteArray damaged = "2\nquattro\n";
    QVERIFY(WriteBytes(ListPath(), damaged));
    QVERIFY_THROWS_EXCEPTION(FileError, SetWithdrawn(dir_, Orientation::Verticale, 1, true));
    QVERIFY_THROWS_EXCEPTION(FileError, SetWithdrawn(dir_, Orientation::Verticale, 2, false));
    QCOMPARE(FileBytes(ListPath()), damaged);
}

// While another command holds the archive's write lock (another workstation saving, say), a
// withdrawal waits: the list is written only once the lock is free, so neither loses the other's
// work.
void TestWithdrawn::theListIsWrittenOnlyUnderTheArchiveLock() {
    Archive held = OpenArchive(dir_, Orientation::Verticale, ArchiveAccess::Write);
    std::atomic<bool> done = false;
    QString failure;
    std::thread other([&] {
        try {
            SetWithdrawn(dir_, Orientation::Verticale, 2, true);
        } catch (const FileError& error) {
            failure = error.Message();
        }
        done = true;
    });
    QTest::qWait(300);
    const bool waited = !done && !QFile::exists(ListPath());
    held.Close();
    other.join();
    QVERIFY2(waited, "the list was written while another held the archive's lock");
    QCOMPARE(failure, QString());
    QCOMPARE(FileBytes(ListPath()), Header + "2\n");
}

// An archive put back from an older copy may end before marked positions: a card appended there
// is a new card, and comes in use. A list that cannot be read is left for its readers to tell.
void TestWithdrawn::marksPastTheLastCardGoBeforeAnAppend() {
    QVERIFY(WriteBytes(ListPath(), Header + "2\n5\n9\n"));
    {
        Archive archive = OpenArchive(dir_, Orientation::Verticale, ArchiveAccess::Write);
        ForgetMarksPastTheEnd(archive, dir_, Orientation::Verticale);
        archive.Close();
    }
    QCOMPARE(FileBytes(ListPath()), Header + "2\n");
    {
        // Nothing past the end: the file is not written again.
        QVERIFY(WriteBytes(ListPath(), "2\n"));
        Archive archive = OpenArchive(dir_, Orientation::Verticale, ArchiveAccess::Write);
        ForgetMarksPastTheEnd(archive, dir_, Orientation::Verticale);
    }
    QCOMPARE(FileBytes(ListPath()), QByteArray("2\n"));
    {
        QVERIFY(WriteBytes(ListPath(), "2\ncinque\n9\n"));
        Archive archive = OpenArchive(dir_, Orientation::Verticale, ArchiveAccess::Write);
        ForgetMarksPastTheEnd(archive, dir_, Orientation::Verticale);
    }
    QCOMPARE(FileBytes(ListPath()), QByteArray("2\ncinque\n9\n"));
}

// The grid of the export screen, from which the spreadsheet is written: withdrawn cards are not
// among its rows, and the rows keep their cards' positions.
void TestWithdrawn::theExportLeavesThemOut() {
    QVERIFY(WriteBytes(ListPath(), Header + "2\n4\n"));
    ExportGrid grid;
    Archive archive = OpenArchive(dir_, Orientation::Verticale, ArchiveAccess::ReadOnly);
    QCOMPARE(grid.LoadArchive(archive, ReadWithdrawn(dir_, Orientation::Verticale)), 0);
    QCOMPARE(grid.RowCount(), 2);
    QCOMPARE(grid.WithdrawnLeftOut(), 2);
    QStringList rows;
    for (int row = 0; row < grid.RowCount(); ++row)
        rows << grid.index(row, 0).data().toString() + u' ' + grid.Text(row, 0);
    QCOMPARE(rows, (QStringList{QStringLiteral("1 Amarone"), QStringLiteral("3 Chianti")}));
}

// brindora --verifica: withdrawn cards are not checked, and the output says which they are; a
// list that cannot be read checks nothing.
void TestWithdrawn::theArchiveCheckLeavesThemOut() {
    QVERIFY(WriteBytes(ListPath(), Header + "1\n3\n"));
    QString out;
    QString errors;
    QTextStream outStream(&out);
    QTextStream errorStream(&errors);
    QCOMPARE(CheckArchive(dir_, Orientation::Verticale, outStream, errorStream),
             ArchiveCheckResult::Found);
    QCOMPARE(errors, QString());
    QStringList positions;
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    const QString summary = lines.takeLast();
    const QString left = lines.takeLast();
    for (const QString& line : lines)
        positions << line.section(u'\t', 0, 1);
    positions.removeDuplicates();
    QCOMPARE(positions, (QStringList{QStringLiteral("2\tBarbera"), QStringLiteral("4\tDolcetto")}));
    QCOMPARE(left,
             QStringLiteral("Etichette_Verticali.pro: schede ritirate, non controllate: 1, 3."));
    QVERIFY2(
        summary.startsWith(QStringLiteral("Etichette_Verticali.pro: 2 schede su 2 con rilievi")),
        qPrintable(summary));

    QVERIFY(WriteBytes(ListPath(), "1\nterza\n"));
    out.clear();
    QCOMPARE(CheckArchive(dir_, Orientation::Verticale, outStream, errorStream),
             ArchiveCheckResult::Unreadable);
    QCOMPARE(out, QString());
    QCOMPARE(errors, QStringLiteral("Impossibile leggere l'elenco delle schede ritirate %1: la "
                                    "riga 2 non è la posizione di una scheda: \"terza\"\n")
                         .arg(QDir::toNativeSeparators(ListPath())));
}

// Genera pagine: a withdrawn card's page is still written, since bottles already carry its QR
// code, but the index lists only the cards in use.
void TestWithdrawn::theELabelIndexLeavesThemOutButTheirPagesStay() {
    BackLabel back;
    back.ingredients = ImportIngredients(QStringLiteral("uve, conservanti: SOLFITI")).list;
    back.eLabel = true;
    for (int position : {1, 2, 3})
        QVERIFY(WriteBackLabel(dir_, Orientation::Verticale, position, back));
    QVERIFY(WriteBytes(ListPath(), Header + "2\n"));

    const ELabelPagesMade made = GenerateELabelPages(dir_);
    QVERIFY2(made.written.ok(), qPrintable(made.written.failed + made.written.reason));
    QCOMPARE(made.written.written, 3);
    QCOMPARE(made.leftOut, QStringList());
    const QByteArray withdrawn = FileBytes(dir_.filePath(QStringLiteral("E-label/v-0002.html")));
    QVERIFY(withdrawn.contains("<h1>Barbera</h1>"));
    const QByteArray index = FileBytes(dir_.filePath(QStringLiteral("E-label/index.html")));
    QVERIFY(index.contains("href=\"v-0001.html\""));
    QVERIFY(index.contains("href=\"v-0003.html\""));
    QVERIFY2(!index.contains("v-0002") && !index.contains("Barbera"), index.constData());

    // Without the list, no card of the archive can be told: none is written or listed.
    QVERIFY(WriteBytes(ListPath(), "x\n"));
    const ELabelPagesMade again = GenerateELabelPages(dir_);
    QCOMPARE(again.written.written, 0);
    QCOMPARE(again.leftOut,
             QStringList{QStringLiteral("le schede di Etichette_Verticali.pro: l'elenco delle "
                                        "schede ritirate non si legge (la riga 1 non è la "
                                        "posizione di una scheda: \"x\")")});
}

QTEST_MAIN(TestWithdrawn)
#include "tst_withdrawn.moc"
