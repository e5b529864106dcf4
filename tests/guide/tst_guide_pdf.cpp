#include "help/HelpTexts.h"
#include "support/PdfPages.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// What a poppler tool prints about the built guide, which it is given after `options`; empty
// when it could not run.
QString Poppler(const QString& tool, const QStringList& options) {
    QProcess process;
    process.start(tool, options + QStringList{QStringLiteral(GUIDE_PDF)});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Lines and justified spacing are the page's business: compare words only.
QString Words(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

// The lines of a page as a reader sees them; a word that a line ends in its hyphen or a slash
// goes on with the next line ("--" and "schede" are "--schede", "https://" and "www..." one
// address), as in a book, but not with the page's number under the last line: it goes on with
// the next page.
QStringList Lines(QString page) {
    static const QRegularExpression brokenAtHyphen(
        QStringLiteral("(\\S[-/])[ \\t]*\\n\\s*(?!\\s*\\d+\\s*$)"));
    page.replace(brokenAtHyphen, QStringLiteral("\\1"));
    QStringList lines;
    for (const QString& line : page.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines << Words(line);
    }
    return lines;
}

} // namespace

// The PDF guide that the build lays into the program folder, read back as a reader sees it.
class TestGuidePdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyPageIsA4();
    void pagesAreNumberedAtTheirFoot();
    void contentsGiveThePageWhereEachChapterStarts();
    void printsEveryParagraphOnce();
    void showsTheScreens();

private:
    /// The page (1 for the first) where the chapter `title` starts, as the contents say; 0 if
    /// they do not list it.
    int ContentsPage(int chapter, const QString& title) const;

    QList<QStringList> pages_; // the lines of each page, footer included
    QString body_;             // the words of the chapters, without the page numbers
};

void TestGuidePdf::initTestCase() {
    QFile file(QStringLiteral(GUIDE_PDF));
    QVERIFY2(file.open(QIODevice::ReadOnly), GUIDE_PDF);
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
    QStringList pages = ReadPdfText(QStringLiteral(GUIDE_PDF)).split(u'\f');
    QVERIFY(pages.size() > 1);
    pages.removeLast(); // after the last page's form feed
    QString body;
    for (const QString& page : pages) {
        pages_ << Lines(page);
        if (pages_.size() == 1)
            continue;
        for (const QString& line : pages_.last().mid(0, pages_.last().size() - 1)) {
            if (!body.isEmpty() && !body.endsWith(u'-'))
                body += u' ';
            body += line;
        }
    }
    body_ = Words(body);
}

void TestGuidePdf::everyPageIsA4() {
    const QString info =
        Poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1000")});
    static const QRegularExpression pageSize(QStringLiteral("^Page +\\d+ size: +(.*)$"),
                                             QRegularExpression::MultilineOption);
    QStringList sizes;
    for (auto match = pageSize.globalMatch(info); match.hasNext();)
        sizes << match.next().captured(1);
    QCOMPARE(sizes.size(), pages_.size());
    for (const QString& size : sizes)
        QVERIFY2(size.endsWith(QLatin1String("pts (A4)")), qPrintable(size));
}

void TestGuidePdf::pagesAreNumberedAtTheirFoot() {
    // A title page, then a chapter per topic, each starting a page.
    QVERIFY(pages_.size() > HelpTopics().size());
    // The title page counts as page 1 and carries no number.
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    QVERIFY2(!number.match(pages_[0].last()).hasMatch(), qPrintable(pages_[0].last()));
    for (int page = 1; page < pages_.size(); ++page)
        QCOMPARE(pages_[page].last(), QString::number(page + 1));
}

int TestGuidePdf::ContentsPage(int chapter, const QString& title) const {
    const QRegularExpression entry(
        QStringLiteral("^%1\\. %2 (\\d+)$").arg(chapter).arg(QRegularExpression::escape(title)));
    for (const QString& line : pages_[0]) {
        if (const auto match = entry.match(line); match.hasMatch())
            return match.captured(1).toInt();
    }
    return 0;
}

void TestGuidePdf::contentsGiveThePageWhereEachChapterStarts() {
    QVERIFY(pages_[0].contains(QStringLiteral("Indice")));
    const QList<HelpTopic> topics = HelpTopics();
    int previous = 1;
    for (int chapter = 1; chapter <= topics.size(); ++chapter) {
        const HelpTopicText topic = HelpText(topics[chapter - 1]);
        const QString heading = QStringLiteral("%1. %2").arg(chapter).arg(topic.Title);
        const int page = ContentsPage(chapter, topic.Title);
        QVERIFY2(page > previous && page <= pages_.size(), qPrintable(heading));
        // The chapter's heading opens that page, and no other page.
        for (int other = 1; other < pages_.size(); ++other)
            QCOMPARE(pages_[other].join(u' ').startsWith(heading), other == page - 1);
        previous = page;
    }
    // The first chapter points to the editor's, which it takes in, at the page the contents give.
    const QString pointer = QStringLiteral("Segue l'argomento \"Gestione delle etichette\": vedere "
                                           "il capitolo 2, a pagina %1.")
                                .arg(ContentsPage(2, QStringLiteral("Gestione delle etichette")));
    QCOMPARE(body_.count(pointer), 1);
}

void TestGuidePdf::printsEveryParagraphOnce() {
    QVERIFY(!body_.isEmpty());
    int paragraphs = 0;
    for (HelpTopic topic : HelpTopics()) {
        for (const HelpPart& part : HelpParts(topic)) {
            for (const QString& paragraph : part.Paragraphs) {
                QVERIFY2(body_.count(Words(paragraph)) == 1, qPrintable(paragraph));
                ++paragraphs;
            }
        }
    }
    // Every paragraph of the help window is one of those: the general topic's paragraphs 5 on
    // are the editor topic's, printed in its own chapter.
    QStringList shown;
    for (HelpTopic topic : HelpTopics())
        shown << HelpText(topic).Paragraphs;
    shown.removeDuplicates();
    QCOMPARE(paragraphs, shown.size());

    // The password sentence, spelled out here rather than taken from the texts above.
    QCOMPARE(body_.count(QStringLiteral(
                 "Conformemente alla normativa sulla privacy, l'accesso al software è protetto da "
                 "una password che deve essere costituita da almeno otto caratteri e che può "
                 "essere cambiata dall'utente autorizzato tutte le volte che desidera.")),
             1);
}

void TestGuidePdf::showsTheScreens() {
    // Each picture with its caption; the title page has pictures of its own too.
    const char* const captions[] = {
        "Il menu iniziale",
        "La finestra delle etichette verticali con una scheda",
        "I file allegati alla scheda",
        "La ricerca delle schede in archivio",
        "La stessa scheda nel modello di una cantina: una grafica di sfondo, i testi in un altro "
        "colore, un motto e una medaglia",
        "La finestra del modello di un'etichetta verticale, con il riquadro del nome scelto",
        "Lo stesso modello su un'etichetta orizzontale",
        "L'esportazione dell'archivio in Microsoft Excel",
        "L'importazione di un elenco di vini da un file CSV: le colonne e i loro campi, le prime "
        "righe come entrano nelle schede e il resoconto prima di scrivere",
        "La scheda Etichette della finestra di stampa",
        "Il foglio di prova di un foglio A4 da 4 etichette",
        "La scheda Etichette con il foglio Rotolo: una etichetta per pagina, la pagina grande "
        "quanto l'etichetta",
        "La finestra Registro stampe: le stampe dalla più recente, con i numeri delle bottiglie di "
        "un lotto stampato in tre volte",
        "L'anteprima della finestra delle etichette e, sotto, la riga del controllo",
        "L'anteprima di stampa con il controllo dell'etichetta",
        "La finestra della retro-etichetta",
        "La retro-etichetta verticale stampata",
        "La retro-etichetta con il codice a barre e l'etichetta elettronica",
    };
    for (const char* caption : captions)
        QVERIFY2(body_.contains(QString::fromUtf8(caption)), caption);
    const QString images = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list")});
    static const QRegularExpression screenPicture(
        QStringLiteral("^ *\\d+ +\\d+ +image +(\\d+) +(\\d+) "),
        QRegularExpression::MultilineOption);
    int screens = 0;
    for (auto match = screenPicture.globalMatch(images); match.hasNext();) {
        const auto found = match.next();
        // Screens are at least 600 x 500 pixels; the title pictures are long and low.
        if (found.captured(1).toInt() >= 600 && found.captured(2).toInt() >= 500)
            ++screens;
    }
    QVERIFY2(screens >= int(std::size(captions)), qPrintable(images));
}

QTEST_GUILESS_MAIN(TestGuidePdf)
#include "tst_guide_pdf.moc"
