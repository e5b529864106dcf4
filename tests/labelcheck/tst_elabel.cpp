// The pages of the electronic labels: each read back with a real (XML) parser for what it shows
// in Italian and in English, for what it must not hold (scripts, pictures, addresses outside the
// page, markup from the user's texts), the index that lists them, and "Genera pagine" over both
// archives of a program folder, with what it leaves alone and what it cannot write.

#include "archive/Archive.h"
#include "backlabel/ELabel.h"
#include "backlabel/ELabelPages.h"
#include "labelcheck/ELabelSite.h"
#include "support/DiskFull.h"
#include "support/Files.h"
#include "support/ReadOnlyFolder.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cerrno>

namespace {

// An element of a page as the parser read it: its name, attributes, the language it is in (its
// own or its closest ancestor's), the text directly or deeply inside it.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    QString lang;
    QString text;
    QString parent;

    QString attribute(const char* attributeName) const {
        return attributes.value(QLatin1String(attributeName)).toString();
    }
};

struct ParsedPage {
    QList<Element> elements;
    QString error; ///< the parser's, empty when it read the whole page

    QList<Element> all(const QString& name, const QString& lang = {}) const {
        QList<Element> found;
        for (const Element& element : elements) {
            if (element.name == name && (lang.isEmpty() || element.lang == lang))
                found.append(element);
        }
        return found;
    }
    QStringList texts(const QString& name, const QString& lang = {}) const {
        QStringList found;
        for (const Element& element : all(name, lang))
            found << element.text;
        return found;
    }
};

// Reads `html` strictly: anything not escaped (a bare "&" or "<" in a text) is an error.
ParsedPage Parse(const QByteArray& html) {
    ParsedPage page;
    QXmlStreamReader xml(html);
    QList<qsizetype> open; // indexes of the elements not yet closed
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            Element element;
            element.name = xml.name().toString();
            element.attributes = xml.attributes();
            element.lang = element.attribute("lang");
            if (!open.isEmpty()) {
                const Element& parent = page.elements[open.last()];
                element.parent = parent.name;
                if (element.lang.isEmpty())
                    element.lang = parent.lang;
            }
            page.elements.append(element);
            open.append(page.elements.size() - 1);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            for (const qsizetype index : open)
                page.elements[index].text += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        page.error = xml.errorString();
    return page;
}

// What a page may be built of: text, headings, a table, lists and links within the page.
const QSet<QString> AllowedElements = {
    QStringLiteral("html"),  QStringLiteral("head"),   QStringLiteral("meta"),
    QStringLiteral("title"), QStringLiteral("style"),  QStringLiteral("body"),
    QStringLiteral("main"),  QStringLiteral("header"), QStringLiteral("section"),
    QStringLiteral("nav"),   QStringLiteral("h1"),     QStringLiteral("h2"),
    QStringLiteral("p"),     QStringLiteral("a"),      QStringLiteral("strong"),
    QStringLiteral("br"),    QStringLiteral("table"),  QStringLiteral("thead"),
    QStringLiteral("tbody"), QStringLiteral("tr"),     QStringLiteral("th"),
    QStringLiteral("td"),    QStringLiteral("ul"),     QStringLiteral("li")};

// What an HTML5 parser, reading as browsers read, finds wrong with `html` (html5lib, strict:
// the first parse error); empty when nothing.
QString Html5Errors(const QByteArray& html) {
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, html5lib\n"
                        "html5lib.HTMLParser(strict=True).parse(sys.stdin.buffer.read())")});
    if (!python.waitForStarted())
        return QStringLiteral("/usr/bin/python3 does not start");
    python.write(html);
    python.closeWriteChannel();
    if (!python.waitForFinished(30000))
        return QStringLiteral("html5lib did not end");
    return python.exitCode() == 0 ? QString() : QString::fromUtf8(python.readAllStandardError());
}

// Nothing that runs, loads or sends anything: no element outside the list, no event handler, no
// link or source out of the page, no style that fetches. Well formed for an XML parser and for
// an HTML5 one.
void CheckSelfContained(const QByteArray& html, const ParsedPage& page) {
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    const QString html5 = Html5Errors(html);
    QVERIFY2(html5.isEmpty(), qPrintable(html5));
    QVERIFY(!page.elements.isEmpty());
    for (const Element& element : page.elements) {
        QVERIFY2(AllowedElements.contains(element.name), qPrintable(element.name));
        for (const QXmlStreamAttribute& attribute : element.attributes) {
            QVERIFY2(!attribute.name().startsWith(u"on") && attribute.name() != u"src",
                     qPrintable(attribute.name().toString()));
            if (attribute.name() == u"href")
                QVERIFY2(!attribute.value().contains(u':') && !attribute.value().startsWith(u"//"),
                         qPrintable(attribute.value().toString()));
        }
    }
    for (const QString& style : page.texts(QStringLiteral("style")))
        QVERIFY(!style.contains(QStringLiteral("url(")) &&
                !style.contains(QStringLiteral("@import")));
    QVERIFY(!html.contains("://"));
    QVERIFY(!html.contains("<script") && !html.contains("cookie"));
}

// A page whose texts hold every character markup gives a meaning to.
ELabelPage Tricky() {
    ELabelPage page;
    page.orientation = Orientation::Verticale;
    page.position = 12;
    page.product = QStringLiteral("Rosso \"di\" <Collina> & co");
    page.category = QStringLiteral("Vino rosso d'Italia");
    page.bottler = QStringLiteral("Imbottigliato da Rossi & Figli - Alba (CN) - Italia");
    page.allergens = QStringLiteral("Contiene solfiti e latte");
    BackLabel& back = page.backLabel;
    back.ingredients = {Ingredient::Term(QStringLiteral("raw.grapes")),
                        Ingredient::Free(QStringLiteral("<b>scelte</b> & mosto")),
                        Ingredient::Term(QStringLiteral("pres.sulphur_dioxide")),
                        Ingredient::Term(QStringLiteral("allergen.milk_casein")),
                        Ingredient::Free(QStringLiteral("<script>alert(1)</script>"))};
    page.languages = DefaultELabelLanguages();
    back[Analyte::Alcohol] = 13.5;
    back[Analyte::Sugar] = 2;
    back[Analyte::Acidity] = 5.5;
    back[Analyte::Glycerol] = 9;
    back[Nutrient::Fat] = {std::nullopt, true};
    back[Nutrient::Saturates] = {std::nullopt, true};
    back[Nutrient::Protein] = {0.1, false};
    back[Nutrient::Salt] = {std::nullopt, true};
    back.eLabel = true;
    return page;
}

TScheda Card(const QString& nome, const QString& sottotitolo, const QString& rigo) {
    TScheda card;
    StoreText(card.Prodotto, nome + QStringLiteral(" 2023"));
    StoreText(card.Nome, nome);
    StoreText(card.Sottotitolo, sottotitolo);
    StoreText(card.Rigo01, rigo);
    StoreText(card.Rosso, QStringLiteral("Contiene solfiti"));
    return card;
}

} // namespace

class TestELabel : public QObject {
    Q_OBJECT
private slots:
    void pageSaysWhatTheLabelsSayInEveryLanguage();
    void everyLanguageTranslatedInFull();
    void languagesAreReadAsKeptOrTypedByHand_data();
    void languagesAreReadAsKeptOrTypedByHand();
    void pagesFitAPhoneInARealBrowser();
    void textsAreEscapedWhateverTheyHold();
    void controlCharactersAreLeftOut();
    void indexListsEveryPage();
    void pagesOfBothArchivesAreGenerated();
    void aNewLotGetsANewPageAndTheOldOneStays();
    void pagesThatCannotBeWrittenAreTold();
};

// The product, the ingredients with the allergens emphasised, the allergen statement, the
// declaration per 100 ml as a table with the energy in kJ and kcal, the negligible amounts and
// the bottler: in Italian, then again in English with the English names; one column for a
// phone, its fingerprint in the head.
void TestELabel::pageSaysWhatTheLabelsSayInEveryLanguage() {
    const ELabelPage tricky = Tricky();
    const QByteArray html = ELabelPageHtml(tricky);
    if (const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !shots.isEmpty())
        WriteBytes(shots + QStringLiteral("/etichetta_elettronica.html"), html);
    const ParsedPage page = Parse(html);
    CheckSelfContained(html, page);
    QVERIFY(
        html.startsWith("<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\" />\n"
                        "<meta name=\"viewport\" content=\"width=device-width, "
                        "initial-scale=1\" />\n"));
    QCOMPARE(page.all(QStringLiteral("html")).front().attribute("lang"), QStringLiteral("it"));
    QStringList metas;
    for (const Element& meta : page.all(QStringLiteral("meta")))
        metas << meta.attribute("name") + u'=' + meta.attribute("content") +
                     meta.attribute("charset");
    QCOMPARE(metas,
             (QStringList{QStringLiteral("=utf-8"),
                          QStringLiteral("viewport=width=device-width, initial-scale=1"),
                          QStringLiteral("brindora-impronta=") + ELabelFingerprint(tricky)}));
    QCOMPARE(page.texts(QStringLiteral("h1")), QStringList{tricky.product});
    QCOMPARE(page.texts(QStringLiteral("title")),
             QStringList{tricky.product + QStringLiteral(" – Ingredienti e valori nutrizionali")});

    // A section per language, Italian first, each with its lang; a menu of plain links to them,
    // each language by its own name.
    QStringList sections;
    for (const Element& section : page.all(QStringLiteral("section")))
        sections << section.attribute("id") + u'/' + section.attribute("lang");
    QCOMPARE(sections, (QStringList{QStringLiteral("it/it"), QStringLiteral("de/de"),
                                    QStringLiteral("en/en"), QStringLiteral("fr/fr")}));
    QStringList links;
    for (const Element& link : page.all(QStringLiteral("a")))
        links << link.attribute("href") + u' ' + link.attribute("hreflang") + u' ' +
                     link.attribute("lang") + u' ' + link.text;
    QCOMPARE(
        links,
        (QStringList{QStringLiteral("#it it it Italiano"), QStringLiteral("#de de de Deutsch"),
                     QStringLiteral("#en en en English"), QStringLiteral("#fr fr fr Français")}));

    QCOMPARE(
        page.texts(QStringLiteral("h2"), QStringLiteral("it")),
        (QStringList{QStringLiteral("Ingredienti"), QStringLiteral("Dichiarazione nutrizionale"),
                     QStringLiteral("Imbottigliatore")}));
    QCOMPARE(page.texts(QStringLiteral("h2"), QStringLiteral("en")),
             (QStringList{QStringLiteral("Ingredients"), QStringLiteral("Nutrition declaration"),
                          QStringLiteral("Bottler")}));
    QCOMPARE(page.texts(QStringLiteral("h2"), QStringLiteral("de")),
             (QStringList{QStringLiteral("Zutaten"), QStringLiteral("Nährwertdeklaration"),
                          QStringLiteral("Abfüller")}));
    QCOMPARE(page.texts(QStringLiteral("p"), QStringLiteral("it")),
             (QStringList{tricky.category,
                          QStringLiteral("uve, <b>scelte</b> & mosto, conservanti e "
                                         "antiossidanti: anidride solforosa, caseina del latte, "
                                         "<script>alert(1)</script>"),
                          QStringLiteral("Contiene solfiti e latte"),
                          QStringLiteral("Contiene quantità trascurabili di grassi, acidi grassi "
                                         "saturi e sale."),
                          tricky.bottler}));
    // The dictionary's terms in each language; what the user typed stays as typed.
    QCOMPARE(page.texts(QStringLiteral("p"), QStringLiteral("en")),
             (QStringList{QStringLiteral("grapes, <b>scelte</b> & mosto, preservatives and "
                                         "antioxidants: sulphur dioxide, milk casein, "
                                         "<script>alert(1)</script>"),
                          QStringLiteral("Contains sulphites and milk"),
                          QStringLiteral("Contains negligible amounts of fat, saturates and "
                                         "salt."),
                          tricky.bottler}));
    QCOMPARE(page.texts(QStringLiteral("p"), QStringLiteral("de")),
             (QStringList{QStringLiteral("Trauben, <b>scelte</b> & mosto, Konservierungsstoffe "
                                         "und Antioxidationsmittel: Schwefeldioxid, Kasein aus "
                                         "Milch, <script>alert(1)</script>"),
                          QStringLiteral("Enthält Sulfite und Milch"),
                          QStringLiteral("Enthält geringfügige Mengen von Fett, gesättigten "
                                         "Fettsäuren und Salz."),
                          tricky.bottler}));
    for (const char* lang : {"it", "en"}) {
        QStringList strong;
        for (const Element& element : page.all(QStringLiteral("strong"), QLatin1String(lang)))
            strong << element.text;
        QCOMPARE(strong.size(), 3); // the two allergens and the statement
    }
    QStringList strong;
    for (const Element& element : page.all(QStringLiteral("strong"), QStringLiteral("fr")))
        strong << element.text;
    QCOMPARE(strong,
             (QStringList{QStringLiteral("dioxyde de soufre"), QStringLiteral("caséine du lait"),
                          QStringLiteral("Contient sulfites et lait")}));

    // Row by row: the item, then its figure, as the Commission's guidance rounds it (13,5% vol,
    // 2 g/l sugar, 5,5 acidity, 9 glycerol: 328 kJ, 79 kcal, carbohydrate 1,1 g).
    const auto rows = [&page](const QString& lang) {
        QStringList cells;
        for (const Element& element : page.elements) {
            if (element.lang == lang && element.parent == u"tr" && !element.text.isEmpty())
                cells << element.text;
        }
        return cells;
    };
    QCOMPARE(rows(QStringLiteral("it")),
             (QStringList{QStringLiteral("Valori nutrizionali"), QStringLiteral("per 100 ml"),
                          QStringLiteral("Valore energetico"), QStringLiteral("328 kJ / 79 kcal"),
                          QStringLiteral("Carboidrati"), QStringLiteral("1,1 g"),
                          QStringLiteral("di cui zuccheri"), QStringLiteral("<0,5 g"),
                          QStringLiteral("Proteine"), QStringLiteral("<0,5 g")}));
    QCOMPARE(rows(QStringLiteral("en")),
             (QStringList{QStringLiteral("Nutritional values"), QStringLiteral("per 100 ml"),
                          QStringLiteral("Energy"), QStringLiteral("328 kJ / 79 kcal"),
                          QStringLiteral("Carbohydrate"), QStringLiteral("1.1 g"),
                          QStringLiteral("of which sugars"), QStringLiteral("<0.5 g"),
                          QStringLiteral("Protein"), QStringLiteral("<0.5 g")}));
    QCOMPARE(rows(QStringLiteral("fr")),
             (QStringList{QStringLiteral("Valeurs nutritionnelles"), QStringLiteral("pour 100 ml"),
                          QStringLiteral("Énergie"), QStringLiteral("328 kJ / 79 kcal"),
                          QStringLiteral("Glucides"), QStringLiteral("1,1 g"),
                          QStringLiteral("dont sucres"), QStringLiteral("<0,5 g"),
                          QStringLiteral("Protéines"), QStringLiteral("<0,5 g")}));

    // What stays in Italian, or as typed, inside another language's section is named.
    QCOMPARE(ELabelUntranslated(tricky),
             (QStringList{QStringLiteral("de: <b>scelte</b> & mosto"),
                          QStringLiteral("de: <script>alert(1)</script>"),
                          QStringLiteral("en: <b>scelte</b> & mosto"),
                          QStringLiteral("en: <script>alert(1)</script>"),
                          QStringLiteral("fr: <b>scelte</b> & mosto"),
                          QStringLiteral("fr: <script>alert(1)</script>")}));
}

// Each of the languages translated in full leaves nothing of the dictionary's or the page's
// words in Italian; one the program knows less of says what stays Italian.
void TestELabel::everyLanguageTranslatedInFull() {
    ELabelPage page = Tricky();
    page.backLabel.ingredients.removeIf([](const Ingredient& item) { return item.isFree(); });
    for (const IngredientTerm* term : IngredientDictionary::Wine().terms())
        page.backLabel.ingredients.append(Ingredient::Term(term->id));
    page.backLabel[Nutrient::Fat] = {0.1, false};
    page.languages = QStringList{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"),
                                 QStringLiteral("es"), QStringLiteral("nl"), QStringLiteral("pl")};
    QCOMPARE(ELabelUntranslated(page), QStringList());
    page.languages = QStringList{QStringLiteral("mt")};
    QVERIFY(ELabelUntranslated(page).contains(QStringLiteral("mt: Ingredienti")));
}

void TestELabel::languagesAreReadAsKeptOrTypedByHand_data() {
    QTest::addColumn<QByteArray>("ini"); // Brindora.ini; empty: none
    QTest::addColumn<QStringList>("languages");
    QTest::newRow("none kept: English, German, French")
        << QByteArray()
        << QStringList{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};
    QTest::newRow("Italian alone") << QByteArray("[ELabel]\nLingue=\n") << QStringList();
    QTest::newRow("typed by hand: blanks, capitals, Italian and unknown codes, twice")
        << QByteArray("[ELabel]\nLingue=pl, EN, it, xx, pl\n")
        << QStringList{QStringLiteral("en"), QStringLiteral("pl")};
    QTest::newRow("as the program keeps them")
        << QByteArray("[ELabel]\nLingue=\"sv,es\"\n")
        << QStringList{QStringLiteral("es"), QStringLiteral("sv")};
}

// The languages kept are those of the EU, each once, in the EU's order, however written.
void TestELabel::languagesAreReadAsKeptOrTypedByHand() {
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, languages);
    const QTemporaryDir folder;
    if (!ini.isEmpty())
        QVERIFY(WriteBytes(folder.filePath(QStringLiteral("Brindora.ini")), ini));
    QCOMPARE(ReadELabelLanguages(QDir(folder.path())), languages);
}

// The pages in a real browser (Debian's Chromium, headless), served over HTTP as a site serves
// them: at a phone's 390 x 844 and at a desktop's width nothing is wider than the window, with
// the longest words a winery may type and every language; the screenshots are kept with
// BRINDORA_SCREENSHOTS.
void TestELabel::pagesFitAPhoneInARealBrowser() {
    const QString chromium = QStringLiteral("/usr/bin/chromium");
    if (!QFileInfo::exists(chromium))
        QSKIP("Chromium is not installed (scripts/test installs it)");
    const QTemporaryDir site;
    ELabelPage page = Tricky();
    page.product = QStringLiteral("Rosso") + QString(60, u'o') + QStringLiteral(" di Collina");
    page.bottler = QStringLiteral("Imbottigliato da https://www.cantinarossissimadellecolline"
                                  "piemontesi.example/imbottigliamento - Alba - Italia");
    page.backLabel.ingredients.append(Ingredient::Free(QString(90, u'x')));
    page.languages = ELabelLanguages();
    QVERIFY(WriteELabelPages(QDir(site.path()), {page}).ok());
    const QString name = ELabelPageName(page.orientation, page.position, page.lot);
    // The page in a frame as wide as the window: its scrolling width against its own.
    for (const int width : {390, 1280}) {
        QVERIFY(WriteBytes(site.filePath(QStringLiteral("E-label/misura%1.html").arg(width)),
                           QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0\">"
                                          "<iframe id=\"f\" src=\"%1\" style=\"width:%2px;"
                                          "height:844px;border:0\"></iframe><pre id=\"m\"></pre>"
                                          "<script>document.getElementById('f').onload=function()"
                                          "{var d=this.contentDocument.documentElement;document."
                                          "getElementById('m').textContent='larga '+d.scrollWidth+"
                                          "' finestra '+d.clientWidth;};</script></body></html>")
                               .arg(name)
                               .arg(width)
                               .toUtf8()));
    }
    QProcess server;
    server.setWorkingDirectory(site.filePath(QStringLiteral("E-label")));
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                  QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("0")});
    QVERIFY(server.waitForStarted());
    QString said;
    static const QRegularExpression port(QStringLiteral(R"(port (\d+))"));
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += QString::fromUtf8(server.readAll()), port.match(said).hasMatch()), 20000);
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port.match(said).captured(1));
    const auto browse = [&](const QStringList& arguments) {
        QProcess browser;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), site.path()); // its profile, not the user's
        browser.setProcessEnvironment(environment);
        browser.start(chromium,
                      QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                  QStringLiteral("--disable-gpu"),
                                  QStringLiteral("--hide-scrollbars"),
                                  QStringLiteral("--virtual-time-budget=5000")} +
                          arguments);
        browser.waitForFinished(60000);
        return QString::fromUtf8(browser.readAllStandardOutput());
    };
    for (const int width : {390, 1280}) {
        const QString dom = browse(
            {QStringLiteral("--dump-dom"), base + QStringLiteral("misura%1.html").arg(width)});
        static const QRegularExpression measured(QStringLiteral(R"(larga (\d+) finestra (\d+))"));
        const QRegularExpressionMatch match = measured.match(dom);
        QVERIFY2(match.hasMatch(), qPrintable(dom.right(400)));
        QCOMPARE(match.captured(1), match.captured(2));
        QCOMPARE(match.captured(2).toInt(), width);
    }
    const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS", site.path());
    for (const QSize size : {QSize(390, 844), QSize(1280, 900)}) {
        const QString shot = QStringLiteral("%1/pagina_elabel_%2.png").arg(shots).arg(size.width());
        browse({QStringLiteral("--screenshot=") + shot,
                QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height()),
                base + name});
        const QImage image(shot);
        QCOMPARE(image.size(), size);
        // Not a blank page: some of it is the text's dark grey.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                dark += image.pixelColor(x, y).lightness() < 100;
        }
        QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
    }
    server.kill();
    server.waitForFinished();
}

// Whatever a user typed goes into the page as text: "&", "<", ">", quotes and markup of its own
// arrive as the characters they are, and open nothing.
void TestELabel::textsAreEscapedWhateverTheyHold() {
    ELabelPage page = Tricky();
    page.product = QStringLiteral("</h1><script>alert('x')</script>");
    page.category = QStringLiteral("\"><img src=x onerror=alert(1)>");
    page.bottler = QStringLiteral("A & B <i>&amp;</i> 'C'");
    page.allergens = QStringLiteral("Contiene <LATTE>");
    page.backLabel.ingredients = {
        Ingredient::Free(QStringLiteral("&lt; uve > \"e\" 'uve'\nseconda riga")),
        Ingredient::Term(QStringLiteral("allergen.sulphites"))};
    const QByteArray html = ELabelPageHtml(page);
    const ParsedPage parsed = Parse(html);
    CheckSelfContained(html, parsed);
    QCOMPARE(parsed.texts(QStringLiteral("h1")), QStringList{page.product});
    QVERIFY(parsed.texts(QStringLiteral("p")).contains(page.category));
    QVERIFY(parsed.texts(QStringLiteral("p"), QStringLiteral("en")).contains(page.bottler));
    QVERIFY(parsed.texts(QStringLiteral("p"), QStringLiteral("it")).contains(page.allergens));
    // A line break of the ingredients is one on the page.
    QVERIFY(parsed.texts(QStringLiteral("p"), QStringLiteral("it"))
                .contains(QStringLiteral("&lt; uve > \"e\" 'uve'seconda riga, conservanti e "
                                         "antiossidanti: solfiti")));
    QVERIFY(html.contains("&amp;lt; uve &gt; &quot;e&quot; &#39;uve&#39;<br />seconda riga, "
                          "conservanti e antiossidanti: <strong>solfiti</strong>"));
    QVERIFY(html.contains("<h1>&lt;/h1&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</h1>"));
}

// Controls and the marks that turn the direction of a text round are left out of the page, so
// that it reads as typed and stays well formed; a tab and a line break stay.
void TestELabel::controlCharactersAreLeftOut() {
    ELabelPage page = Tricky();
    page.product = QStringLiteral("Rosso\u0001 di \u202Eallinoc\u202C\u0000");
    page.bottler = QStringLiteral("Rossi\tAlba\u2066\u2069\u007F");
    page.backLabel.ingredients = {Ingredient::Free(QStringLiteral("uve\u001B")),
                                  Ingredient::Term(QStringLiteral("allergen.sulphites"))};
    QCOMPARE(DroppedFromPage(page), 8);
    const QByteArray html = ELabelPageHtml(page);
    const ParsedPage parsed = Parse(html); // an XML parser takes no control character
    CheckSelfContained(html, parsed);
    QCOMPARE(parsed.texts(QStringLiteral("h1")), QStringList{QStringLiteral("Rosso di allinoc")});
    QVERIFY(html.contains("<p>Rossi\tAlba</p>"));
    QVERIFY(html.contains("<p>uve, conservanti e antiossidanti: <strong>solfiti</strong></p>"));
    QCOMPARE(DroppedFromPage(Tricky()), 0);
}

// The index names each wine as a buyer reads it on the label, the product and its category
// (none when the front gives none), and nothing of the archive's own words.
void TestELabel::indexListsEveryPage() {
    ELabelPage vertical = Tricky();
    ELabelPage horizontal = Tricky();
    horizontal.orientation = Orientation::Orizzontale;
    horizontal.position = 3;
    horizontal.product = QStringLiteral("Bianco & Nero");
    horizontal.category = QString();
    const QByteArray html = ELabelIndexHtml({vertical, horizontal});
    if (const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !shots.isEmpty())
        WriteBytes(shots + QStringLiteral("/etichette_elettroniche_indice.html"), html);
    const ParsedPage index = Parse(html);
    CheckSelfContained(html, index);
    QStringList links;
    for (const Element& link : index.all(QStringLiteral("a")))
        links << link.attribute("href") + u' ' + link.text;
    QCOMPARE(links, (QStringList{QStringLiteral("v-0012.html ") + vertical.product,
                                 QStringLiteral("o-0003.html Bianco & Nero")}));
    QCOMPARE(index.texts(QStringLiteral("li")),
             (QStringList{vertical.product + vertical.category, QStringLiteral("Bianco & Nero")}));
    QCOMPARE(index.texts(QStringLiteral("p")), QStringList{vertical.category});
    QCOMPARE(index.all(QStringLiteral("p")).front().attribute("class"),
             QStringLiteral("categoria"));
    QVERIFY(!html.contains("scheda") && !html.contains("verticali") &&
            !html.contains("orizzontali"));
    QCOMPARE(index.all(QStringLiteral("meta")).size(), 2); // no fingerprint of its own
}

// Genera pagine over a program folder: a page for each card of either archive with the e-label
// on and nothing for the others, the index of them; a damaged back-label file or an archive that
// cannot be read is told; other files of the folder, an old page among them, are left as they
// are, save the temporary files that a generation cut short left, never to be published.
void TestELabel::pagesOfBothArchivesAreGenerated() {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    BackLabel eLabel = Tricky().backLabel;
    BackLabel plain = eLabel;
    plain.eLabel = false;
    {
        Archive vertical = OpenArchive(dir, Orientation::Verticale, ArchiveAccess::Write);
        vertical.AppendCard(Card(QStringLiteral("Barolo"), QStringLiteral("DOCG"),
                                 QStringLiteral("Imbottigliato da Rossi, Alba")));
        vertical.AppendCard(Card(QStringLiteral("Dolcetto"), QStringLiteral("DOC"), QString()));
        vertical.AppendCard(
            Card(QStringLiteral("Nebbiolo"), QStringLiteral("Vino rosso"), QString()));
        vertical.AppendCard(Card(QStringLiteral("Arneis"), QStringLiteral("DOCG"), QString()));
        vertical.Close();
        Archive horizontal = OpenArchive(dir, Orientation::Orizzontale, ArchiveAccess::Write);
        horizontal.AppendCard(Card(QStringLiteral("Vino rosso"), QString(), QString()));
        horizontal.Close();
    }
    QVERIFY(WriteBackLabel(dir, Orientation::Verticale, 1, eLabel));
    QVERIFY(WriteBackLabel(dir, Orientation::Verticale, 2, plain));
    QVERIFY(WriteBytes(BackLabelPath(dir, Orientation::Verticale, 3), "[Codici]\nELabel=forse\n"));
    // An escape character typed into the ingredients, which the page leaves out and names.
    BackLabel escaped = eLabel;
    escaped.ingredients.append(Ingredient::Free(QStringLiteral("legno\u001B")));
    QVERIFY(WriteBackLabel(dir, Orientation::Orizzontale, 1, escaped));
    const QString old = folder.filePath(QStringLiteral("E-label/v-0002.html"));
    const QString other = folder.filePath(QStringLiteral("E-label/logo.svg"));
    QVERIFY(WriteBytes(old, "<p>vecchia</p>"));
    QVERIFY(WriteBytes(other, "<svg/>"));
    const QStringList cut = {QStringLiteral("E-label/v-0021.html.jwkBrM"),
                             QStringLiteral("E-label/index.html.AbCd12")};
    for (const QString& name : cut)
        QVERIFY(WriteBytes(folder.filePath(name), "<html><body><p>met"));
    const QString alike = folder.filePath(QStringLiteral("E-label/menu.html.backup"));
    QVERIFY(WriteBytes(alike, "<p>menu</p>"));

    const ELabelPagesMade made = GenerateELabelPages(dir);
    QVERIFY2(made.written.ok(), qPrintable(made.written.failed + made.written.reason));
    QCOMPARE(made.written.written, 2);
    QCOMPARE(made.leftOut,
             QStringList{QStringLiteral("la scheda 3 di Etichette_Verticali.pro: il file "
                                        "Retro_Etichette_Verticali/Retro_3.ini della "
                                        "retro-etichetta è danneggiato")});
    QCOMPARE(made.cleaned,
             QStringList{QStringLiteral("la scheda 1 di Etichette_Orizzontali.pro (1 carattere)")});
    QCOMPARE(FileBytes(old), QByteArray("<p>vecchia</p>"));
    QCOMPARE(FileBytes(other), QByteArray("<svg/>"));
    QCOMPARE(FileBytes(alike), QByteArray("<p>menu</p>"));
    for (const QString& name : cut)
        QVERIFY2(!QFileInfo::exists(folder.filePath(name)), qPrintable(name));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("E-label/v-0004.html"))));

    // Each page says what its card's labels say, and carries the card's fingerprint.
    const QByteArray barolo = FileBytes(folder.filePath(QStringLiteral("E-label/v-0001.html")));
    const ParsedPage baroloPage = Parse(barolo);
    CheckSelfContained(barolo, baroloPage);
    QCOMPARE(baroloPage.texts(QStringLiteral("h1")), QStringList{QStringLiteral("Barolo")});
    QCOMPARE(baroloPage.texts(QStringLiteral("p")).front(), QStringLiteral("DOCG"));
    QVERIFY(baroloPage.texts(QStringLiteral("p"))
                .contains(QStringLiteral("Imbottigliato da Rossi, Alba")));
    const TScheda baroloCard = OpenArchive(dir, Orientation::Verticale).ReadCard(1);
    QCOMPARE(ReadELabelFingerprint(folder.filePath(QStringLiteral("E-label/v-0001.html"))),
             ELabelFingerprint(ELabelPageOf(baroloCard, eLabel, Orientation::Verticale, 1)));
    // A name that is the category is not said twice.
    const ParsedPage rosso =
        Parse(FileBytes(folder.filePath(QStringLiteral("E-label/o-0001.html"))));
    QCOMPARE(rosso.texts(QStringLiteral("h1")), QStringList{QStringLiteral("Vino rosso")});
    QCOMPARE(rosso.all(QStringLiteral("header")).front().text.count(QStringLiteral("Vino rosso")),
             1);

    const ParsedPage index =
        Parse(FileBytes(folder.filePath(QStringLiteral("E-label/index.html"))));
    QStringList links;
    for (const Element& link : index.all(QStringLiteral("a")))
        links << link.attribute("href");
    QCOMPARE(links, (QStringList{QStringLiteral("v-0001.html"), QStringLiteral("o-0001.html")}));
    // Named as their labels name them.
    QCOMPARE(index.texts(QStringLiteral("a")),
             (QStringList{QStringLiteral("Barolo"), QStringLiteral("Vino rosso")}));
    QCOMPARE(index.texts(QStringLiteral("p")), QStringList{QStringLiteral("DOCG")});

    // An archive that cannot be read: its cards get no page, and it is said.
    QVERIFY(QFile::remove(ArchivePath(dir, Orientation::Orizzontale)));
    QVERIFY(dir.mkdir(QStringLiteral("Etichette_Orizzontali.pro")));
    const ELabelPagesMade again = GenerateELabelPages(dir);
    QCOMPARE(again.written.written, 1);
    QCOMPARE(again.leftOut.size(), 2);
    QVERIFY2(again.leftOut.back().startsWith(QStringLiteral(
                 "le schede di Etichette_Orizzontali.pro: l'archivio non si legge (")),
             qPrintable(again.leftOut.back()));
}

// A folder that takes no new file, a disk that fills up: the file that could not be written is
// named with the system's reason, and the page that was there stays whole.
void TestELabel::pagesThatCannotBeWrittenAreTold() {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString page = folder.filePath(QStringLiteral("E-label/v-0012.html"));
    QVERIFY(WriteBytes(page, "<p>prima</p>"));
    const std::vector<ELabelPage> pages{Tricky()};
    {
        const ReadOnlyFolder readOnly(folder.filePath(QStringLiteral("E-label")));
        const ELabelPagesWritten written = WriteELabelPages(dir, pages);
        QCOMPARE(written.failed, QStringLiteral("E-label/v-0012.html"));
        QVERIFY(!written.reason.isEmpty());
        QCOMPARE(written.written, 0);
    }
    // A disk that fills up in the middle of a page, one that waits in the file's buffer until
    // it is put in place and one too long for it: the reason is the disk's.
    ELabelPage longPage = Tricky();
    longPage.backLabel.ingredients = ImportIngredients(QString(20000, u'a')).list;
    for (const ELabelPage& page : {Tricky(), longPage}) {
        const DiskFull full(100);
        const ELabelPagesWritten written = WriteELabelPages(dir, {page});
        QCOMPARE(written.failed, QStringLiteral("E-label/v-0012.html"));
        QCOMPARE(written.reason, qt_error_string(EFBIG));
    }
    QCOMPARE(FileBytes(page), QByteArray("<p>prima</p>"));
    // A file where the folder should be.
    QTemporaryDir other;
    QVERIFY(WriteBytes(other.filePath(QStringLiteral("E-label")), "x"));
    const ELabelPagesWritten written = WriteELabelPages(QDir(other.path()), pages);
    QCOMPARE(written.failed, QStringLiteral("E-label"));
}

// The front labels are laid out with their fonts: the GUI application, no window.
// The bottles of a lot already sold keep their page: a card given a new lot gets a page of its
// own, and the old one stays as it was.
void TestELabel::aNewLotGetsANewPageAndTheOldOneStays() {
    const QTemporaryDir folder;
    const QDir dir(folder.path());
    TScheda card = Card(QStringLiteral("Barolo"), QStringLiteral("DOCG"), QString());
    StoreText(card.Lotto, QStringLiteral("L 24/07"));
    {
        Archive archive = OpenArchive(dir, Orientation::Verticale, ArchiveAccess::Write);
        archive.AppendCard(card);
        archive.Close();
    }
    BackLabel eLabel = Tricky().backLabel;
    QVERIFY(WriteBackLabel(dir, Orientation::Verticale, 1, eLabel));
    QVERIFY(GenerateELabelPages(dir).written.ok());
    const QString first = folder.filePath(QStringLiteral("E-label/v-0001-L-24-07.html"));
    const QByteArray sold = FileBytes(first);
    QVERIFY(sold.contains("Barolo"));

    StoreText(card.Lotto, QStringLiteral("L25-01"));
    {
        Archive archive = OpenArchive(dir, Orientation::Verticale, ArchiveAccess::Write);
        archive.WriteCard(1, card);
        archive.Close();
    }
    eLabel.ingredients.append(Ingredient::Term(QStringLiteral("acid.tartaric")));
    QVERIFY(WriteBackLabel(dir, Orientation::Verticale, 1, eLabel));
    QVERIFY(GenerateELabelPages(dir).written.ok());
    QCOMPARE(FileBytes(first), sold);
    const QByteArray current =
        FileBytes(folder.filePath(QStringLiteral("E-label/v-0001-L25-01.html")));
    QVERIFY(current.contains("acido tartarico"));
    // The index leads to the current lot's page, and to the earlier one by its lot.
    const ParsedPage index =
        Parse(FileBytes(folder.filePath(QStringLiteral("E-label/index.html"))));
    QStringList links;
    for (const Element& link : index.all(QStringLiteral("a")))
        links << link.attribute("href") + u' ' + link.text;
    QCOMPARE(links, (QStringList{QStringLiteral("v-0001-L25-01.html Barolo"),
                                 QStringLiteral("v-0001-L-24-07.html L-24-07")}));
    QVERIFY(index.texts(QStringLiteral("p")).contains(QStringLiteral("Lotti precedenti: L-24-07")));
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    TestELabel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_elabel.moc"
