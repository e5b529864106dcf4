// Importing a winery's wine list: CSV files as spreadsheets and cellar programs save them
// (Italian separators and decimal commas, windows-1252 or UTF-8 with a byte order mark, quotes
// and line breaks inside fields), and the same tables as .xlsx and .ods made by LibreOffice from
// them; the columns matched by name; `brindora --importa … --prova` telling what will happen,
// then the import writing the records byte by byte; an import that fails part way leaving the
// archive as it was.

#include "archive/FileError.h"
#include "export/CardImport.h"
#include "export/HandFiles.h"
#include "support/Files.h"
#include "support/Programs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

using Rows = std::vector<QStringList>;

// A card as an import stores it: each text in windows-1252, zeros after it.
QByteArray Stored(const CardBytes& card) {
    // Builds one 2735-byte record: each field's size goes in the byte at its offset in Offsets,
    // and its text follows it. Unlike Record, the filler is zeros rather than '#'. replace() swaps
    // exactly as many bytes as it inserts, so the record stays 2735 bytes long. For example,
    // Prodotto "Rosso" puts 5 at byte 0, the text in bytes 1 to 5, and zeros up to byte 50.
    QByteArray record(2735, '\0');
    for (int field = 0; field < 20; ++field) {
        record[Offsets[field]] = char(card[field].size());
        record.replace(Offsets[field] + 1, card[field].size(), card[field]);
    }
    return record;
}

// Only the first four fields are filled. The other sixteen stay empty, so Stored writes a length
// of 0 for each of them, followed by zeros.
CardBytes Card(const QByteArray& product, const QByteArray& bottler, const QByteArray& lot,
               const QByteArray& price) {
    CardBytes card;
    card[Prodotto] = product;
    card[Imbottigliatore] = bottler;
    card[Lotto] = lot;
    card[Prezzo] = price;
    return card;
}

// The wine list of the tests, as an Italian spreadsheet saves it as CSV: ";" between fields,
// decimal commas, a field with a ";", quotes and a line break, a price that is no amount, a
// product too long for its field, a repeated product and lot, and a column no field takes.
const QByteArray WineList =
    "Vino;Cantina;Lotto;Prezzo \xE2\x82\xAC;Colore;Alcol % vol;Ingredienti\r\n"
    "Rosso di Collina;\"Cantina Gelsi; Verona\";L24;12.50 \xE2\x82\xAC;rosso;13,5;uve, solfiti\r\n"
    "\"Bianco \"\"Riserva\"\"\";Gelsi;L25;1.250,00;bianco;12;\r\n"
    "Spumante;Gelsi;L26;su richiesta;;11,5;\r\n"
    "\"Passito\ndi Pianura\";Gelsi;L27;;;15;\r\n"
    "Rosso di Collina;Gelsi;L24;9;;;\r\n"
    "Vino dal nome lunghissimo che nessun campo della scheda potrebbe mai tenere;Gelsi;L28;7,5;;;"
    "\r\n";

const QStringList Header = {QStringLiteral("Vino"),       QStringLiteral("Cantina"),
                            QStringLiteral("Lotto"),      QStringLiteral("Prezzo €"),
                            QStringLiteral("Colore"),     QStringLiteral("Alcol % vol"),
                            QStringLiteral("Ingredienti")};

} // namespace

// Qt Test runs each slot once for every row that its "_data" companion adds, and QFETCH reads that
// row's columns by name.
class TestCardImport : public QObject {
    Q_OBJECT
private slots:
    void csvIsReadAsSpreadsheetsWriteIt_data();
    void csvIsReadAsSpreadsheetsWriteIt();
    void rowsKeepTheirNumbersPastBlankOnes();
    void columnsAreMatchedByTheirNames_data();
    void columnsAreMatchedByTheirNames();
    void pricesAreAmountsOrLeftOut_data();
    void pricesAreAmountsOrLeftOut();
    void whatCannotGoInAsItIsIsSaid_data();
    void whatCannotGoInAsItIsIsSaid();
    void workbooksMadeByLibreOfficeReadAsTheirCsv_data();
    void workbooksMadeByLibreOfficeReadAsTheirCsv();
    void trialSaysWhatWillHappenThenTheImportWritesTheRecords();
    void anImportThatFailsPartWayLeavesTheArchive();
    void exportedWorkbookReadsBackInLibreOfficeAndInTheImport();
};

void TestCardImport::csvIsReadAsSpreadsheetsWriteIt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("kind");
    // Most rows expect these same two decoded rows, so the separator, encoding and line ends vary
    // while the text stays fixed.
    const Rows two = {{QStringLiteral("Vino"), QStringLiteral("Lotto")},
                      {QStringLiteral("Rosé"), QStringLiteral("L 1")}};
    // The UTF-8 byte order mark must be dropped from the first cell ("Vino" and not a marked
    // "Vino"), and the kind names the encoding that was found.
    QTest::newRow("semicolons, UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBFVino;Lotto\r\nRos\xC3\xA9;L 1\r\n") << two
        << QStringLiteral("CSV in UTF-8");
    QTest::newRow("commas, UTF-8 without BOM, no line end at the end")
        << QByteArray("Vino,Lotto\nRos\xC3\xA9,L 1") << two << QStringLiteral("CSV in UTF-8");
    // Here é is the single byte E9, which is not valid UTF-8, so the reader falls back to
    // windows-1252 and says so in kind.
    QTest::newRow("tabs, windows-1252") << QByteArray("Vino\tLotto\r\nRos\xE9\tL 1\r\n") << two
                                        << QStringLiteral("CSV in windows-1252");
    // The data line holds a comma inside quotes and a decimal comma. The separator must come from
    // the header line, or "12,50" would split into two cells.
    QTest::newRow("the header's separator wins over commas in the data")
        << QByteArray("Vino;Prezzo\n\"Rosso, secco\";12,50\n")
        << Rows{{QStringLiteral("Vino"), QStringLiteral("Prezzo")},
                {QStringLiteral("Rosso, secco"), QStringLiteral("12,50")}}
        << QStringLiteral("CSV in UTF-8");
    // The empty line and the ";;" line (cells that are all empty) yield no rows. The CRLF inside
    // the quoted field comes back as a single "\n".
    QTest::newRow("quotes doubled, separators and line breaks inside, blank lines left out")
        << QByteArray("A;B\r\n\r\n\"Il \"\"Gelso\"\"; rosso\";\"due\r\nrighe\"\r\n;;\r\n")
        << Rows{{QStringLiteral("A"), QStringLiteral("B")},
                {QStringLiteral("Il \"Gelso\"; rosso"), QStringLiteral("due\nrighe")}}
        << QStringLiteral("CSV in UTF-8");
}

void TestCardImport::csvIsReadAsSpreadsheetsWriteIt() {
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    QFETCH(QString, kind);
    // ReadCsv works on bytes in memory; error stays empty on success, and kind and rows carry what
    // was detected and decoded.
    const TableRead read = ReadCsv(bytes);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.kind, kind);
    QCOMPARE(read.rows, rows);
}

// The report names a row as the spreadsheet numbers it: blank rows before it count.
void TestCardImport::rowsKeepTheirNumbersPastBlankOnes() {
    // Physical lines: 1 header, 2 blank, 3 Rosso, 4 ";" (empty cells, dropped), 5 and 6 the quoted
    // field that spans two lines. Each kept row takes the number of the line where it starts,
    // which gives 1, 3, 5.
    const TableRead read =
        ReadCsv("Vino;Prezzo\r\n\r\nRosso;12\r\n;\r\n\"Bianco\r\nsecco\";caro\r\n");
    QCOMPARE(read.rowNumbers, (std::vector<int>{1, 3, 5}));
    // The plan's note must use that stored number (5) rather than the row's index among the kept
    // rows (3).
    const ImportPlan plan = PlanImport(read, MatchColumns(read.rows.front()), {}, {});
    QCOMPARE(plan.notes.back().text,
             QStringLiteral("Riga 5, Prezzo: \"caro\" non è un importo: la riga resta fuori."));
}

void TestCardImport::columnsAreMatchedByTheirNames_data() {
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QList<int>>("fields");
    // Converts each ImportField to int, so that the expected and matched lists are plain
    // QList<int> values that QCOMPARE can compare.
    const auto f = [](ImportField field) {
        return int(field);
    };
    QTest::newRow("Italian, with units and accents")
        << QStringList{"Denominazione",  "Produttore",     "N. lotto",   "Prezzo (€)",
                       "Acidità totale", "Zuccheri (g/l)", "Codice EAN", "Bottiglie del lotto"}
        << QList<int>{f(ImportField::Prodotto), f(ImportField::Imbottigliatore),
                      f(ImportField::Lotto),    f(ImportField::Prezzo),
                      f(ImportField::Acidita),  f(ImportField::Zuccheri),
                      f(ImportField::Ean),      f(ImportField::Bottiglie)};
    QTest::newRow("English") << QStringList{"Wine",    "Winery",      "Lot",  "Price",
                                            "Alcohol", "Ingredients", "Notes"}
                             << QList<int>{
                                    f(ImportField::Prodotto), f(ImportField::Imbottigliatore),
                                    f(ImportField::Lotto),    f(ImportField::Prezzo),
                                    f(ImportField::Alcol),    f(ImportField::Ingredienti),
                                    f(ImportField::Note)};
    // The export's own header names map back to their fields (rigo 1 to Cima, 3 to Rosso, 9 to
    // Calce, as in ExpectedFile). The lowercase "prodotto" repeats a field that is already taken,
    // so it gets None, just like the unknown "Colore".
    QTest::newRow("the export's own columns, a name twice, an unknown one")
        << QStringList{"Prodotto",         "Etichetta rigo 1", "Etichetta rigo 3",
                       "Etichetta rigo 9", "prodotto",         "Colore"}
        << QList<int>{f(ImportField::Prodotto), f(ImportField::Cima), f(ImportField::Rosso),
                      f(ImportField::Calce),    f(ImportField::None), f(ImportField::None)};
    // A bare euro sign is enough to mark the price column, and the "%" in "Alcol % vol" does not
    // stop a match.
    QTest::newRow("a euro sign alone, the volume with its percent")
        << QStringList{"€", "Alcol % vol"}
        << QList<int>{f(ImportField::Prezzo), f(ImportField::Alcol)};
}

void TestCardImport::columnsAreMatchedByTheirNames() {
    QFETCH(QStringList, header);
    QFETCH(QList<int>, fields);
    QList<int> matched;
    // MatchColumns yields one ImportField per header cell, in header order, so the list lines up
    // with the columns.
    for (ImportField field : MatchColumns(header))
        matched << int(field);
    QCOMPARE(matched, fields);
}

void TestCardImport::pricesAreAmountsOrLeftOut_data() {
    QTest::addColumn<QString>("price");
    // The check looks at stored, not price. An empty price (the "editor" row) is still kept and
    // stored as "0,00".
    QTest::addColumn<QString>("stored"); // empty: the row is left out
    QTest::newRow("point and euro sign") << QStringLiteral("12.50 €") << QStringLiteral("12,50");
    QTest::newRow("comma, one decimal") << QStringLiteral("12,5") << QStringLiteral("12,50");
    // Both grouping styles give the same value. A point followed by exactly three digits counts as
    // a thousands separator, so "1.250" is 1250, not 1.25.
    QTest::newRow("thousands with a point")
        << QStringLiteral("1.250,00") << QStringLiteral("1250,00");
    QTest::newRow("thousands with a comma")
        << QStringLiteral("1,250.00") << QStringLiteral("1250,00");
    QTest::newRow("a point grouping thousands")
        << QStringLiteral("1.250") << QStringLiteral("1250,00");
    QTest::newRow("EUR before") << QStringLiteral("EUR 9") << QStringLiteral("9,00");
    QTest::newRow("empty, as the editor stores it") << QString() << QStringLiteral("0,00");
    QTest::newRow("words") << QStringLiteral("su richiesta") << QString();
    QTest::newRow("a range") << QStringLiteral("10-12") << QString();
    // "1.25.0" has two points with groups that are not three digits long, so it is read as no
    // amount.
    QTest::newRow("badly grouped") << QStringLiteral("1.25.0") << QString();
}

void TestCardImport::pricesAreAmountsOrLeftOut() {
    QFETCH(QString, price);
    QFETCH(QString, stored);
    // The table is built directly, without rowNumbers. The expected note still says "Riga 2",
    // which is the data row's position with the header counted as row 1.
    TableRead table;
    table.rows = {{QStringLiteral("Prodotto"), QStringLiteral("Prezzo")},
                  {QStringLiteral("Rosso"), price}};
    const ImportPlan plan = PlanImport(table, MatchColumns(table.rows.front()), {}, {});
    // A rejected price must leave out the whole row and yield exactly one note, which quotes the
    // price as it was written.
    if (stored.isEmpty()) {
        QCOMPARE(plan.cards.size(), std::size_t(0));
        QCOMPARE(plan.notes.size(), std::size_t(1));
        QCOMPARE(plan.notes.front().text,
                 QStringLiteral("Riga 2, Prezzo: \"%1\" non è un importo: la riga resta fuori.")
                     .arg(price));
        return;
    }
    QCOMPARE(plan.cards.size(), std::size_t(1));
    // Stored prices always have a decimal comma and two decimals: "12,5" becomes "12,50" and "EUR
    // 9" becomes "9,00".
    QCOMPARE(LoadText(plan.cards.front().card.Prezzo), stored);
}

void TestCardImport::whatCannotGoInAsItIsIsSaid_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("cut"); // ImportChoices::cutTooLong
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("leftOut");
    // In each row, header names the tested column, value is its cell, note is the only note
    // expected (or none if empty), and leftOut says whether the row is dropped.
    QTest::newRow("a character windows-1252 lacks, as the editor says")
        << "Imbottigliatore" << QStringLiteral("Cantina \u2264 Gelsi") << true
        << QStringLiteral("Riga 2, Imbottigliatore: i caratteri \u2264 non possono essere "
                          "archiviati e diventano \"?\".")
        << false;
    // With cutTooLong false, a 51-character lot (the field holds 50) rejects the row instead of
    // cutting it.
    QTest::newRow("too long, the row left out when asked")
        << "Lotto" << QString(51, u'L') << false
        << QStringLiteral("Riga 2, Lotto: testo troppo lungo (51 caratteri, ne entrano 50): la "
                          "riga resta fuori.")
        << true;
    // The note names the field ("Alcol % vol") rather than the column header ("Alcol"). A figure
    // that cannot be read empties just that field and keeps the row.
    QTest::newRow("a figure that is no number stays empty")
        << "Alcol" << QStringLiteral("circa 13") << true
        << QStringLiteral("Riga 2, Alcol % vol: \"circa 13\" non è un numero: resta vuoto.")
        << false;
    QTest::newRow("a unit after the figure is no trouble")
        << "Zuccheri" << QStringLiteral("2,5 g/l") << true << QString() << false;
    // The stored price keeps two decimals, so 12,345 is rounded to 12,35 and a note says so.
    QTest::newRow("a price in tenths of a cent, rounded")
        << "Prezzo" << QStringLiteral("12,345") << true
        << QStringLiteral("Riga 2, Prezzo: 12,345 arrotondato a 12,35.") << false;
    QTest::newRow("bottles with a thousands point")
        << "Bottiglie" << QStringLiteral("3.000") << true << QString() << false;
}

void TestCardImport::whatCannotGoInAsItIsIsSaid() {
    QFETCH(QString, header);
    QFETCH(QString, value);
    QFETCH(bool, cut);
    QFETCH(QString, note);
    QFETCH(bool, leftOut);
    TableRead table;
    // Each table has a Prodotto column plus the one column under test, so every kept row yields
    // exactly one card.
    table.rows = {{QStringLiteral("Prodotto"), header}, {QStringLiteral("Rosso"), value}};
    ImportChoices choices;
    choices.cutTooLong = cut;
    const ImportPlan plan = PlanImport(table, MatchColumns(table.rows.front()), {}, choices);
    QStringList notes;
    for (const ImportNote& each : plan.notes)
        notes << each.text;
    // The whole list of notes is compared, so an empty note in the data means the plan must
    // produce no notes at all.
    QCOMPARE(notes, note.isEmpty() ? QStringList() : QStringList{note});
    QCOMPARE(plan.cards.size(), std::size_t(leftOut ? 0 : 1));
    // Only in these two rows is the card's back label checked: "2,5 g/l" gives a sugar amount of
    // 2.5, and "3.000" gives 3000 bottles.
    if (header == u"Zuccheri")
        QCOMPARE(plan.cards.front().backLabel[Analyte::Sugar], Amount(2.5));
    if (header == u"Bottiglie")
        QCOMPARE(plan.cards.front().backLabel.bottles, 3000);
}

void TestCardImport::workbooksMadeByLibreOfficeReadAsTheirCsv_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("xlsx") << QStringLiteral("xlsx");
    QTest::newRow("ods") << QStringLiteral("ods");
}

// LibreOffice makes the workbook from the CSV, as a winery's spreadsheet saves it; it reads the
// numbers as numbers (12 and 13,5), its dates as dates: the table reads as the CSV does.
void TestCardImport::workbooksMadeByLibreOfficeReadAsTheirCsv() {
    QFETCH(QString, format);
    // The test is skipped, not failed, when soffice is not on the PATH.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is missing");
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("vini.csv"));
    // A date row is added after the wine list so the workbook's date cell can be checked; it must
    // not come out in the workbook's own date form.
    QVERIFY(WriteBytes(csv, WineList + "Data;2024-03-01\r\n"));
    // The CSV filter: ";" between fields, '"' around texts, UTF-8 (76), from the first line,
    // dates in the ISO form found.
    const ProgramRun run = RunProgram(
        soffice,
        {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("lo")),
         QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1,,1033,false,true"),
         QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), folder.path(), csv});
    QCOMPARE(run.exitCode, 0);
    const TableRead read = ReadTable(folder.filePath(QStringLiteral("vini.") + format));
    QCOMPARE(read.error, QString());
    QCOMPARE(read.kind, format);
    // LibreOffice names the single sheet after the CSV file, so the workbook has exactly one
    // sheet, "vini".
    QCOMPARE(read.sheets, QStringList{QStringLiteral("vini")});
    const TableRead fromCsv = ReadCsv(WineList);
    // The workbook has one row more than ReadCsv(WineList) gives, namely the date row, which is
    // checked separately at the end.
    QCOMPARE(read.rows.size(), fromCsv.rows.size() + 1);
    // Every CSV row, including the one with a line break inside its field, must read back the same
    // from the workbook once trailing empty cells are stripped from both sides.
    for (std::size_t i = 0; i < fromCsv.rows.size(); ++i) {
        QStringList expected = fromCsv.rows[i];
        // Trailing empty cells are no cells in a workbook.
        while (!expected.isEmpty() && expected.last().isEmpty())
            expected.removeLast();
        QStringList got = read.rows[i];
        while (!got.isEmpty() && got.last().isEmpty())
            got.removeLast();
        QCOMPARE(got, expected);
    }
    // The date is expected in the form "01/03/2024", not the ISO form written in the CSV.
    QCOMPARE(read.rows.back(), (QStringList{QStringLiteral("Data"), QStringLiteral("01/03/2024")}));
}

// `--prova` says what will happen and writes nothing; without it the cards are appended, each
// record byte by byte as the editor would store it, with its back label.
void TestCardImport::trialSaysWhatWillHappenThenTheImportWritesTheRecords() {
    QTemporaryDir folder;
    // The runtime folder goes only to NoDisplay; the program copy, the CSV and the archive all sit
    // in folder, which is also the last argument given to RunProgram.
    QTemporaryDir runtime;
    const QString program = folder.filePath(QStringLiteral("brindora"));
    QVERIFY(QFile::copy(QStringLiteral(BRINDORA_EXECUTABLE), program));
    QVERIFY(WriteBytes(folder.filePath(QStringLiteral("vini.csv")), WineList));
    // One card already there, which the file's first wine repeats with another lot.
    const QByteArray before = Stored(Card("Rosso di Collina", "Gelsi", "L23", "11,00"));
    const QString archive = folder.filePath(QStringLiteral("Etichette_Verticali.pro"));
    QVERIFY(WriteBytes(archive, before));
    const auto brindora = [&](const QStringList& arguments) {
        return RunProgram(program, arguments, NoDisplay(runtime.path()), folder.path());
    };
    // Data rows 2 to 7: row 4 is dropped for its price, and row 6 repeats row 2's product and lot
    // and is dropped even though its bottler differs. Row 5's line break becomes a space, and row
    // 7 is cut to 50 characters. That gives four cards added and two rows left out.
    const QString report =
        QStringLiteral(
            "%1 (CSV in UTF-8): colonne Vino → Prodotto, Cantina → Imbottigliatore, Lotto → "
            "Lotto, Prezzo € → Prezzo, Colore (non importata), Alcol % vol → Alcol % vol, "
            "Ingredienti → Ingredienti.\n"
            "Etichette_Verticali.pro: 4 schede da aggiungere, 2 righe lasciate fuori.\n"
            "Riga 4, Prezzo: \"su richiesta\" non è un importo: la riga resta fuori.\n"
            "Riga 5, Prodotto: gli a capo diventano spazi.\n"
            "Riga 6: stessi prodotto e lotto della riga 2: la riga resta fuori.\n"
            "Riga 7, Prodotto: testo troppo lungo (75 caratteri, ne entrano 50): tagliato a "
            "\"Vino dal nome lunghissimo che nessun campo della s\".\n")
            .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("vini.csv"))));

    // In trial mode the report is printed with a closing line, the exit code is 0, and the archive
    // and the back-label folder are left untouched.
    ProgramRun run = brindora({QStringLiteral("--importa"), QStringLiteral("verticali"),
                               QStringLiteral("vini.csv"), QStringLiteral("--prova")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, report + QStringLiteral("Prova: niente è stato scritto.\n"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(FileBytes(archive), before);
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Retro_Etichette_Verticali"))));

    // The real run prints the same report and then the range of positions added: after the single
    // existing card, the new cards take positions 2 to 5.
    run = brindora(
        {QStringLiteral("--importa"), QStringLiteral("verticali"), QStringLiteral("vini.csv")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out,
             report + QStringLiteral("Etichette_Verticali.pro: aggiunte le schede da 2 a 5.\n"));
    QCOMPARE(run.exitCode, 0);
    // Prices are normalised ("12.50 €" to "12,50", "1.250,00" to "1250,00", "7,5" to "7,50"), and
    // the empty price of row 5 becomes "0,00".
    QCOMPARE(FileBytes(archive),
             before + Stored(Card("Rosso di Collina", "Cantina Gelsi; Verona", "L24", "12,50")) +
                 Stored(Card("Bianco \"Riserva\"", "Gelsi", "L25", "1250,00")) +
                 Stored(Card("Passito di Pianura", "Gelsi", "L27", "0,00")) +
                 Stored(Card("Vino dal nome lunghissimo che nessun campo della s", "Gelsi", "L28",
                             "7,50")));
    // The back labels: the alcohol and the ingredients where the row gives them.
    const QByteArray first =
        FileBytes(folder.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini")));
    QVERIFY2(first.startsWith("[Retro]\nIngredienti=uve, solfiti\nTestoLibero=\n\n[Analisi]\n"
                              "Alcol=13.5\n"),
             first.constData());
    // Card 3 is the Bianco row. Spumante's 11,5 never appears because that row was dropped.
    QVERIFY(FileBytes(folder.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_3.ini")))
                .contains("\nAlcol=12\n"));
}

// The last back label cannot be written (its name is taken by a folder): none of the new cards
// stays, the files beside them are as they were, the archive is byte for byte as it was, its
// damaged last piece too. Once the way is clear the import goes through, and what an older copy
// left at the new positions (a logo) goes with the cards' coming.
void TestCardImport::anImportThatFailsPartWayLeavesTheArchive() {
    QTemporaryDir folder;
    const QDir programFolder(folder.path());
    const QByteArray card = Stored(Card("Rosso", "Gelsi", "L1", "5,00"));
    // Eleven extra bytes follow the one whole record, which makes a damaged last piece. The new
    // cards then take positions 2 and 3, as the stale Logo_2.jpg and the blocked Retro_3.ini show.
    const QByteArray before = card + "DANNEGGIATO";
    const QString archive = folder.filePath(QStringLiteral("Etichette_Verticali.pro"));
    QVERIFY(WriteBytes(archive, before));
    const QString staleLogo =
        folder.filePath(QStringLiteral("Logo_Etichette_Verticali/Logo_2.jpg"));
    QVERIFY(WriteBytes(staleLogo, "un logo di prima"));
    const QString blocked =
        folder.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_3.ini"));
    // A folder created at the path of the second new card's back label makes writing that file
    // fail.
    QVERIFY(QDir().mkpath(blocked));
    // The table has no price or bottler column, so each card gets an empty bottler and a price of
    // "0,00".
    const TableRead table = ReadCsv("Vino;Lotto;Alcol\nBianco;L2;12\nRosato;L3;12,5\n");
    const ImportPlan plan = PlanImport(table, MatchColumns(table.rows.front()), {}, {});
    QCOMPARE(plan.cards.size(), std::size_t(2));
    QString failed;
    // ApplyImport reports the failure by throwing FileError, and Path() gives the file it could
    // not write.
    try {
        ApplyImport(programFolder, Orientation::Verticale, plan);
    } catch (const FileError& error) {
        failed = error.Path();
    }
    QCOMPARE(failed, blocked);
    // After the failure the archive keeps its damaged tail, the first card's Retro_2.ini does not
    // remain, and the stale logo is still in place.
    QCOMPARE(FileBytes(archive), before);
    QVERIFY(!QFileInfo::exists(
        folder.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini"))));
    QCOMPARE(FileBytes(staleLogo), QByteArray("un logo di prima"));

    QVERIFY(QDir(blocked).removeRecursively());
    // Once the folder is gone, ApplyImport returns the number of cards added. The archive then
    // holds the old card followed by the two new ones, with the eleven damaged bytes gone, and the
    // stale logo at position 2 has been removed.
    QCOMPARE(ApplyImport(programFolder, Orientation::Verticale, plan), 2);
    QCOMPARE(FileBytes(archive), card + Stored(Card("Bianco", "", "L2", "0,00")) +
                                     Stored(Card("Rosato", "", "L3", "0,00")));
    QVERIFY(!QFileInfo::exists(staleLogo));
    QVERIFY(FileBytes(folder.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_3.ini")))
                .contains("\nAlcol=12.5\n"));
}

namespace {

// A cell of a flat OpenDocument spreadsheet as LibreOffice saves it: its type, its value and
// the text it shows.
struct ShownCell {
    // The office:value-type attribute, for example "string", "float" or "currency".
    QString type;
    // The office:value attribute, the number behind a numeric cell, such as "12.5". It is empty
    // for text cells.
    QString value;
    QString text;
};

// Walks the XML in a single pass. Each table-row start opens a new row, and each table-cell is
// added to the current row. Cells that appear before any row are ignored.
std::vector<std::vector<ShownCell>> FlatRows(const QByteArray& fods) {
    std::vector<std::vector<ShownCell>> rows;
    QXmlStreamReader xml(fods);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"table-row")
            rows.emplace_back();
        else if (xml.isStartElement() && xml.name() == u"table-cell" && !rows.empty()) {
            const auto attributes = xml.attributes();
            // toInt() gives 0 when the repeat attribute is missing, so max() makes that count as a
            // single cell.
            const int repeat = std::max(
                1, attributes.value(QLatin1String("table:number-columns-repeated")).toInt());
            ShownCell cell{attributes.value(QLatin1String("office:value-type")).toString(),
                           attributes.value(QLatin1String("office:value")).toString(),
                           {}};
            // The file is indented: what stands between its elements is no text of the cell.
            cell.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            // Copies are capped at 40, which still covers the columns read below (the highest is
            // 26).
            for (int i = 0; i < std::min(repeat, 40); ++i)
                rows.back().push_back(cell);
        }
    }
    return rows;
}

} // namespace

// The workbook the terminal exports, opened by LibreOffice: texts as texts (a formula's look
// too), prices as euro amounts, figures as numbers, the header frozen and filtered; imported
// again into an empty folder it gives the same records and back labels, byte for byte.
void TestCardImport::exportedWorkbookReadsBackInLibreOfficeAndInTheImport() {
    QTemporaryDir folder;
    QTemporaryDir runtime;
    const QString program = folder.filePath(QStringLiteral("brindora"));
    QVERIFY(QFile::copy(QStringLiteral(BRINDORA_EXECUTABLE), program));
    // The Note looks like a formula and Cima looks like a number, so they check that the export
    // keeps both as text.
    CardBytes first = Card("Rosso di Collina", "Cantina Gelsi", "L24", "12,50");
    first[Note] = "=SOMMA(A1:A2)";
    first[Cima] = "+39 045 123456";
    // The byte E9 is é in windows-1252, and the lot "007" must keep its leading zeros.
    const CardBytes second = Card("Ros\xE9 del Vigneto", "Gelsi", "007", "8,00");
    const QByteArray archive = Stored(first) + Stored(second);
    QVERIFY(WriteBytes(folder.filePath(QStringLiteral("Etichette_Verticali.pro")), archive));
    // Only card 1 gets a back label, and it is compared byte for byte after the round trip.
    const QByteArray back = "[Retro]\nIngredienti=uve, solfiti\nTestoLibero=\n\n[Analisi]\n"
                            "Alcol=13.5\nZuccheri=\nAcidita=\nGlicerolo=\n\n[Nutrizione]\n"
                            "EnergiaKJ=\nEnergiaKcal=\nGrassi=\nSaturi=\nCarboidrati=\n"
                            "Zuccheri=\nProteine=\nSale=\n\n[Imballaggio]\nBottiglia=GL 71\n"
                            "Tappo=\nCapsula=\nGabbietta=\nEtichetta=\n\n[Codici]\n"
                            "EAN=8001234567897\nStampaEAN=0\nELabel=0\nBottiglie=3000\n";
    QVERIFY(
        WriteBytes(folder.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_1.ini")), back));
    ProgramRun run = RunProgram(
        program,
        {QStringLiteral("--esporta"), QStringLiteral("verticali"), QStringLiteral("vini.xlsx")},
        NoDisplay(runtime.path()), folder.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out,
             QStringLiteral("Etichette_Verticali.pro: 2 schede nel file %1.\n")
                 .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("vini.xlsx")))));
    QCOMPARE(run.exitCode, 0);

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The LibreOffice checks run only when soffice is installed; the re-import below runs either
    // way.
    if (!soffice.isEmpty()) {
        run = RunProgram(soffice, {QStringLiteral("-env:UserInstallation=file://") +
                                       folder.filePath(QStringLiteral("lo")),
                                   QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                   QStringLiteral("fods"), QStringLiteral("--outdir"),
                                   folder.path(), folder.filePath(QStringLiteral("vini.xlsx"))});
        QCOMPARE(run.exitCode, 0);
        const QByteArray fods = FileBytes(folder.filePath(QStringLiteral("vini.fods")));
        const auto rows = FlatRows(fods);
        QVERIFY(rows.size() >= 3);
        // The column indices follow the export's layout: 0 Prodotto, 2 Lotto, 3 Prezzo, 4 Cima, 13
        // Note, 16 Alcol % vol, 20 EAN, 26 Bottiglie.
        const auto at = [&rows](int row, int column) {
            return rows[std::size_t(row)][std::size_t(column)];
        };
        QCOMPARE(at(0, 0).text, QStringLiteral("Prodotto"));
        QCOMPARE(at(0, 16).text, QStringLiteral("Alcol % vol"));
        // Texts stay texts, even those that look like a formula or a number.
        QCOMPARE(at(1, 4).type, QStringLiteral("string"));
        QCOMPARE(at(1, 4).text, QStringLiteral("+39 045 123456"));
        QCOMPARE(at(1, 13).type, QStringLiteral("string"));
        QCOMPARE(at(1, 13).text, QStringLiteral("=SOMMA(A1:A2)"));
        QCOMPARE(at(2, 2).type, QStringLiteral("string"));
        QCOMPARE(at(2, 2).text, QStringLiteral("007"));
        QCOMPARE(at(2, 0).text, QStringLiteral("Rosé del Vigneto"));
        // The price an amount in euro with two decimals; one that is no amount, as written.
        QVERIFY2(at(1, 3).type == u"float" || at(1, 3).type == u"currency",
                 qPrintable(at(1, 3).type));
        QCOMPARE(at(1, 3).value, QStringLiteral("12.5"));
        QVERIFY2(at(1, 3).text.contains(QStringLiteral("12")) &&
                     at(1, 3).text.contains(QStringLiteral("50")) &&
                     at(1, 3).text.contains(QChar(0x20AC)),
                 qPrintable(at(1, 3).text));
        QCOMPARE(at(2, 3).value, QStringLiteral("8"));
        QCOMPARE(at(1, 16).type, QStringLiteral("float"));
        QCOMPARE(at(1, 16).value, QStringLiteral("13.5"));
        QCOMPARE(at(1, 20).type, QStringLiteral("string"));
        // The 13-digit EAN is stored as a string, so it is not turned into a number.
        QCOMPARE(at(1, 20).text, QStringLiteral("8001234567897"));
        QCOMPARE(at(1, 26).value, QStringLiteral("3000"));
        // The header's filter buttons shown (LibreOffice without a window keeps no frozen rows).
        QVERIFY(fods.contains("table:display-filter-buttons=\"true\""));
    }

    // Imported again, the same cards and back labels.
    QTemporaryDir again;
    // The program is copied into a new empty folder, so the import starts with no archive and no
    // back labels.
    QVERIFY(QFile::copy(program, again.filePath(QStringLiteral("brindora"))));
    run = RunProgram(again.filePath(QStringLiteral("brindora")),
                     {QStringLiteral("--importa"), QStringLiteral("verticali"),
                      folder.filePath(QStringLiteral("vini.xlsx"))},
                     NoDisplay(runtime.path()), again.path());
    QCOMPARE(run.exitCode, 0);
    // With no rows left out, the count line has no left-out part. The import starts at position 1
    // because the archive was empty.
    QVERIFY2(run.out.endsWith(QStringLiteral("Etichette_Verticali.pro: 2 schede da aggiungere.\n"
                                             "Etichette_Verticali.pro: aggiunte le schede da 1 a "
                                             "2.\n")),
             qPrintable(run.out));
    // The archive and Retro_1.ini must match the originals byte for byte, and no Retro_2.ini may
    // exist because the second card had no back label.
    QCOMPARE(FileBytes(again.filePath(QStringLiteral("Etichette_Verticali.pro"))), archive);
    QCOMPARE(FileBytes(again.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_1.ini"))),
             back);
    QVERIFY(!QFileInfo::exists(
        again.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini"))));
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// TestCardImport is declared with Q_OBJECT in this .cpp file.
QTEST_GUILESS_MAIN(TestCardImport)
#include "tst_card_import.moc"
