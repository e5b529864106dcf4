// `brindora --stampa`, run as a bottling line runs it: the built program copied into a program
// folder that the test writes (archives, a logo file, Brindora.ini), with no display. Its sheets
// are those the print dialog gives for the same card and choices, to a PDF file and through the
// real CUPS queue (set up by scripts/print-queue when run as root); several cards flow over the
// sheets in the order asked; wrong arguments, an unreadable archive and a card the archive lacks
// give their messages and exit codes and print nothing; a back label's EAN-13 and e-label QR code
// print and scan as from the screens.

#include "archive/Orientation.h"
#include "editor/Editor.h"
#include "export/HandFiles.h"
#include "support/Codes.h"
#include "support/DiskFull.h"
#include "support/Files.h"
#include "support/ModalBoxes.h"
#include "support/PdfPages.h"
#include "support/PrintDialogs.h"
#include "support/PrintQueue.h"
#include "support/Programs.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QSizeF Upright(95, 120);

// Three cards, each named by a word no other text of the fixture holds. The third has blanks
// and a tab around its heading, which the editor does not show, and a letter of the code page.
CardBytes LabelCard(const QByteArray& product, const QByteArray& name, const QByteArray& heading,
                    const QByteArray& line3) {
    CardBytes card;
    card[Prodotto] = product;
    card[Cima] = heading;
    card[Nome] = name;
    card[Sottotitolo] = "Vino rosso";
    card[Rigo01] = "Imbottigliato da Gelsi, Verona";
    card[Rigo02] = "Contiene solfiti";
    card[Rigo03] = line3;
    card[Rigo04] = "13% vol";
    card[Rosso] = "Prodotto in Italia";
    card[Calce] = "Lotto 7";
    return card;
}
const QByteArray Cards =
    Record(LabelCard("Rosso di Collina", "Collina", "Cantina Gelsi", "750 ml")) +
    Record(LabelCard("Rosso di Pianura", "Pianura", "Cantina Gelsi", "75 cl")) +
    Record(LabelCard("Ros\xE9 del Vigneto", "Vigneto", "\t Cantina Vigneti  ", "Ros\xE9"));
const QStringList Names = {QStringLiteral("Collina"), QStringLiteral("Pianura"),
                           QStringLiteral("Vigneto")};

const QString Vertical = QStringLiteral("Etichette_Verticali.pro");
const QString Horizontal = QStringLiteral("Etichette_Orizzontali.pro");

// The logo file of the second card: a red bar and a blue disc, drawn here.
QByteArray LogoJpeg() {
    QImage logo(600, 250, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.fillRect(40, 60, 300, 80, QColor(0xC0, 0x10, 0x20));
    painter.setBrush(QColor(0x10, 0x40, 0xC0));
    painter.drawEllipse(380, 30, 180, 180);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "JPG", 90);
    return jpeg;
}

// A program folder of its own: the program, the archives of both orientations holding the three
// cards, and the second card's logo in each.
class ProgramFolder {
public:
    ProgramFolder() {
        const QString program = path(QStringLiteral("brindora"));
        ready_ =
            folder_.isValid() && QFile::copy(QStringLiteral(BRINDORA_EXECUTABLE), program) &&
            QFile::setPermissions(program,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
            WriteBytes(path(Vertical), Cards) && WriteBytes(path(Horizontal), Cards) &&
            WriteBytes(path(QStringLiteral("Logo_Etichette_Verticali/Logo_2.jpg")), LogoJpeg()) &&
            WriteBytes(path(QStringLiteral("Logo_Etichette_Orizzontali/Logo_2.jpg")), LogoJpeg());
    }

    bool ready() const { return ready_; }
    QString path(const QString& name) const { return folder_.filePath(name); }
    QDir dir() const { return QDir(folder_.path()); }

    // Runs the program in the folder with no display at all: printing must not need one.
    ProgramRun Brindora(const QStringList& arguments) const {
        return RunProgram(path(QStringLiteral("brindora")), arguments, NoDisplay(runtime_.path()),
                          folder_.path());
    }

private:
    QTemporaryDir folder_;
    QTemporaryDir runtime_; // Qt's runtime files, so that it has nothing to complain about
    bool ready_ = false;
};

QString Word(Orientation orientation) {
    return orientation == Orientation::Verticale ? QStringLiteral("verticali")
                                                 : QStringLiteral("orizzontali");
}

} // namespace

Q_DECLARE_METATYPE(Orientation)

class TestArchivePrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sameSheetsAsThePrintDialog_data();
    void sameSheetsAsThePrintDialog();
    void cardsFlowOverTheSheetsInTheOrderAsked_data();
    void cardsFlowOverTheSheetsInTheOrderAsked();
    void realQueuePrintsAsThePrintDialog();
    void wrongArgumentsAndArchivesPrintNothing_data();
    void wrongArgumentsAndArchivesPrintNothing();
    void helpListsTheBatchPrint();
    void aLogoThatCannotBeReadIsSaid();
    void aPdfTheDiskRefusesLeavesTheOldOne();
    void backLabelsPrintBesideTheirFronts_data();
    void backLabelsPrintBesideTheirFronts();
    void aDamagedBackLabelPrintsNothing();
    void backLabelsCarryTheirCodes();
    void backLabelPrintedShortIsSaid_data();
    void backLabelPrintedShortIsSaid();
    void withdrawnCardsAreNotPrinted_data();
    void withdrawnCardsAreNotPrinted();
    void eachCardPrintsInItsDesignOrTheOneAsked();
    void printShopFileFromTheTerminal();
    void numberedLotInThreeGoes();

private:
    // Prints the card at `position` from the editor's print dialog, as a user does.
    void PrintFromTheEditor(Orientation orientation, int position, const LabelChoices& choices);

    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<ModalBoxes> modal_;
};

void TestArchivePrint::initTestCase() {
    for (const char* tool : {"pdftotext", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 "poppler-utils is missing");
}

void TestArchivePrint::init() {
    folder_ = std::make_unique<ProgramFolder>();
    QVERIFY(folder_->ready());
    modal_ = std::make_unique<ModalBoxes>();
}

void TestArchivePrint::cleanup() {
    QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join(u',')));
    modal_.reset();
    folder_.reset();
}

void TestArchivePrint::PrintFromTheEditor(Orientation orientation, int position,
                                          const LabelChoices& choices) {
    Editor editor(orientation, folder_->dir());
    editor.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("cmdPrimo")), Qt::LeftButton);
    for (int i = 1; i < position; ++i)
        QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("cmdAvanti")), Qt::LeftButton);
    QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(),
             QString::number(position));
    QVERIFY2(PrintFromEditor(*modal_, &editor,
                             [&](QPrintDialog* dialog) { ChooseLabels(dialog, choices); }),
             "no print screen");
    QVERIFY(modal_->boxes().isEmpty());
}

void TestArchivePrint::sameSheetsAsThePrintDialog_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("sheet"); // entry of the dialog's list
    QTest::addColumn<QString>("foglio");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("summary");
    QTest::newRow("card with its logo file, five on A4 4-up from position 3")
        << Orientation::Verticale << 2 << 5 << 1 << QStringLiteral("a4-4") << 3
        << QStringLiteral("Etichette_Verticali.pro: 5 etichette di 1 scheda su 2 fogli");
    QTest::newRow("card without logo file: the editor's default picture, one per sheet")
        << Orientation::Verticale << 1 << 2 << 0 << QStringLiteral("singolo") << 1
        << QStringLiteral("Etichette_Verticali.pro: 2 etichette di 1 scheda su 2 fogli");
    QTest::newRow("horizontal, Herma from the last cell, turned")
        << Orientation::Orizzontale << 3 << 2 << 3 << QStringLiteral("herma-10809") << 4
        << QStringLiteral("Etichette_Orizzontali.pro: 2 etichette di 1 scheda su 2 fogli");
    QTest::newRow("horizontal on a roll, short edge first: a page a label, turned")
        << Orientation::Orizzontale << 2 << 2 << 6 << QStringLiteral("rotolo") << 1
        << QStringLiteral("Etichette_Orizzontali.pro: 2 etichette di 1 scheda su rotolo");
}

// One card with the same choices, from the command line and from the editor's print dialog,
// both into a PDF file: the same sheets, pixel for pixel, and the same text.
void TestArchivePrint::sameSheetsAsThePrintDialog() {
    QFETCH(Orientation, orientation);
    QFETCH(int, position);
    QFETCH(int, copies);
    QFETCH(int, sheet);
    QFETCH(QString, foglio);
    QFETCH(int, first);
    QFETCH(QString, summary);

    const QString batch = folder_->path(QStringLiteral("lotto.pdf"));
    const ProgramRun run = folder_->Brindora(
        {QStringLiteral("--stampa"), Word(orientation), QStringLiteral("--schede"),
         QString::number(position), QStringLiteral("--copie"), QString::number(copies),
         QStringLiteral("--foglio"), foglio, QStringLiteral("--prima-posizione"),
         QString::number(first), QStringLiteral("--pdf"), QStringLiteral("lotto.pdf")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, summary + QStringLiteral(", nel file %1.\n").arg(batch));
    QCOMPARE(run.exitCode, 0);

    const QString dialog = folder_->path(QStringLiteral("finestra.pdf"));
    LabelChoices choices;
    choices.sheet = sheet;
    choices.first = first;
    choices.copies = copies;
    choices.pdf = dialog;
    PrintFromTheEditor(orientation, position, choices);
    if (QTest::currentTestFailed())
        return;

    const QList<QImage> expected = RasterisePdf(dialog, 100);
    const QList<QImage> printed = RasterisePdf(batch, 100);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(printed.size(), expected.size());
    for (qsizetype page = 0; page < printed.size(); ++page)
        QVERIFY2(printed[page] == expected[page], qPrintable(QString::number(page + 1)));
    const QString text = ReadPdfText(batch);
    QCOMPARE(text, ReadPdfText(dialog));
    QCOMPARE(text.count(Names[position - 1]), copies);
}

void TestArchivePrint::cardsFlowOverTheSheetsInTheOrderAsked_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("pages");
    QTest::addColumn<LabelBoxes>("boxes");
    QTest::addColumn<QStringList>("names"); // the card on each label of `boxes`

    const auto a4 = [](int page, int position) {
        const QPointF corners[] = {{7.5, 26}, {107.5, 26}, {7.5, 151}, {107.5, 151}};
        return LabelBox{page, QRectF(corners[position - 1], Upright)};
    };
    const QString collina = Names[0], pianura = Names[1], vigneto = Names[2];
    QTest::newRow("cards in the order given, the sheet asked, no correction in a PDF file")
        << QStringList{QStringLiteral("--schede"), QStringLiteral("3,1-2"),
                       QStringLiteral("--copie"),  QStringLiteral("2"),
                       QStringLiteral("--foglio"), QStringLiteral("a4-4")}
        << QByteArray("[Foglio]\nFormato=singolo\n[Correzione]\nBrindoraPDF\\X=3\n") << 2
        << LabelBoxes{a4(0, 1), a4(0, 2), a4(0, 3), a4(0, 4), a4(1, 1), a4(1, 2)}
        << QStringList{vigneto, vigneto, collina, collina, pianura, pianura};
    QTest::newRow("every card once, on the sheet of Brindora.ini")
        << QStringList() << QByteArray("[Foglio]\nFormato=a4-4\n") << 1
        << LabelBoxes{a4(0, 1), a4(0, 2), a4(0, 3)} << QStringList{collina, pianura, vigneto};
    QTest::newRow("the custom grid of Brindora.ini, from its second cell")
        << QStringList{QStringLiteral("--schede"),          QStringLiteral("2"),
                       QStringLiteral("--foglio"),          QStringLiteral("personalizzato"),
                       QStringLiteral("--prima-posizione"), QStringLiteral("2")}
        << QByteArray("[Foglio]\nFormato=singolo\nColonne=1\nRighe=2\nMargineSinistro=12\n"
                      "MargineSuperiore=20\nPassoOrizzontale=100\nPassoVerticale=130\n")
        << 1 << LabelBoxes{{0, QRectF(QPointF(12, 150), Upright)}} << QStringList{pianura};
}

// Several cards: each card's labels side by side, the cards in the order asked, over as many
// sheets as they need; the archive and Brindora.ini are only read.
void TestArchivePrint::cardsFlowOverTheSheetsInTheOrderAsked() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, ini);
    QFETCH(int, pages);
    QFETCH(LabelBoxes, boxes);
    QFETCH(QStringList, names);
    const QString settings = folder_->path(QStringLiteral("Brindora.ini"));
    QVERIFY(WriteBytes(settings, ini));

    const ProgramRun run =
        folder_->Brindora(QStringList{QStringLiteral("--stampa"), QStringLiteral("verticali"),
                                      QStringLiteral("--pdf"), QStringLiteral("lotto.pdf")} +
                          arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QString pdf = folder_->path(QStringLiteral("lotto.pdf"));
    CheckLabelSheets(pdf, boxes, pages, 0.15);
    if (QTest::currentTestFailed())
        return;
    const QList<PdfPage> words = ReadPdfWords(pdf);
    QCOMPARE(words.size(), pages);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        QStringList inside;
        for (const PdfWord& word : words[boxes[i].page].words) {
            if (boxes[i].mm.contains(word.mm.center()) && Names.contains(word.text))
                inside << word.text;
        }
        QCOMPARE(inside, QStringList{names[i]});
    }
    QCOMPARE(FileBytes(settings), ini);
    QCOMPARE(FileBytes(folder_->path(Vertical)), Cards);
}

// Through the shared CUPS queue, chosen by name: the printer's correction of Brindora.ini moves
// the labels as the print dialog moves them, on the same sheets.
void TestArchivePrint::realQueuePrintsAsThePrintDialog() {
    if (const QString missing = PrintQueue::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QByteArray ini = "[Correzione]\n" + PrintQueue::Name.toLatin1() + "\\X=1.5\n" +
                           PrintQueue::Name.toLatin1() + "\\Y=-0.5\n\n[Foglio]\nFormato=a4-4\n";
    const QString settings = folder_->path(QStringLiteral("Brindora.ini"));
    QVERIFY(WriteBytes(settings, ini));
    const QPointF shift(1.5, -0.5);
    const LabelBoxes boxes = {{0, QRectF(QPointF(107.5, 26) + shift, Upright)},
                              {0, QRectF(QPointF(7.5, 151) + shift, Upright)},
                              {0, QRectF(QPointF(107.5, 151) + shift, Upright)}};

    QString why;
    QString fromDialog;
    {
        const PrintQueue queue;
        LabelChoices choices;
        choices.sheet = 1;
        choices.first = 2;
        choices.copies = 3;
        PrintFromTheEditor(Orientation::Verticale, 3, choices);
        if (QTest::currentTestFailed())
            return;
        fromDialog = queue.WaitForPdf(&why);
        QVERIFY2(!fromDialog.isEmpty(), qPrintable(why));
    }
    // The dialog keeps the printer it printed on; the terminal's print changes nothing.
    const QByteArray kept = ini + "Stampante=" + PrintQueue::Name.toLatin1() + '\n';
    QCOMPARE(FileBytes(settings), kept);

    const PrintQueue queue;
    const ProgramRun run = folder_->Brindora(
        {QStringLiteral("--stampa"), QStringLiteral("verticali"), QStringLiteral("--schede"),
         QStringLiteral("3"), QStringLiteral("--copie"), QStringLiteral("3"),
         QStringLiteral("--prima-posizione"), QStringLiteral("2"), QStringLiteral("--stampante"),
         PrintQueue::Name});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QStringLiteral("Etichette_Verticali.pro: 3 etichette di 1 scheda su 1 "
                                     "foglio, stampante BrindoraPDF.\n"));
    QCOMPARE(run.exitCode, 0);
    const QString fromBatch = queue.WaitForPdf(&why);
    QVERIFY2(!fromBatch.isEmpty(), qPrintable(why));

    // The queue's filters re-render the sheet: a tenth or two off at most.
    CheckLabelSheets(fromDialog, boxes, 1, 0.3);
    CheckLabelSheets(fromBatch, boxes, 1, 0.3);
    QCOMPARE(ReadPdfText(fromBatch), ReadPdfText(fromDialog));
    QCOMPARE(FileBytes(settings), kept);
    QFile::remove(fromDialog);
    QFile::remove(fromBatch);
}

void TestArchivePrint::wrongArgumentsAndArchivesPrintNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("archive"); // the vertical archive; "<missing>": none
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error"); // what stderr starts with; %1 the archive's path
    QTest::addColumn<int>("exitCode");

    const auto print = [](const QStringList& more) {
        return QStringList{QStringLiteral("--stampa"), QStringLiteral("verticali"),
                           QStringLiteral("--pdf"), QStringLiteral("lotto.pdf")} +
               more;
    };
    const QString badCards = QStringLiteral(
        "--schede vuole posizioni da 1 in su e intervalli crescenti separati da virgole (3,5-9), "
        "non \"%1\".\n");
    QTest::newRow("an archive that is no archive")
        << QStringList{QStringLiteral("--stampa"), QStringLiteral("diagonali")} << Cards
        << QString()
        << QStringLiteral("--stampa vuole verticali oppure orizzontali, non "
                          "\"diagonali\".\n")
        << 2;
    for (const char* cards : {"0", "5-3", "1,,2", "2-", "tre", "1-2-3", "+2", " "})
        QTest::addRow("cards \"%s\"", cards)
            << print({QStringLiteral("--schede"), QLatin1String(cards)}) << Cards << QString()
            << badCards.arg(QLatin1String(cards)) << 2;
    for (const char* copies : {"0", "1000", "2,5", "-1"})
        QTest::addRow("copies \"%s\"", copies)
            << print({QStringLiteral("--copie=") + QLatin1String(copies)}) << Cards << QString()
            << QStringLiteral("--copie vuole un numero da 1 a 999, non \"%1\".\n")
                   .arg(QLatin1String(copies))
            << 2;
    QTest::newRow("a sheet it does not know")
        << print({QStringLiteral("--foglio"), QStringLiteral("a5")}) << Cards << QString()
        << QStringLiteral("--foglio vuole uno di singolo, a4-4, avery-l7169, herma-10809, "
                          "4x-98x144, personalizzato, rotolo, non \"a5\".\n")
        << 2;
    QTest::newRow("a first position the sheet lacks")
        << print({QStringLiteral("--foglio"), QStringLiteral("a4-4"),
                  QStringLiteral("--prima-posizione"), QStringLiteral("5")})
        << Cards << QString()
        << QStringLiteral("--prima-posizione vuole un numero da 1 a 4 per il foglio \"A4, 4 per "
                          "foglio\".\n")
        << 2;
    QTest::newRow("a first position on one label a sheet")
        << print({QStringLiteral("--prima-posizione"), QStringLiteral("2")}) << Cards << QString()
        << QStringLiteral("--prima-posizione vuole un numero da 1 a 1 per il foglio \"Una "
                          "etichetta per foglio A4\".\n")
        << 2;
    QTest::newRow("a PDF file and a printer")
        << print({QStringLiteral("--stampante"), PrintQueue::Name}) << Cards << QString()
        << QStringLiteral("--pdf e --stampante non vanno insieme.\n") << 2;
    QTest::newRow("a print shop's file and a PDF file")
        << print({QStringLiteral("--tipografia"), QStringLiteral("tipografia.pdf")}) << Cards
        << QString() << QStringLiteral("--tipografia e --pdf non vanno insieme.\n") << 2;
    QTest::newRow("a print shop's file and copies")
        << QStringList{QStringLiteral("--stampa"),     QStringLiteral("verticali"),
                       QStringLiteral("--tipografia"), QStringLiteral("tipografia.pdf"),
                       QStringLiteral("--copie"),      QStringLiteral("5")}
        << Cards << QString() << QStringLiteral("--tipografia e --copie non vanno insieme.\n") << 2;
    QTest::newRow("CMYK without a print shop's file")
        << print({QStringLiteral("--cmyk")}) << Cards << QString()
        << QStringLiteral("--cmyk vale solo con --tipografia.\n") << 2;
    QTest::newRow("a printer that is not there")
        << QStringList{QStringLiteral("--stampa"), QStringLiteral("verticali"),
                       QStringLiteral("--stampante"), QStringLiteral("Nessuna")}
        << Cards << QString() << QStringLiteral("La stampante \"Nessuna\" non c'è. Stampanti: ")
        << 2;
    QTest::newRow("a print option without --stampa")
        << QStringList{QStringLiteral("--copie"), QStringLiteral("2")} << Cards << QString()
        << QStringLiteral("--copie vale solo con --stampa.\n") << 2;
    QTest::newRow("checking and printing at once")
        << print({QStringLiteral("--verifica"), QStringLiteral("verticali")}) << Cards << QString()
        << QStringLiteral("--verifica e --stampa non vanno insieme.\n") << 2;
    QTest::newRow("no archive: it is not created")
        << print({}) << QByteArray("<missing>") << QString()
        << QStringLiteral("Impossibile leggere l'archivio %1: ") << 2;
    QTest::newRow("a damaged archive prints none of its cards")
        << print({}) << Cards + QByteArray(100, 'x') << QString()
        << QStringLiteral("Impossibile leggere l'archivio %1: ") << 2;
    QTest::newRow("a card the archive lacks: none printed")
        << print({QStringLiteral("--schede"), QStringLiteral("2,4-6")}) << Cards << QString()
        << QStringLiteral("La scheda 4 non è nell'archivio Etichette_Verticali.pro, che ne ha 3: "
                          "nessuna etichetta stampata.\n")
        << 1;
    QTest::newRow("a PDF file that cannot be written")
        << QStringList{QStringLiteral("--stampa"), QStringLiteral("verticali"),
                       QStringLiteral("--pdf"), QStringLiteral("manca/lotto.pdf")}
        << Cards << QString() << QStringLiteral("Impossibile scrivere il file PDF ") << 1;
    QTest::newRow("a side it does not know")
        << print({QStringLiteral("--lato"), QStringLiteral("sopra")}) << Cards << QString()
        << QStringLiteral("--lato vuole fronte, retro oppure entrambi, non \"sopra\".\n") << 2;
    QTest::newRow("an empty archive: nothing to print")
        << print({}) << QByteArray("")
        << QStringLiteral("Etichette_Verticali.pro: nessuna scheda da stampare.\n") << QString()
        << 0;
}

void TestArchivePrint::wrongArgumentsAndArchivesPrintNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, archive);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(int, exitCode);
    const QString path = folder_->path(Vertical);
    if (archive == "<missing>")
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(WriteBytes(path, archive));

    const ProgramRun run = folder_->Brindora(arguments);
    QCOMPARE(run.out, output);
    const QString expected = error.contains(u"%1") ? error.arg(path) : error;
    QVERIFY2(run.err.startsWith(expected) && run.err.isEmpty() == expected.isEmpty(),
             qPrintable(run.err));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(!QFile::exists(folder_->path(QStringLiteral("lotto.pdf"))));
    QCOMPARE(FileBytes(path), archive);
    QVERIFY(!QFile::exists(folder_->path(QStringLiteral("Brindora.ini"))));
}

void TestArchivePrint::backLabelsPrintBesideTheirFronts_data() {
    QTest::addColumn<QString>("side");
    QTest::addColumn<QStringList>("cells"); // what each cell of the sheet holds, in order
    // Card 2 alone has a back label: card 1 gives no back.
    QTest::newRow("fronts and backs") << "entrambi" << QStringList{"Collina", "Pianura", "retro"};
    QTest::newRow("backs only") << "retro" << QStringList{"retro"};
    QTest::newRow("fronts only") << "fronte" << QStringList{"Collina", "Pianura"};
}

// --lato: each card's back label, filled from its file as the print screen fills it, in the
// cell after its front.
void TestArchivePrint::backLabelsPrintBesideTheirFronts() {
    QFETCH(QString, side);
    QFETCH(QStringList, cells);
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini")),
                       "[Retro]\nIngredienti=uve, conservanti: SOLFITI\n"
                       "[Analisi]\nAlcol=13.5\nZuccheri=2\n"));
    const ProgramRun run = folder_->Brindora(
        {QStringLiteral("--stampa"), QStringLiteral("verticali"), QStringLiteral("--schede"),
         QStringLiteral("1-2"), QStringLiteral("--foglio"), QStringLiteral("a4-4"),
         QStringLiteral("--lato"), side, QStringLiteral("--pdf"), QStringLiteral("lotto.pdf")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QString pdf = folder_->path(QStringLiteral("lotto.pdf"));
    const QPointF corners[] = {{7.5, 26}, {107.5, 26}, {7.5, 151}, {107.5, 151}};
    LabelBoxes boxes;
    for (int i = 0; i < cells.size(); ++i)
        boxes.append({0, QRectF(corners[i], Upright)});
    CheckLabelSheets(pdf, boxes, 1, 0.15);
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    for (int i = 0; i < cells.size(); ++i) {
        QStringList inside;
        for (const PdfWord& word : pages.front().words) {
            if (boxes[i].mm.contains(word.mm.center()))
                inside << word.text;
        }
        const QString words = inside.join(u' ');
        if (cells[i] == u"retro") // the back label: its ingredients and the computed energy
            QVERIFY2(words.contains(QStringLiteral("Ingredienti:")) &&
                         words.contains(QStringLiteral("312 kJ")),
                     qPrintable(words));
        else
            QVERIFY2(inside.contains(cells[i]) && !words.contains(QStringLiteral("Ingredienti")),
                     qPrintable(words));
    }
}

void TestArchivePrint::aDamagedBackLabelPrintsNothing() {
    const QString back = folder_->path(QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini"));
    QVERIFY(WriteBytes(back, "[Analisi]\nAlcol=tredici\n"));
    const ProgramRun run = folder_->Brindora(
        {QStringLiteral("--stampa"), QStringLiteral("verticali"), QStringLiteral("--lato"),
         QStringLiteral("entrambi"), QStringLiteral("--pdf"), QStringLiteral("lotto.pdf")});
    QCOMPARE(run.err, QStringLiteral("La retro-etichetta %1 è danneggiata e non si legge: nessuna "
                                     "etichetta stampata.\n")
                          .arg(back));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFile::exists(folder_->path(QStringLiteral("lotto.pdf"))));
}

// The back labels --lato prints carry the EAN-13 asked for and the QR code of the electronic
// label, to the page of their own card under the base address Brindora.ini keeps: a scanner
// reads both from the PDF at 300 dpi.
void TestArchivePrint::backLabelsCarryTheirCodes() {
    if (!CanScanCodes())
        QSKIP("zbarimg (zbar-tools) is needed to read the codes back");
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Brindora.ini")),
                       "[ELabel]\nIndirizzoBase=https://www.cantinarossi.it/etichette/\n"));
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Retro_Etichette_Orizzontali/Retro_3.ini")),
                       "[Retro]\nIngredienti=uve, conservanti: SOLFITI\n"
                       "[Analisi]\nAlcol=13.5\nZuccheri=2\n"
                       "[Codici]\nEAN=800123456789\nStampaEAN=1\nELabel=1\n"));
    const ProgramRun run = folder_->Brindora(
        {QStringLiteral("--stampa"), QStringLiteral("orizzontali"), QStringLiteral("--schede"),
         QStringLiteral("3"), QStringLiteral("--lato"), QStringLiteral("retro"),
         QStringLiteral("--pdf"), QStringLiteral("codici.pdf")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QList<QImage> sheets = RasterisePdf(folder_->path(QStringLiteral("codici.pdf")), 300);
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(ScanCodes(sheets.front()),
             (QStringList{QStringLiteral("EAN-13:8001234567897"),
                          QStringLiteral("QR-Code:https://www.cantinarossi.it/etichette/"
                                         "o-0003.html")}));
    // Brindora.ini is only read.
    QCOMPARE(FileBytes(folder_->path(QStringLiteral("Brindora.ini"))),
             QByteArray("[ELabel]\nIndirizzoBase=https://www.cantinarossi.it/etichette/\n"));
}

// A back label that prints short of what the law asks of it prints all the same, and says so:
// the QR code of its electronic label without an address to hold, an ingredient list too long
// for its box even at the smallest characters.
void TestArchivePrint::backLabelPrintedShortIsSaid_data() {
    QTest::addColumn<QByteArray>("backLabel");
    QTest::addColumn<QString>("said");
    QTest::newRow("e-label without an address")
        << QByteArray("[Retro]\nIngredienti=uve, conservanti: SOLFITI\n[Analisi]\nAlcol=13.5\n"
                      "Zuccheri=2\n[Codici]\nELabel=1\n")
        << QStringLiteral("Attenzione: la retro-etichetta della scheda 2 si stampa incompleta. Il "
                          "QR code dell'etichetta elettronica non si stampa (manca l'indirizzo "
                          "delle pagine, o non va bene): la retro-etichetta stampa invece gli "
                          "ingredienti e la dichiarazione nutrizionale.\n");
    QByteArray ingredients = "uve";
    for (int i = 0; i < 120; ++i)
        ingredients += ", regolatori di acidità: acido tartarico";
    QTest::newRow("ingredients cut")
        << "[Retro]\nIngredienti=" + ingredients + "\n[Analisi]\nAlcol=13.5\nZuccheri=2\n"
        << QStringLiteral("Attenzione: la retro-etichetta della scheda 2 si stampa incompleta. "
                          "Sulla retro-etichetta, \"Ingredienti\" non sta nel suo spazio nemmeno "
                          "con i caratteri più piccoli ammessi: in stampa resta fuori");
}

void TestArchivePrint::backLabelPrintedShortIsSaid() {
    QFETCH(QByteArray, backLabel);
    QFETCH(QString, said);
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini")),
                       backLabel));
    const ProgramRun run = folder_->Brindora(
        {QStringLiteral("--stampa"), QStringLiteral("verticali"), QStringLiteral("--schede"),
         QStringLiteral("2"), QStringLiteral("--lato"), QStringLiteral("retro"),
         QStringLiteral("--pdf"), QStringLiteral("retro.pdf")});
    QVERIFY2(run.err.startsWith(said) && run.err.count(u'\n') == 1, qPrintable(run.err));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.contains(QStringLiteral("1 etichetta")));
    QCOMPARE(ReadPdfWords(folder_->path(QStringLiteral("retro.pdf"))).size(), 1); // printed
}

// The label prints as it would with no logo file, and the user is told which file was passed
// over; the file is left as it is.
void TestArchivePrint::aLogoThatCannotBeReadIsSaid() {
    const QStringList arguments = {QStringLiteral("--stampa"), QStringLiteral("verticali"),
                                   QStringLiteral("--schede"), QStringLiteral("1"),
                                   QStringLiteral("--pdf")};
    const ProgramRun withoutFile = folder_->Brindora(arguments + QStringList{"senza.pdf"});
    QCOMPARE(withoutFile.exitCode, 0);
    const QString logo = QStringLiteral("Logo_Etichette_Verticali/Logo_1.jpg");
    QVERIFY(WriteBytes(folder_->path(logo), "non sono un'immagine"));

    const ProgramRun run = folder_->Brindora(arguments + QStringList{"illeggibile.pdf"});
    QCOMPARE(run.err, QStringLiteral("Attenzione: il logo della scheda 1, il file %1, non si "
                                     "legge: l'etichetta è stampata con l'immagine predefinita.\n")
                          .arg(QDir::toNativeSeparators(logo)));
    QCOMPARE(run.exitCode, 0);
    const QList<QImage> expected = RasterisePdf(folder_->path(QStringLiteral("senza.pdf")), 100);
    QCOMPARE(expected.size(), 1);
    QCOMPARE(RasterisePdf(folder_->path(QStringLiteral("illeggibile.pdf")), 100), expected);
    QCOMPARE(FileBytes(folder_->path(logo)), QByteArray("non sono un'immagine"));
}

// The disk fills up in the middle of the new PDF: the run says so and fails, and the PDF of the
// last run is still there, whole, with nothing beside it.
void TestArchivePrint::aPdfTheDiskRefusesLeavesTheOldOne() {
    const QStringList arguments = {QStringLiteral("--stampa"), QStringLiteral("verticali"),
                                   QStringLiteral("--pdf"), QStringLiteral("lotto.pdf"),
                                   QStringLiteral("--schede")};
    QCOMPARE(folder_->Brindora(arguments + QStringList{"2"}).exitCode, 0);
    const QString pdf = folder_->path(QStringLiteral("lotto.pdf"));
    const QByteArray old = FileBytes(pdf);
    QVERIFY(old.startsWith("%PDF"));

    ProgramRun run;
    {
        const DiskFull full(rlim_t(old.size() / 2)); // the program inherits the limit
        run = folder_->Brindora(arguments + QStringList{"1-3"});
    }
    QCOMPARE(run.err, QStringLiteral("Impossibile scrivere il file PDF %1.\n")
                          .arg(QDir::toNativeSeparators(pdf)));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(FileBytes(pdf), old);
    QCOMPARE(folder_->dir().entryList({QStringLiteral("lotto.pdf*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("lotto.pdf")});
}

void TestArchivePrint::helpListsTheBatchPrint() {
    const ProgramRun run = folder_->Brindora({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char* option :
         {"--stampa <verticali|orizzontali>", "--schede <elenco>", "--copie <N>", "--foglio <nome>",
          "a4-4 (A4, 4 per", "herma-10809", "--prima-posizione <K>", "--pdf <file>",
          "--stampante <nome>", "--lato <fronte|retro|entrambi>",
          "--verifica <verticali|orizzontali>"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
}

void TestArchivePrint::withdrawnCardsAreNotPrinted_data() {
    QTest::addColumn<QStringList>("cards"); // --schede, or none
    QTest::addColumn<QByteArray>("list");   // the vertical archive's withdrawn cards
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QString>("output"); // what stdout starts with; %1 the PDF file
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("exitCode");

    const QByteArray header = "# Schede ritirate dell'archivio Etichette_Verticali.pro, una "
                              "posizione per riga: si ripristinano da Trova schede, con \"Mostra "
                              "schede ritirate\".\n";
    const QString collina = Names[0], vigneto = Names[2];
    QTest::newRow("every card: the withdrawn one left out, and said")
        << QStringList() << header + "2\n"
        << QStringList{collina, vigneto}
        << QStringLiteral("Etichette_Verticali.pro: schede ritirate, non stampate: 2.\n"
                          "Etichette_Verticali.pro: 2 etichette di 2 schede su 2 fogli, nel "
                          "file %1.\n")
        << QString() << 0;
    QTest::newRow("cards named: a withdrawn one among them is left out")
        << QStringList{QStringLiteral("--schede"), QStringLiteral("3,2,1-2")} << header + "2\n"
        << QStringList{vigneto, collina}
        << QStringLiteral("Etichette_Verticali.pro: schede ritirate, non stampate: 2.\n"
                          "Etichette_Verticali.pro: 2 etichette di 2 schede su 2 fogli, nel "
                          "file %1.\n")
        << QString() << 0;
    QTest::newRow("only withdrawn cards named: nothing to print")
        << QStringList{QStringLiteral("--schede"), QStringLiteral("2-3")} << QByteArray("3\n2\n")
        << QStringList()
        << QStringLiteral("Etichette_Verticali.pro: schede ritirate, non stampate: 2, 3.\n"
                          "Etichette_Verticali.pro: nessuna scheda da stampare.\n")
        << QString() << 0;
    QTest::newRow("a list that cannot be read: nothing printed")
        << QStringList() << QByteArray("2\nseconda\n") << QStringList() << QString()
        << QStringLiteral("Impossibile leggere l'elenco delle schede ritirate %1: la riga 2 non "
                          "è la posizione di una scheda: \"seconda\"\n")
        << 2;
}

// Withdrawn cards are never printed, whether all cards are asked for or they are named; the
// summary says which were left out.
void TestArchivePrint::withdrawnCardsAreNotPrinted() {
    QFETCH(QStringList, cards);
    QFETCH(QByteArray, list);
    QFETCH(QStringList, printed);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(int, exitCode);
    const QString listPath = folder_->path(QStringLiteral("Etichette_Verticali_Ritirate.txt"));
    QVERIFY(WriteBytes(listPath, list));
    QVERIFY(
        WriteBytes(folder_->path(QStringLiteral("Brindora.ini")), "[Foglio]\nFormato=singolo\n"));
    const QString pdf = folder_->path(QStringLiteral("lotto.pdf"));

    const ProgramRun run =
        folder_->Brindora(QStringList{QStringLiteral("--stampa"), QStringLiteral("verticali"),
                                      QStringLiteral("--pdf"), QStringLiteral("lotto.pdf")} +
                          cards);
    const auto filled = [](const QString& text, const QString& path) {
        return text.contains(u"%1") ? text.arg(QDir::toNativeSeparators(path)) : text;
    };
    QCOMPARE(run.out, filled(output, pdf));
    QCOMPARE(run.err, filled(error, listPath));
    QCOMPARE(run.exitCode, exitCode);
    QStringList labels;
    for (const PdfPage& page : ReadPdfWords(pdf)) {
        for (const PdfWord& word : page.words) {
            if (Names.contains(word.text))
                labels << word.text;
        }
    }
    QCOMPARE(labels, printed);
    QCOMPARE(QFile::exists(pdf), !printed.isEmpty());
    QCOMPARE(FileBytes(listPath), list);
    QCOMPARE(FileBytes(folder_->path(Vertical)), Cards);
}

namespace {

// A design of the winery, written here: the name large, bold, teal, in DejaVu Serif, high on
// the label; no blue bands.
const QByteArray TealDesign = "[Modello]\nNome=Cantina\n"
                              "[shpTitolo]\nVisibile=0\n[Shape1]\nVisibile=0\n"
                              "[txtNome]\nX=10\nY=20\nLarghezza=75\nAltezza=15\n"
                              "Carattere=DejaVu Serif\nPunti=30\nGrassetto=1\nColore=#008B8B\n";

int Pixels(const QImage& page, const QRectF& mm, int dpi, const std::function<bool(QRgb)>& match) {
    int count = 0;
    const QRect box(QPoint(int(mm.left() / 25.4 * dpi), int(mm.top() / 25.4 * dpi)),
                    QPoint(int(mm.right() / 25.4 * dpi), int(mm.bottom() / 25.4 * dpi)));
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += match(page.pixel(x, y)) ? 1 : 0;
    return count;
}

bool Near(QRgb c, QColor want) {
    return std::abs(qRed(c) - want.red()) < 40 && std::abs(qGreen(c) - want.green()) < 40 &&
           std::abs(qBlue(c) - want.blue()) < 40;
}

} // namespace

// A card prints in the design its file names, another in the standard; --modello prints every
// card in the one asked, and a design that is not there prints nothing.
void TestArchivePrint::eachCardPrintsInItsDesignOrTheOneAsked() {
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Modelli_Etichette_Verticali/Cantina.ini")),
                       TealDesign));
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Retro_Etichette_Verticali/Retro_1.ini")),
                       "[Modello]\nNome=Cantina\n"));
    const QString pdf = folder_->path(QStringLiteral("lotto.pdf"));
    const QStringList print = {QStringLiteral("--stampa"), QStringLiteral("verticali"),
                               QStringLiteral("--schede"), QStringLiteral("1,2"),
                               QStringLiteral("--foglio"), QStringLiteral("singolo"),
                               QStringLiteral("--pdf"),    QStringLiteral("lotto.pdf")};
    const auto teal = [](QRgb c) {
        return Near(c, QColor(0x00, 0x8B, 0x8B));
    };
    const auto blue = [](QRgb c) {
        return Near(c, QColor(0x41, 0x69, 0xE1));
    };
    // On a single sheet the label lies 10 mm in from the corner.
    const QRectF designName(20, 30, 75, 15);
    const QRectF standardName(11, 61.8, 93, 9);

    ProgramRun run = folder_->Brindora(print);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QList<PdfPage> words = ReadPdfWords(pdf);
    QCOMPARE(words.size(), 2);
    const auto placeOf = [&words](int page, const QString& word) {
        for (const PdfWord& each : words[page].words) {
            if (each.text == word)
                return each.mm;
        }
        return QRectF();
    };
    QVERIFY(designName.contains(placeOf(0, QStringLiteral("Collina")).center()));
    QVERIFY(standardName.contains(placeOf(1, QStringLiteral("Pianura")).center()));
    QList<QImage> pages = RasterisePdf(pdf, 100);
    QVERIFY(Pixels(pages[0], designName, 100, teal) > 200);
    QCOMPARE(Pixels(pages[0], QRectF(10, 10, 95, 120), 100, blue), 0);
    QVERIFY(Pixels(pages[1], QRectF(10, 10, 95, 120), 100, blue) > 1000);
    // The design's font, embedded.
    const ProgramRun fonts = RunProgram(QStringLiteral("pdffonts"), {pdf});
    QVERIFY2(fonts.out.contains(QStringLiteral("DejaVuSerif-Bold")), qPrintable(fonts.out));
    for (const QString& line : fonts.out.split(u'\n')) {
        if (line.contains(QStringLiteral("DejaVuSerif-Bold")))
            QVERIFY2(line.simplified().split(u' ').contains(QStringLiteral("yes")),
                     qPrintable(line));
    }

    // Every card in the design asked for.
    run = folder_->Brindora(print +
                            QStringList{QStringLiteral("--modello"), QStringLiteral("Standard")});
    QCOMPARE(run.exitCode, 0);
    words = ReadPdfWords(pdf);
    QVERIFY(standardName.contains(placeOf(0, QStringLiteral("Collina")).center()));
    pages = RasterisePdf(pdf, 100);
    QVERIFY(Pixels(pages[0], QRectF(10, 10, 95, 120), 100, blue) > 1000);

    // A design that is not there: nothing printed, and the ones there are named.
    QVERIFY(QFile::remove(pdf));
    run = folder_->Brindora(print +
                            QStringList{QStringLiteral("--modello"), QStringLiteral("Nessuno")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QStringLiteral("--modello: il modello \"Nessuno\" non è nella cartella "
                                     "Modelli_Etichette_Verticali; ci sono: Standard, Standard, "
                                     "testi adattati, Cantina.\n"));
    QVERIFY(!QFile::exists(pdf));

    // A card whose design is gone prints in the standard, and is told.
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini")),
                       "[Modello]\nNome=Sparito\n"));
    run = folder_->Brindora(print);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QStringLiteral("Attenzione: il modello \"Sparito\" non è nella cartella "
                                     "Modelli_Etichette_Verticali: l'etichetta si stampa con il "
                                     "modello Standard.\n"));
    pages = RasterisePdf(pdf, 100);
    QVERIFY(Pixels(pages[1], QRectF(10, 10, 95, 120), 100, blue) > 1000);

    // A card whose own file does not read cannot say its design: the standard, told.
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini")),
                       "[Modello]\nNome Sparito\n"));
    run = folder_->Brindora(print);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err,
             QStringLiteral("Attenzione: il file Retro_Etichette_Verticali/Retro_2.ini della "
                            "scheda 2 è danneggiato e non dice il suo modello: l'etichetta è "
                            "stampata con il modello Standard.\n"));
}

void TestArchivePrint::printShopFileFromTheTerminal() {
    // Card 1 in a design with a 2 mm bleed; card 2 in the standard, which gets 3 mm.
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Modelli_Etichette_Verticali/Cantina.ini")),
                       TealDesign + "[Modello]\nAbbondanza=2\n"));
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Retro_Etichette_Verticali/Retro_1.ini")),
                       "[Modello]\nNome=Cantina\n"));
    const ProgramRun run = folder_->Brindora(
        {QStringLiteral("--stampa"), QStringLiteral("verticali"), QStringLiteral("--schede"),
         QStringLiteral("1,2"), QStringLiteral("--tipografia"), QStringLiteral("tipografia.pdf"),
         QStringLiteral("--cmyk")});
    // Printed all the same; the logos coarser than a print shop asks are named: card 1's is
    // the editor's own picture, drawn for the screen; card 2's a 600 x 250 photo.
    QCOMPARE(run.err, QStringLiteral("Attenzione: scheda 1: il logo stampa a 94 dpi: la "
                                     "tipografia ne chiede 300.\nAttenzione: scheda 2: il logo "
                                     "stampa a 164 dpi: la tipografia ne chiede 300.\n"));
    QCOMPARE(run.exitCode, 0);
    const QString pdf = folder_->path(QStringLiteral("tipografia.pdf"));
    QCOMPARE(run.out, QStringLiteral("Etichette_Verticali.pro: 2 etichette di 2 schede per la "
                                     "tipografia, nel file %1.\n")
                          .arg(QDir::toNativeSeparators(pdf)));
    // In CMYK, as PDF/X-3.
    const ProgramRun subtype = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(subtype.out.contains(QStringLiteral("PDF/X-3:2002")), qPrintable(subtype.out));
    const ProgramRun info =
        RunProgram(QStringLiteral("pdfinfo"),
                   {QStringLiteral("-box"), QStringLiteral("-l"), QStringLiteral("2"), pdf});
    // Page sizes: the label, its bleed and 10 mm round it, to a tenth of a millimetre.
    const QSizeF expected[] = {{95 + 24, 120 + 24}, {95 + 26, 120 + 26}};
    for (int page = 1; page <= 2; ++page) {
        const QRegularExpression size(
            QStringLiteral("Page +%1 size: +([\\d.]+) x ([\\d.]+) pts").arg(page));
        const QRegularExpressionMatch found = size.match(info.out);
        QVERIFY2(found.hasMatch(), qPrintable(info.out));
        const QSizeF mm(found.captured(1).toDouble() * 25.4 / 72,
                        found.captured(2).toDouble() * 25.4 / 72);
        QVERIFY2(qAbs(mm.width() - expected[page - 1].width()) < 0.1 &&
                     qAbs(mm.height() - expected[page - 1].height()) < 0.1,
                 qPrintable(info.out));
    }
    const QList<PdfPage> words = ReadPdfWords(pdf);
    QCOMPARE(words.size(), 2);
    QVERIFY(std::any_of(words[0].words.begin(), words[0].words.end(),
                        [](const PdfWord& word) { return word.text == u"Collina"; }));
    QVERIFY(std::any_of(words[1].words.begin(), words[1].words.end(),
                        [](const PdfWord& word) { return word.text == u"Pianura"; }));
}

QTEST_MAIN(TestArchivePrint)
// Answers the program's question for a whole number (the first bottle, the bottles of the lot):
// checks it is the one named `name`, types `value` and presses OK.
void AnswerNumber(ModalBoxes& modal, const char* name, const QString& value, QString* seen) {
    modal.onNextModal([name, value, seen](QWidget* window) {
        *seen += window->objectName() + u' ';
        if (window->objectName() == QLatin1String(name)) {
            Retype(window->findChild<QSpinBox*>(), value);
            QTest::mouseClick(window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        }
        window->close();
    });
}

// A lot of numbered bottles printed in three goes, from the window, the terminal and the window
// again: the numbers go on from one go to the next, none repeated and none missing, as the PDFs
// and the register say; the window asks the first number and the lot's bottles once; a print
// that fails and a start that would repeat numbers add nothing.
void TestArchivePrint::numberedLotInThreeGoes() {
    CardBytes numbered = LabelCard("Rosso di Collina", "Collina", "Cantina Gelsi", "N. {numero:4}");
    numbered[Lotto] = "L24";
    numbered[Rigo04] = "di {totale} ({annata}, {lotto})";
    numbered[Sottotitolo] = "Vendemmia 2021";
    QVERIFY(WriteBytes(folder_->path(Vertical), Record(numbered) + Cards));
    const QString registerPath = folder_->path(QStringLiteral("Registro_stampe.csv"));
    const auto numbersIn = [](const QString& pdf) {
        QStringList numbers;
        const QString text = ReadPdfText(pdf);
        // The bottles' numbers, the only words of four digits starting with 0.
        static const QRegularExpression Number(QStringLiteral("(?<![\\d.])(0\\d{3})(?![\\d.])"));
        for (auto it = Number.globalMatch(text); it.hasNext();)
            numbers << it.next().captured(1);
        return numbers;
    };

    // The terminal asks nothing: without the lot's bottles nothing is printed, or numbered.
    ProgramRun run = folder_->Brindora({QStringLiteral("--stampa"), QStringLiteral("verticali"),
                                        QStringLiteral("--schede"), QStringLiteral("1"),
                                        QStringLiteral("--pdf"), QStringLiteral("zero.pdf")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QStringLiteral("La scheda 1 scrive {totale}, ma né la sua retro-etichetta "
                                     "né il registro delle stampe dicono quante bottiglie ha il "
                                     "lotto \"L24\": scrivilo in \"Bottiglie del lotto\" della "
                                     "retro-etichetta.\n"));
    QVERIFY(!QFile::exists(folder_->path(QStringLiteral("zero.pdf"))));

    // 1. From the window: three bottles; the register knows nothing yet, so both are asked.
    const QString first = folder_->path(QStringLiteral("prima.pdf"));
    QString asked;
    LabelChoices choices;
    choices.copies = 3;
    choices.pdf = first;
    Editor editor(Orientation::Verticale, folder_->dir());
    editor.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("cmdPrimo")), Qt::LeftButton);
    QVERIFY(PrintFromEditor(*modal_, &editor, [&](QPrintDialog* dialog) {
        ChooseLabels(dialog, choices);
        AnswerNumber(*modal_, "dlgPrimoNumero", QStringLiteral("1"), &asked);
        AnswerNumber(*modal_, "dlgBottiglie", QStringLiteral("3000"), &asked);
    }));
    QCOMPARE(asked, QStringLiteral("dlgPrimoNumero dlgBottiglie "));
    QCOMPARE(numbersIn(first), (QStringList{"0001", "0002", "0003"}));
    QCOMPARE(ReadPdfText(first).count(QStringLiteral("di 3.000")), 3);
    QCOMPARE(ReadPdfText(first).count(QStringLiteral("(2021, L24)")), 3);

    // 2. From the terminal: two more, going on from the register.
    run = folder_->Brindora({QStringLiteral("--stampa"), QStringLiteral("verticali"),
                             QStringLiteral("--schede"), QStringLiteral("1"),
                             QStringLiteral("--copie"), QStringLiteral("2"),
                             QStringLiteral("--pdf"), QStringLiteral("seconda.pdf")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QString second = folder_->path(QStringLiteral("seconda.pdf"));
    QCOMPARE(numbersIn(second), (QStringList{"0004", "0005"}));
    QCOMPARE(ReadPdfText(second).count(QStringLiteral("di 3.000")), 2);

    // A print that fails writes no numbers; a start at a number already printed is refused.
    const QByteArray registered = FileBytes(registerPath);
    run = folder_->Brindora({QStringLiteral("--stampa"), QStringLiteral("verticali"),
                             QStringLiteral("--schede"), QStringLiteral("1"),
                             QStringLiteral("--pdf"), QStringLiteral("manca/terza.pdf")});
    QCOMPARE(run.exitCode, 1);
    run = folder_->Brindora({QStringLiteral("--stampa"), QStringLiteral("verticali"),
                             QStringLiteral("--schede"), QStringLiteral("1"),
                             QStringLiteral("--numera"), QStringLiteral("5"),
                             QStringLiteral("--pdf"), QStringLiteral("terza.pdf")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QStringLiteral("--numera: la scheda 1 (lotto \"L24\") ha già le bottiglie "
                                     "fino alla 5 nel registro delle stampe: si riprende da 6 o "
                                     "oltre.\n"));
    QVERIFY(!QFile::exists(folder_->path(QStringLiteral("terza.pdf"))));
    QCOMPARE(FileBytes(registerPath), registered);

    // 3. From the window again: nothing asked, the numbers go on.
    const QString third = folder_->path(QStringLiteral("terza.pdf"));
    choices.copies = 2;
    choices.pdf = third;
    QVERIFY(PrintFromEditor(*modal_, &editor,
                            [&](QPrintDialog* dialog) { ChooseLabels(dialog, choices); }));
    QCOMPARE(numbersIn(third), (QStringList{"0006", "0007"}));

    // A lot begun elsewhere: the terminal starts again further on.
    run = folder_->Brindora({QStringLiteral("--stampa"), QStringLiteral("verticali"),
                             QStringLiteral("--schede"), QStringLiteral("1"),
                             QStringLiteral("--numera"), QStringLiteral("101"),
                             QStringLiteral("--pdf"), QStringLiteral("quarta.pdf")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(numbersIn(folder_->path(QStringLiteral("quarta.pdf"))), QStringList{"0101"});
    // The bottles the card's back label gives come before the register's.
    QVERIFY(WriteBytes(folder_->path(QStringLiteral("Retro_Etichette_Verticali/Retro_1.ini")),
                       "[Codici]\nBottiglie=2400\n"));
    const QByteArray fourPrints = FileBytes(registerPath);
    run = folder_->Brindora({QStringLiteral("--stampa"), QStringLiteral("verticali"),
                             QStringLiteral("--schede"), QStringLiteral("1"),
                             QStringLiteral("--pdf"), QStringLiteral("quinta.pdf")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(ReadPdfText(folder_->path(QStringLiteral("quinta.pdf"))).count("di 2.400"), 1);
    QVERIFY(FileBytes(registerPath).endsWith(";2400\r\n"));
    QVERIFY(WriteBytes(registerPath, fourPrints));

    // The register: a line for each go, the date and time aside.
    QByteArray text = FileBytes(registerPath);
    QVERIFY(text.startsWith("\xEF\xBB\xBF"
                            "Data;Ora;Archivio;Scheda;Prodotto;Lotto;Lato;Copie;Dal numero;"
                            "Al numero;Foglio;Stampante o file;Segnalazioni;Bottiglie del "
                            "lotto\r\n"));
    QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.size(), 6); // the header, four prints, the end of the last line
    QCOMPARE(lines.takeLast(), QByteArray());
    lines.removeFirst();
    const auto pdf = [this](const char* name) {
        return QDir::toNativeSeparators(folder_->path(QLatin1String(name))).toUtf8();
    };
    const QList<QByteArray> expected = {
        ";Etichette_Verticali.pro;1;Rosso di Collina;L24;fronte;3;1;3;Una etichetta per foglio "
        "A4;" +
            pdf("prima.pdf") + ";",
        ";Etichette_Verticali.pro;1;Rosso di Collina;L24;fronte;2;4;5;Una etichetta per foglio "
        "A4;" +
            pdf("seconda.pdf") + ";",
        ";Etichette_Verticali.pro;1;Rosso di Collina;L24;fronte;2;6;7;Una etichetta per foglio "
        "A4;" +
            pdf("terza.pdf") + ";",
        ";Etichette_Verticali.pro;1;Rosso di Collina;L24;fronte;1;101;101;Una etichetta per "
        "foglio A4;" +
            pdf("quarta.pdf") + ";",
    };
    static const QRegularExpression When(
        QStringLiteral("^\\d\\d/\\d\\d/\\d{4};\\d\\d:\\d\\d:\\d\\d"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        QVERIFY2(When.match(line).hasMatch(), qPrintable(line));
        // Whether the check has findings is the check's affair; the rest is as printed.
        const QString rest = line.mid(19);
        QVERIFY2(rest.startsWith(QString::fromUtf8(expected[i])), qPrintable(rest));
        QVERIFY2(rest.endsWith(QStringLiteral(";3000\r")), qPrintable(rest));
    }
}

#include "tst_archive_print.moc"
