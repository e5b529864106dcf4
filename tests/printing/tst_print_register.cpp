// The print register: its file read and appended to, byte for byte against registers written by
// hand, and the screen "Registro stampe" as a user meets it: its lines, its filters driven from
// the keyboard, the export through the file dialog, and the print screen's way to it.

#include "archive/PrintRegister.h"
#include "editor/Editor.h"
#include "printing/RegistroStampe.h"
#include "support/DiskFull.h"
#include "support/Files.h"
#include "support/ModalBoxes.h"
#include "support/PrintDialogs.h"
#include "support/ReadOnlyFolder.h"
#include "widgets/Picture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

// Lets QCOMPARE print a PrintRecord when two differ. The chained arg calls each fill the lowest
// placeholders still open: the first fills %1 and %2 with the time and archive, position fills %3,
// and so on. The first and last numbers end up joined as "%7-%8". QTest frees the returned buffer.
char* toString(const PrintRecord& record) {
    return QTest::toString(QStringLiteral("%1|%2|%3|%4|%5|%6|%7-%8|%9|%10|%11|%12|%13")
                               .arg(record.when.toString(Qt::ISODate), record.archive)
                               .arg(record.position)
                               .arg(record.product, record.lot, record.side)
                               .arg(record.copies)
                               .arg(record.firstNumber)
                               .arg(record.lastNumber)
                               .arg(record.sheet, record.output)
                               .arg(record.findings)
                               .arg(record.bottles));
}

namespace {

// Byte order mark written at the head of the register and of every export; ParsePrintRegister
// reads the same records with or without it.
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");
// The column line that follows the byte order mark. Like every other line in these files, it ends
// with CRLF.
const QByteArray Header = "Data;Ora;Archivio;Scheda;Prodotto;Lotto;Lato;Copie;Dal numero;"
                          "Al numero;Foglio;Stampante o file;Segnalazioni;Bottiglie del lotto\r\n";

// Builds a PrintRecord by brace initialisation in the field order of the register line, so that
// tests can write expected records in one call.
PrintRecord Record(const QDateTime& when, const QString& archive, int position,
                   const QString& product, const QString& lot, const QString& side, int copies,
                   int first, int last, const QString& sheet, const QString& output, bool findings,
                   int bottles) {
    return {when,  archive, position, product, lot,      side,   copies,
            first, last,    sheet,    output,  findings, bottles};
}

// A time with no zone given, as the register's Data and Ora columns carry none.
QDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// The register the screen is shown: five prints, the second one written after the first although
// its clock said earlier, the fourth in the same second as the third.
const QByteArray Line1 = "03/02/2025;09:15:00;Etichette_Verticali.pro;3;Rosso di Collina;"
                         "L-2025-01;fronte;12;1;12;A4 4 etichette;Ufficio;no;600\r\n";
// A print without numbers: Dal numero, Al numero and Bottiglie are empty fields, which read as 0
// and are written back empty.
const QByteArray Line2 = "01/02/2025;17:40:05;Etichette_Orizzontali.pro;1;Bianco Frizzante;B7;"
                         "fronte e retro;6;;;Rotolo;/home/cantina/etichette.pdf;s\xC3\xAC;\r\n";
// Same second as Line4. The screen puts the later of the two in the file first, as Rows 4 and 3
// show.
const QByteArray Line3 = "10/03/2025;16:05:12;Etichette_Verticali.pro;3;Rosso di Pianura;"
                         "L-2025-02;fronte;24;1;24;A4 4 etichette;Ufficio;no;1200\r\n";
// Its product holds a `;` and quotes, so the field is quoted and its inner quotes are doubled.
// Row4 shows the same product unquoted.
const QByteArray Line4 = "10/03/2025;16:05:12;Etichette_Verticali.pro;5;\"Passito \"\"Riserva\"\"; "
                         "2019\";L-2025-01;retro;4;13;16;A4 4 etichette;Ufficio;s\xC3\xAC;600\r\n";
// The newest print. Its lot is lower case, for the case-blind lot filter, and its output holds a
// `;`, so that field is quoted.
const QByteArray Line5 =
    "21/04/2025;11:00:00;Etichette_Verticali.pro;3;Rosso di Pianura;"
    "l-2025-02;fronte;10;25;34;A4 4 etichette;\"Ufficio; piano 1\";no;1200\r\n";
// The whole file the screen tests start from: byte order mark, header, then five lines in the
// order they were appended.
const QByteArray Register = Bom + Header + Line1 + Line2 + Line3 + Line4 + Line5;

// The table's lines as the user reads them, one cell after the other.
const QString Row1 =
    QStringLiteral("03/02/2025|09:15:00|Etichette_Verticali.pro|3|Rosso di "
                   "Collina|L-2025-01|fronte|12|1|12|A4 4 etichette|Ufficio|no|600");
// Empty numbers stay empty cells rather than 0, and the findings flag shows as the word written in
// the file.
const QString Row2 = QStringLiteral("01/02/2025|17:40:05|Etichette_Orizzontali.pro|1|Bianco "
                                    "Frizzante|B7|fronte e retro|6|||Rotolo|/home/cantina/"
                                    "etichette.pdf|sì|");
// Row3 and Row4 differ only after the time, so their order in the table shows how a tie in time is
// broken.
const QString Row3 = QStringLiteral("10/03/2025|16:05:12|Etichette_Verticali.pro|3|Rosso di "
                                    "Pianura|L-2025-02|fronte|24|1|24|A4 4 etichette|Ufficio|no|"
                                    "1200");
const QString Row4 = QStringLiteral("10/03/2025|16:05:12|Etichette_Verticali.pro|5|Passito "
                                    "\"Riserva\"; 2019|L-2025-01|retro|4|13|16|A4 4 etichette|"
                                    "Ufficio|sì|600");
// The quoted output field shows without its quotes but keeps its `;`.
const QString Row5 = QStringLiteral("21/04/2025|11:00:00|Etichette_Verticali.pro|3|Rosso di "
                                    "Pianura|l-2025-02|fronte|10|25|34|A4 4 etichette|Ufficio; "
                                    "piano 1|no|1200");

// One entry per card (archive plus position), not per product. Card 3 printed Rosso di Collina and
// Rosso di Pianura, yet it is listed once, under Rosso di Pianura. Picking it still shows both
// products' lines.
const QStringList Cards = {
    QStringLiteral("Tutte le schede"),
    QStringLiteral("Orizzontali n. 1 – Bianco Frizzante"),
    QStringLiteral("Verticali n. 3 – Rosso di Pianura"),
    QStringLiteral("Verticali n. 5 – Passito \"Riserva\"; 2019"),
};

} // namespace

// Each test gets a fresh empty program folder and a fresh ModalBoxes through init and cleanup.
// Screen tests then build the RegistroStampe over that folder with Open.
class TestPrintRegister : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test, so each test sees only the register it writes itself.
    void init();
    // Runs after every test. It fails the test if a modal window came up that no handler expected.
    void cleanup();

    void parseReadsWhatTheRegisterHolds();
    void appendStartsANewRegister();
    void appendKeepsTheLinesThereAre();
    void appendThatCannotBeWrittenLeavesTheFile_data();
    void appendThatCannotBeWrittenLeavesTheFile();

    void screenShowsTheLinesNewestFirst();
    void filtersFromTheKeyboard();
    void exportWritesTheLinesShown();
    void exportThatCannotBeWrittenShowsTheError_data();
    void exportThatCannotBeWrittenShowsTheError();
    void unreadableLinesAreNoted_data();
    void unreadableLinesAreNoted();
    void unreadableRegisterIsSaid();
    void noRegisterYet();
    void printScreenOpensTheRegister();

private:
    // Where the screen and PrintRegisterSession look for the register in the test's folder.
    QString RegisterPath() const { return PrintRegisterPath(QDir(folder_->path())); }
    // Shows the screen over the program folder.
    void Open();
    // Looks a child of the screen up by object name. It warns with the name when none is found, so
    // a renamed widget is named in the log.
    template <typename T> T* Find(const char* name) const {
        T* widget = screen_->findChild<T*>(QLatin1String(name));
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }
    // Every row of the register table as one string, its cells joined by `|`, in model order.
    QStringList Rows() const;
    // The count line under the table, e.g. "3 stampe di 5": lines shown of readable lines.
    QString Shown() const { return Find<QLabel>("lblRighe")->text(); }
    // Presses Esporta and answers the file dialog with `path`; the title, proposed file and
    // folder it showed.
    // `replace`: the file is there, and the dialog's question whether to replace it is answered
    // yes.
    void Export(const QString& path, QString* title = nullptr, QString* proposed = nullptr,
                bool replace = false);

    // Owns the program folder; it is reset last in cleanup, after the screen that may still hold
    // files in it.
    std::unique_ptr<QTemporaryDir> folder_;
    // Records the message boxes that open and runs queued handlers on the next modal window.
    // Created before any screen so that no box escapes it.
    std::unique_ptr<ModalBoxes> modal_;
    // Null until Open; reset first in cleanup so the screen is gone before the boxes are checked.
    std::unique_ptr<RegistroStampe> screen_;
};

void TestPrintRegister::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    modal_ = std::make_unique<ModalBoxes>();
}

void TestPrintRegister::cleanup() {
    // The screen goes before the check, so a box it raises while closing is counted too.
    screen_.reset();
    QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join(u',')));
    modal_.reset();
    // Removing the temporary folder deletes the register and any export written inside it.
    folder_.reset();
}

// Waiting for exposure makes sure the key and mouse events sent afterwards reach a shown window.
void TestPrintRegister::Open() {
    screen_ = std::make_unique<RegistroStampe>(QDir(folder_->path()));
    screen_->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
}

QStringList TestPrintRegister::Rows() const {
    // Reads the model's display text rather than painted cells, so the rows compare as the data
    // the view is given.
    const QAbstractItemModel* model = Find<QTableView>("tblRegistro")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// Registers its handlers before clicking, because the file dialog is modal and the click only
// returns once it closes.
void TestPrintRegister::Export(const QString& path, QString* title, QString* proposed,
                               bool replace) {
    bool asked = false;
    // Runs while the file dialog is open. It records what the dialog proposed, then types `path`
    // over the selected name and confirms with Return.
    modal_->onNextModal([&](QWidget* window) {
        asked = true;
        auto* dialog = qobject_cast<QFileDialog*>(window);
        QVERIFY2(dialog, window->metaObject()->className());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        if (title)
            *title = dialog->windowTitle();
        if (proposed)
            *proposed = dialog->directory().filePath(name->text());
        // Selecting everything first makes the typed path replace the proposed name instead of
        // being added to it.
        name->selectAll();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // Queued second because the replace question only comes up after the file dialog has accepted
    // a name that exists.
    if (replace)
        modal_->onNextModal([](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            QVERIFY(box);
            box->button(QMessageBox::Yes)->click();
        });
    QTest::mouseClick(Find<QPushButton>("btnEsporta"), Qt::LeftButton);
    // Without this, a click that opens no dialog would pass, since the handler would simply never
    // run.
    QVERIFY2(asked, "no file dialog");
}

// The first line's product is quoted and spans CRLF; the second line stops after the archive; the
// fourth has "sei" where copies must be a number.
void TestPrintRegister::parseReadsWhatTheRegisterHolds() {
    // A product of two lines holding `;` and quotes, a print without numbers, and two lines
    // that are no prints: one cut short, one whose copies are no number.
    const QByteArray text = Bom + Header +
                            "03/02/2025;09:15:00;Etichette_Verticali.pro;3;\"Vino \"\"Nobile\"\"; "
                            "annata\r\n2019\";L1;fronte;12;1;12;A4;Ufficio;s\xC3\xAC;600\r\n"
                            "04/02/2025;10:00:00;Etichette_Verticali.pro\r\n"
                            "05/02/2025;11:30:00;Etichette_Orizzontali.pro;2;Bianco;;retro;6;;;"
                            "Rotolo;/tmp/e.pdf;no;\r\n"
                            "06/02/2025;12:00:00;Etichette_Orizzontali.pro;2;Bianco;B;retro;sei;;;"
                            "Rotolo;Ufficio;no;\r\n";
    const PrintRegisterRead read = ParsePrintRegister(text);
    QCOMPARE(read.error, QString());
    // The short line and the line with non-numeric copies are counted, not returned, and they do
    // not make the whole read an error.
    QCOMPARE(read.unreadable, 2);
    QCOMPARE(read.records.size(), std::size_t(2));
    // Inside quotes the CRLF stays part of the product and doubled quotes become one. The findings
    // word reads as true.
    QCOMPARE(read.records[0],
             Record(At(2025, 2, 3, 9, 15, 0), QStringLiteral("Etichette_Verticali.pro"), 3,
                    QStringLiteral("Vino \"Nobile\"; annata\r\n2019"), QStringLiteral("L1"),
                    QStringLiteral("fronte"), 12, 1, 12, QStringLiteral("A4"),
                    QStringLiteral("Ufficio"), true, 600));
    // Empty lot reads as an empty string; empty Dal numero, Al numero and Bottiglie read as 0.
    QCOMPARE(read.records[1],
             Record(At(2025, 2, 5, 11, 30, 0), QStringLiteral("Etichette_Orizzontali.pro"), 2,
                    QStringLiteral("Bianco"), QString(), QStringLiteral("retro"), 6, 0, 0,
                    QStringLiteral("Rotolo"), QStringLiteral("/tmp/e.pdf"), false, 0));
    // Written back, a record is the line it was read from.
    QCOMPARE(PrintRecordLine(read.records[1]),
             QByteArray("05/02/2025;11:30:00;Etichette_Orizzontali.pro;2;Bianco;;retro;6;;;"
                        "Rotolo;/tmp/e.pdf;no;\r\n"));
    // Without its byte order mark the text reads the same.
    const PrintRegisterRead bare = ParsePrintRegister(text.mid(3));
    QCOMPARE(bare.records, read.records);
    QCOMPARE(bare.unreadable, 2);
}

// With no file in the folder, the session still opens with no records. The first Append writes the
// byte order mark and header before the lines.
void TestPrintRegister::appendStartsANewRegister() {
    const QDir folder(folder_->path());
    PrintRegisterSession session(folder);
    QVERIFY2(session.isOpen(), qPrintable(session.error()));
    QVERIFY(session.records().empty());
    QString error;
    // The second record's clock is earlier than the first's, yet it is written after it: Append
    // keeps the order it is given.
    QVERIFY2(session.Append(
                 {Record(At(2025, 2, 3, 9, 15, 0), QStringLiteral("Etichette_Verticali.pro"), 3,
                         QStringLiteral("Rosso di Collina"), QStringLiteral("L-2025-01"),
                         QStringLiteral("fronte"), 12, 1, 12, QStringLiteral("A4 4 etichette"),
                         QStringLiteral("Ufficio"), false, 600),
                  Record(At(2025, 2, 1, 17, 40, 5), QStringLiteral("Etichette_Orizzontali.pro"), 1,
                         QStringLiteral("Bianco Frizzante"), QStringLiteral("B7"),
                         QStringLiteral("fronte e retro"), 6, 0, 0, QStringLiteral("Rotolo"),
                         QStringLiteral("/home/cantina/etichette.pdf"), true, 0)},
                 &error),
             qPrintable(error));
    // Comparing whole files checks the bytes of each field, the CRLF endings and the quoting of
    // nothing here.
    QCOMPARE(FileBytes(RegisterPath()), Bom + Header + Line1 + Line2);
}

// The unreadable line sits between two good ones. It is skipped in records() but must survive the
// append.
void TestPrintRegister::appendKeepsTheLinesThereAre() {
    // A line no print reads from stays, as every byte before the new line.
    const QByteArray before = Bom + Header + Line1 + "rovinata;;\r\n" + Line2;
    QVERIFY(WriteBytes(RegisterPath(), before));
    PrintRegisterSession session{QDir(folder_->path())};
    QVERIFY2(session.isOpen(), qPrintable(session.error()));
    // Two records: the broken line is not counted, and the second record is Line2's.
    QCOMPARE(session.records().size(), std::size_t(2));
    QCOMPARE(session.records()[1].lot, QStringLiteral("B7"));
    QString error;
    QVERIFY2(session.Append(
                 {Record(At(2025, 4, 21, 11, 0, 0), QStringLiteral("Etichette_Verticali.pro"), 3,
                         QStringLiteral("Rosso di Pianura"), QStringLiteral("l-2025-02"),
                         QStringLiteral("fronte"), 10, 25, 34, QStringLiteral("A4 4 etichette"),
                         QStringLiteral("Ufficio; piano 1"), false, 1200)},
                 &error),
             qPrintable(error));
    // Append only adds bytes at the end: no second header, no rewrite of earlier lines. The output
    // field gets quoted because of its `;`.
    QCOMPARE(FileBytes(RegisterPath()), before + Line5);
}

// Each row gives the file before the append and how much room the write gets. The file must come
// out of a failed append byte for byte as it went in.
void TestPrintRegister::appendThatCannotBeWrittenLeavesTheFile_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("room"); // bytes the disk takes past the file; -1: a read-only folder
    // No file and a folder that cannot take one: the register cannot even be created.
    QTest::newRow("no register yet, read-only folder") << QByteArray() << -1;
    QTest::newRow("full disk") << Bom + Header + Line1 << 0;
    // 20 bytes is less than a whole register line, so the write stops partway through it.
    QTest::newRow("disk full in the middle of the line") << Bom + Header + Line1 << 20;
}

// Whether the session fails to open or the write fails midway, Append must return false, give a
// reason, and leave the file as it was.
void TestPrintRegister::appendThatCannotBeWrittenLeavesTheFile() {
    QFETCH(QByteArray, before);
    QFETCH(int, room);
    if (!before.isEmpty())
        QVERIFY(WriteBytes(RegisterPath(), before));
    const PrintRecord line = Record(
        At(2025, 3, 10, 16, 5, 12), QStringLiteral("Etichette_Verticali.pro"), 3,
        QStringLiteral("Rosso di Pianura"), QStringLiteral("L-2025-02"), QStringLiteral("fronte"),
        24, 1, 24, QStringLiteral("A4 4 etichette"), QStringLiteral("Ufficio"), false, 1200);
    bool appended = true;
    QString error;
    if (room < 0) {
        // Kept for the whole block, so both the open and the Append meet the read-only folder.
        const ReadOnlyFolder readOnly(folder_->path());
        PrintRegisterSession session{QDir(folder_->path())};
        QVERIFY(!session.isOpen());
        // Append is still called on a session that did not open, and must refuse with an error
        // instead of writing.
        appended = session.Append({line}, &error);
    } else {
        PrintRegisterSession session{QDir(folder_->path())};
        QVERIFY2(session.isOpen(), qPrintable(session.error()));
        // Made after the session opens, so only the Append runs under the limit of before.size() +
        // room bytes. With room 20, the write may grow the file by 20 bytes and no more.
        const DiskFull full(rlim_t(before.size() + room));
        appended = session.Append({line}, &error);
    }
    QVERIFY(!appended);
    QVERIFY(!error.isEmpty());
    // An absent register is expected as "<missing>", so the read-only case also proves that no
    // file was left behind.
    QCOMPARE(FileBytes(RegisterPath()), before.isEmpty() ? QByteArray("<missing>") : before);
}

// Lines are ordered by their time, newest first. That is why Row1 (3 February) comes before Row2
// (1 February) although the file has them the other way round. For the two lines in the same
// second, the one later in the file comes first.
void TestPrintRegister::screenShowsTheLinesNewestFirst() {
    QVERIFY(WriteBytes(RegisterPath(), Register));
    Open();
    QCOMPARE(screen_->objectName(), QStringLiteral("frmRegistroStampe"));
    QCOMPARE(screen_->windowTitle(), QStringLiteral("Registro stampe"));
    // Room for the table, and it grows with the window.
    QVERIFY(screen_->width() >= 880 && screen_->height() >= 540);
    // A maximum wider than the opening size means the window can still be made larger.
    QVERIFY(screen_->maximumSize().width() > screen_->width());
    // Optional screenshot, written only when the variable names a folder.
    if (const QString out = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !out.isEmpty())
        screen_->grab().save(QDir(out).filePath(QStringLiteral("registro_stampe.png")));
    auto* table = Find<QTableView>("tblRegistro");
    const QSize tableBefore = table->size();
    // The table must take all of the extra width and height: its size grows by exactly the 100 by
    // 80 added to the window.
    screen_->resize(screen_->size() + QSize(100, 80));
    QCoreApplication::processEvents();
    QCOMPARE(table->size(), tableBefore + QSize(100, 80));

    QCOMPARE(Rows(), (QStringList{Row5, Row4, Row3, Row1, Row2}));
    QStringList columns;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        columns << table->model()->headerData(column, Qt::Horizontal).toString();
    // The header titles come from the same list the register's columns are defined by.
    QCOMPARE(columns, PrintRegisterColumns());
    // Numbers to the right, texts to the left.
    for (int column = 0; column < columns.size(); ++column) {
        // In the line's field order (Data is 0), these are Scheda, Copie, Dal numero, Al numero
        // and Bottiglie. Only the first row's cells are checked.
        const bool number = QList<int>{3, 7, 8, 9, 13}.contains(column);
        const auto alignment =
            Qt::Alignment(table->model()->index(0, column).data(Qt::TextAlignmentRole).toInt());
        QCOMPARE(alignment & Qt::AlignHorizontal_Mask, number ? Qt::AlignRight : Qt::AlignLeft);
    }
    // Only looked at: a double-click edits nothing.
    const QModelIndex product = table->model()->index(0, 4);
    const QRect cell = table->visualRect(product);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // No editor opened in the cell, and the value below is unchanged.
    QVERIFY(table->viewport()->findChildren<QLineEdit*>().isEmpty());
    QCOMPARE(product.data().toString(), QStringLiteral("Rosso di Pianura"));

    auto* cards = Find<QComboBox>("cboScheda");
    QStringList entries;
    for (int entry = 0; entry < cards->count(); ++entry)
        entries << cards->itemText(entry);
    QCOMPARE(entries, Cards);
    QCOMPARE(cards->currentIndex(), 0);
    QCOMPARE(Find<QLineEdit>("txtLotto")->text(), QString());
    // From the oldest print to the newest, whatever order the file has them in.
    for (const auto& [name, date] :
         {std::pair{"dtpDal", QDate(2025, 2, 1)}, std::pair{"dtpAl", QDate(2025, 4, 21)}}) {
        auto* edit = Find<QDateEdit>(name);
        QCOMPARE(edit->date(), date);
        QCOMPARE(edit->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        QVERIFY(edit->calendarPopup());
    }
    QCOMPARE(Shown(), QStringLiteral("5 stampe di 5"));
    QCOMPARE(Find<QPushButton>("btnEsporta")->text(), QStringLiteral("Esporta…"));
    auto* chiudi = Find<QPushButton>("btnChiudi");
    QCOMPARE(chiudi->text(), QStringLiteral("Chiudi"));
    // Only the table and the close button are checked for the font.
    for (QWidget* control : {static_cast<QWidget*>(table), static_cast<QWidget*>(chiudi)})
        QCOMPARE(control->font().family(), QStringLiteral("Verdana"));

    // Chiudi closes the screen as accepted, with no question asked.
    QTest::mouseClick(chiudi, Qt::LeftButton);
    QVERIFY(!screen_->isVisible());
    QCOMPARE(screen_->result(), int(QDialog::Accepted));
    QVERIFY(modal_->boxes().isEmpty());
    // Looking is all it does.
    QCOMPARE(FileBytes(RegisterPath()), Register);
}

// Every filter is driven by keys alone. The count always compares the lines shown to the five
// readable lines.
void TestPrintRegister::filtersFromTheKeyboard() {
    QVERIFY(WriteBytes(RegisterPath(), Register));
    Open();
    auto* cards = Find<QComboBox>("cboScheda");
    cards->setFocus();
    // Two steps down from "Tutte le schede" reach card 3. Its three prints stay, whatever their
    // product.
    QTest::keyClick(cards, Qt::Key_Down);
    QTest::keyClick(cards, Qt::Key_Down);
    QCOMPARE(cards->currentText(), Cards[2]);
    QCOMPARE(Rows(), (QStringList{Row5, Row3, Row1}));
    QCOMPARE(Shown(), QStringLiteral("3 stampe di 5"));

    // Part of the lot, in either case.
    auto* lot = Find<QLineEdit>("txtLotto");
    // The tab order runs card, lot, from date, to date.
    QTest::keyClick(cards, Qt::Key_Tab);
    QVERIFY(lot->hasFocus());
    // "L-2025-0" matches both lots of card 3, so nothing goes yet.
    QTest::keyClicks(lot, QStringLiteral("L-2025-0"));
    QCOMPARE(Rows(), (QStringList{Row5, Row3, Row1}));
    QTest::keyClicks(lot, QStringLiteral("2"));
    // With "2" added, Rosso di Collina's L-2025-01 drops. Both L-2025-02 and l-2025-02 stay, so
    // the match ignores case.
    QCOMPARE(Rows(), (QStringList{Row5, Row3}));
    QCOMPARE(Shown(), QStringLiteral("2 stampe di 5"));

    // From the first of April: day, month and year typed over the date.
    auto* from = Find<QDateEdit>("dtpDal");
    QTest::keyClick(lot, Qt::Key_Tab);
    QVERIFY(from->hasFocus());
    // Typing the digits fills day, month and year in turn. Row3 (10 March) falls out and Row5 (21
    // April) stays.
    QTest::keyClicks(from, QStringLiteral("01042025"));
    QCOMPARE(from->date(), QDate(2025, 4, 1));
    QCOMPARE(Rows(), QStringList{Row5});
    // One line gives the singular "stampa".
    QCOMPARE(Shown(), QStringLiteral("1 stampa di 5"));
    QVERIFY(Find<QPushButton>("btnEsporta")->isEnabled());

    // Up to a day before it: nothing left, nothing to export.
    auto* to = Find<QDateEdit>("dtpAl");
    QTest::keyClick(from, Qt::Key_Tab);
    QVERIFY(to->hasFocus());
    // An end date before the start date leaves no lines, and the export button turns off with
    // them.
    QTest::keyClicks(to, QStringLiteral("20032025"));
    QCOMPARE(to->date(), QDate(2025, 3, 20));
    QCOMPARE(Rows(), QStringList());
    QCOMPARE(Shown(), QStringLiteral("0 stampe di 5"));
    QVERIFY(!Find<QPushButton>("btnEsporta")->isEnabled());

    // Every card again, the lot cleared, the first day back: March's prints of every card.
    cards->setFocus();
    QTest::keyClick(cards, Qt::Key_Home);
    QTest::keyClick(cards, Qt::Key_Tab);
    QTest::keyClick(lot, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(lot, Qt::Key_Delete);
    QTest::keyClick(lot, Qt::Key_Tab);
    QTest::keyClicks(from, QStringLiteral("01032025"));
    QCOMPARE(Rows(), (QStringList{Row4, Row3}));
    QCOMPARE(Shown(), QStringLiteral("2 stampe di 5"));
    QVERIFY(modal_->boxes().isEmpty());
}

void TestPrintRegister::exportWritesTheLinesShown() {
    QVERIFY(WriteBytes(RegisterPath(), Register));
    Open();
    auto* cards = Find<QComboBox>("cboScheda");
    cards->setFocus();
    // End then Up lands on the third entry, card 3.
    QTest::keyClick(cards, Qt::Key_End);
    QTest::keyClick(cards, Qt::Key_Up);
    QCOMPARE(cards->currentText(), Cards[2]);

    const QString path = folder_->filePath(QStringLiteral("esportati/scheda3.csv"));
    // The export folder must exist, as only the file name is chosen in the dialog.
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("esportati")));
    QString title, proposed;
    Export(path, &title, &proposed);
    QCOMPARE(title, QStringLiteral("Esporta il registro delle stampe"));
    // The proposed file sits in the home folder, not the program folder.
    QCOMPARE(proposed, QDir::home().filePath(QStringLiteral("Registro_stampe_export.csv")));
    // The card's lines as the register has them, in its order, quotes and all.
    QCOMPARE(FileBytes(path), Bom + Header + Line1 + Line3 + Line5);
    // The success box names the file with the platform's separators.
    QCOMPARE(modal_->boxes(), QList<ModalBox>{InformationBox(
                                  QStringLiteral("Il registro è stato esportato nel file %1.")
                                      .arg(QDir::toNativeSeparators(path)))});
    // The screen stays, as it was.
    QVERIFY(screen_->isVisible());
    QCOMPARE(Rows(), (QStringList{Row5, Row3, Row1}));

    // What is exported reads back as the register's own lines.
    const PrintRegisterRead back = ParsePrintRegister(FileBytes(path));
    QCOMPARE(back.unreadable, 0);
    QCOMPARE(back.records.size(), std::size_t(3));
    QCOMPARE(back.records[2].output, QStringLiteral("Ufficio; piano 1"));

    // Cancelling the file dialog writes nothing and says nothing.
    modal_->clear();
    QFile::remove(path);
    modal_->onNextModal([](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        QVERIFY(dialog);
        // Rejecting is the same as the user pressing Cancel in the dialog.
        dialog->reject();
    });
    QTest::mouseClick(Find<QPushButton>("btnEsporta"), Qt::LeftButton);
    QVERIFY(modal_->boxes().isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TestPrintRegister::exportThatCannotBeWrittenShowsTheError_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("read-only folder") << false;
    QTest::newRow("full disk") << true;
}

// Replacing an existing export is confirmed, then the write fails. The old file must stay whole
// and no other file may be left beside it.
void TestPrintRegister::exportThatCannotBeWrittenShowsTheError() {
    QFETCH(bool, fullDisk);
    QVERIFY(WriteBytes(RegisterPath(), Register));
    // An export of last month, there already: replacing it fails, and it stays whole.
    const QString folder = folder_->filePath(QStringLiteral("esportati"));
    const QString path = QDir(folder).filePath(QStringLiteral("registro.csv"));
    const QByteArray old = Bom + Header + Line1;
    QVERIFY(WriteBytes(path, old));
    Open();

    {
        // Held in pointers so that exactly one condition is set up. Closing the scope lifts it
        // before the file and folder are checked.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::unique_ptr<DiskFull> full;
        if (fullDisk)
            full = std::make_unique<DiskFull>();
        else
            readOnly = std::make_unique<ReadOnlyFolder>(folder);
        Export(path, nullptr, nullptr, true);
    }
    // Two boxes recorded; the error is the last of them.
    QCOMPARE(modal_->boxes().size(), 2);
    const ModalBox error = modal_->boxes().last();
    const QString start = QStringLiteral("Errore: il file %1 non è stato scritto (")
                              .arg(QDir::toNativeSeparators(path));
    // The message has the form "prefix (reason)."; the size test makes sure the reason inside the
    // parentheses is not empty.
    QVERIFY2(error.text.startsWith(start) && error.text.endsWith(QStringLiteral(").")) &&
                 error.text.size() > start.size() + 2,
             qPrintable(error.text));
    // Only the kind of box is checked exactly; its text was checked above.
    QCOMPARE(error, ErrorBox(error.text));
    QCOMPARE(FileBytes(path), old);
    // Hidden and system entries are listed too, so a leftover temporary file in the folder would
    // also be caught.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("registro.csv")});
    QVERIFY(screen_->isVisible());
}

// Each row gives a register's bytes, the rows the table must show, and the count line that notes
// how many lines could not be read.
void TestPrintRegister::unreadableLinesAreNoted_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("shown");
    // A line cut short; after it a product of two lines, shown as one.
    QTest::newRow("one") << Bom + Header + Line1 + "03/02/2025;09:15\r\n" +
                                QByteArray(Line3).replace("Rosso di Pianura",
                                                          "\"Rosso\r\ndi Pianura\"")
                         << QStringList{Row3, Row1}
                         << QStringLiteral("2 stampe di 2; 1 riga del registro non si legge");
    // A date that is none, a findings column that is neither yes nor no, no header at all.
    QTest::newRow("several") << Line1 + QByteArray(Line2).replace("01/02/2025", "31/02/2025") +
                                    QByteArray(Line3).replace(";no;1200", ";forse;1200") + Line5
                             << QStringList{Row5, Row1}
                             << QStringLiteral(
                                    "2 stampe di 2; 2 righe del registro non si leggono");
}

// Unreadable lines only show up in the count line: no box opens, and the file is not rewritten to
// drop them.
void TestPrintRegister::unreadableLinesAreNoted() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, rows);
    QFETCH(QString, shown);
    QVERIFY(WriteBytes(RegisterPath(), text));
    Open();
    QCOMPARE(Rows(), rows);
    QCOMPARE(Shown(), shown);
    QVERIFY(modal_->boxes().isEmpty());
    // The file keeps them.
    QCOMPARE(FileBytes(RegisterPath()), text);
}

// A folder cannot be opened as a file whatever the permissions, so the test holds even when run as
// root.
void TestPrintRegister::unreadableRegisterIsSaid() {
    // A folder where the file should be: it is there, and cannot be read, root or not.
    QVERIFY(QDir(folder_->path()).mkdir(QLatin1String(PrintRegisterFileName)));
    // The failed probe gives the same error text the screen is expected to put in its warning.
    QFile probe(RegisterPath());
    QVERIFY(!probe.open(QIODevice::ReadOnly));
    Open();
    // Waits for the warning, since it may come up only after the screen is shown.
    QVERIFY(modal_->waitForBoxes(1));
    QCOMPARE(modal_->boxes(),
             QList<ModalBox>{WarningBox(
                 QStringLiteral("Attenzione: il registro delle stampe %1 non si legge (%2).")
                     .arg(QDir::toNativeSeparators(RegisterPath()), probe.errorString()))});
    QCOMPARE(Rows(), QStringList());
    // Only "Tutte le schede" is left in the card list.
    QCOMPARE(Find<QComboBox>("cboScheda")->count(), 1);
    QCOMPARE(Shown(), QStringLiteral("0 stampe di 0; il registro non si legge"));
    QVERIFY(!Find<QPushButton>("btnEsporta")->isEnabled());
    QVERIFY(screen_->isVisible());
}

// With no register, both dates start on today, and nothing is written.
void TestPrintRegister::noRegisterYet() {
    Open();
    QCOMPARE(Rows(), QStringList());
    QCOMPARE(Shown(), QStringLiteral("0 stampe di 0"));
    QCOMPARE(Find<QDateEdit>("dtpDal")->date(), QDate::currentDate());
    QCOMPARE(Find<QDateEdit>("dtpAl")->date(), QDate::currentDate());
    QVERIFY(modal_->boxes().isEmpty());
    // Looking makes no register.
    QVERIFY(!QFile::exists(RegisterPath()));
}

void TestPrintRegister::printScreenOpensTheRegister() {
    QVERIFY(WriteBytes(RegisterPath(), Register));
    // The register is reached from the vertical editor's print screen.
    Editor editor(Orientation::Verticale, QDir(folder_->path()));
    editor.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    QString name, parent;
    QStringList rows;
    bool modal = false, printScreenStays = false;
    bool reached = false;
    // Runs when the print screen opens. It checks the Registro button, opens the register from it,
    // then cancels the print screen.
    modal_->onNextModal([&](QWidget* window) {
        reached = true;
        const CloseWhenDone close{window};
        auto* button = window->findChild<QPushButton*>(QStringLiteral("btnRegistro"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Registro stampe…"));
        // The button's place and the print screen's size are fixed to the pixel.
        QCOMPARE(button->geometry(), QRect(18, 343, 327, 28));
        QCOMPARE(window->size(), QSize(364, 381));
        if (const QString out = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !out.isEmpty())
            window->grab().save(QDir(out).filePath(QStringLiteral("stampa_registro.png")));
        // Queued before the click, because the register opens modally from the print screen and
        // the click returns only once it is closed.
        modal_->onNextModal([&](QWidget* shown) {
            const CloseWhenDone closeToo{shown};
            name = shown->objectName();
            parent = shown->parentWidget() ? shown->parentWidget()->objectName() : QString();
            modal = shown->isModal();
            auto* table = shown->findChild<QTableView*>(QStringLiteral("tblRegistro"));
            QVERIFY(table);
            for (int row = 0; row < table->model()->rowCount(); ++row)
                rows << table->model()->index(row, 5).data().toString();
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("btnChiudi")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // Closing the register must bring the user back to the print screen, not close it too.
        printScreenStays = window->isVisible();
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnAnnulla")),
                          Qt::LeftButton);
    });
    auto* print = editor.findChild<Picture*>(QStringLiteral("cmdStampa"));
    QVERIFY(print);
    QTest::mouseClick(print, Qt::LeftButton);
    QVERIFY2(reached, "no print screen");
    QCOMPARE(name, QStringLiteral("frmRegistroStampe"));
    // The register belongs to the vertical print screen and opens modally over it.
    QCOMPARE(parent, QStringLiteral("frmStampaVerticale"));
    QVERIFY(modal);
    QCOMPARE(rows, (QStringList{QStringLiteral("l-2025-02"), QStringLiteral("L-2025-01"),
                                QStringLiteral("L-2025-02"), QStringLiteral("L-2025-01"),
                                QStringLiteral("B7")}));
    QVERIFY(printScreenStays);
    QVERIFY(modal_->boxes().isEmpty());
    // Once both screens are closed, no modal window is left.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Builds the QApplication that the widgets need and runs the slots in order.
QTEST_MAIN(TestPrintRegister)
#include "tst_print_register.moc"
