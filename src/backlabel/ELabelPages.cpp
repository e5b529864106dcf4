#include "ELabelPages.h"

#include "ELabel.h"
#include "Nutrition.h"
#include "archive/WholeWrite.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <functional>
#include <iterator>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("ELabelPages", text);
}

// Every text of the page goes through here: nothing the user typed can open a tag, an
// attribute or an entity.
QString Escaped(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (IsDroppedFromPages(c))
            continue;
        switch (c.unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        case u'"':
            escaped += QStringLiteral("&quot;");
            break;
        case u'\'':
            escaped += QStringLiteral("&#39;");
            break;
        case u'\r':
            break;
        case u'\n':
            escaped += QStringLiteral("<br />");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The list of ingredients in `language`, its allergens emphasised as on the printed label.
QString IngredientsHtml(const IngredientList& ingredients, const QString& language) {
    QString html;
    for (const IngredientRun& run : IngredientRuns(ingredients, language)) {
        html += run.allergen ? QStringLiteral("<strong>%1</strong>").arg(Escaped(run.text))
                             : Escaped(run.text);
    }
    return html;
}

// The page's fixed words in each language (assets/backlabel/pagine.tsv): a row per word, a
// column per language.
class PageWords {
public:
    static const PageWords& Table() {
        static const PageWords table = [] {
            PageWords words;
            QFile file(QStringLiteral(":/assets/backlabel/pagine.tsv"));
            file.open(QIODevice::ReadOnly);
            const QList<QStringList> rows = TableRows(file.readAll());
            const QStringList header = rows.value(0);
            for (qsizetype row = 1; row < rows.size(); ++row) {
                const QStringList& cells = rows.at(row);
                for (qsizetype i = 1; i < cells.size() && i < header.size(); ++i) {
                    if (!cells.at(i).isEmpty())
                        words.words_[header.at(i)].insert(cells.first(), cells.at(i));
                }
            }
            return words;
        }();
        return table;
    }
    /// The word in `language`; empty when the table lacks it.
    QString word(const QString& language, const char* key) const {
        return words_.value(language).value(QLatin1String(key));
    }

private:
    QHash<QString, QHash<QString, QString>> words_;
};

// The keys of the nutrients' rows, and of their names in the negligible sentence.
const char* const NutrientKeys[NutrientCount] = {"energia",     "energia",  "grassi",   "saturi",
                                                 "carboidrati", "zuccheri", "proteine", "sale"};
const char* const NegligibleKeys[NutrientCount] = {nullptr, nullptr, "t.grassi",   "t.saturi",
                                                   nullptr, nullptr, "t.proteine", "t.sale"};

// The words of one language's section, each in Italian where the table lacks it (the check
// names those).
struct Words {
    QString language;
    QStringList untranslated; // the Italian words used for want of the language's own

    QString operator()(const char* key) {
        const PageWords& table = PageWords::Table();
        const QString word = table.word(language, key);
        if (!word.isEmpty())
            return word;
        const QString italian = table.word(QStringLiteral("it"), key);
        // The decimal comma is as good as any language's own; it is no word left untranslated.
        if (!untranslated.contains(italian) && qstrcmp(key, "virgola") != 0)
            untranslated.append(italian);
        return italian;
    }
};

struct NutritionRow {
    Nutrient nutrient;
    QString figure; // Italian, "1,1 g"; the energy row holds "328 kJ / 79 kcal"
};

// The rows of the declaration, as the printed table has them: the energy in kJ and kcal, then
// every item given or computed; an item of negligible amount goes in the sentence instead.
QList<NutritionRow> NutritionRows(const BackLabel& backLabel) {
    QList<NutritionRow> rows;
    QStringList energy;
    if (const Amount kJ = AmountOnLabel(backLabel, Nutrient::EnergyKJ))
        energy << NutrientFigure(Nutrient::EnergyKJ, *kJ);
    if (const Amount kcal = AmountOnLabel(backLabel, Nutrient::EnergyKcal))
        energy << NutrientFigure(Nutrient::EnergyKcal, *kcal);
    if (!energy.isEmpty())
        rows.append({Nutrient::EnergyKJ, energy.join(QStringLiteral(" / "))});
    for (std::size_t i = std::size_t(Nutrient::Fat); i < NutrientCount; ++i) {
        const auto nutrient = Nutrient(i);
        if (const Amount amount = AmountOnLabel(backLabel, nutrient))
            rows.append({nutrient, NutrientFigure(nutrient, *amount)});
    }
    return rows;
}

// "Contiene quantità trascurabili di grassi e sale." in the section's language.
QString NegligibleSentence(const BackLabel& backLabel, Words& words) {
    QStringList items;
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        if (backLabel.nutrition[i].negligible && NegligibleKeys[i])
            items.append(words(NegligibleKeys[i]));
    }
    if (items.isEmpty())
        return {};
    return words("trascurabili").arg(ListOf(items, u' ' + words("e") + u' '));
}

// The allergens the Italian statement and the list name, said in the section's language:
// "Contains sulphites and egg".
QString AllergenSentence(const ELabelPage& page, Words& words) {
    if (words.language == u"it")
        return page.allergens;
    QList<AllergenKind> kinds = AllergensNamed(page.allergens);
    for (const AllergenKind kind : AllergensOf(page.backLabel.ingredients)) {
        if (!kinds.contains(kind))
            kinds.append(kind);
    }
    std::sort(kinds.begin(), kinds.end());
    if (kinds.isEmpty()) {
        // A statement of something else than wine's allergens stays as the front writes it.
        if (!page.allergens.isEmpty() && !words.untranslated.contains(page.allergens))
            words.untranslated.append(page.allergens);
        return page.allergens;
    }
    QStringList named;
    for (const AllergenKind kind : kinds) {
        named.append(AllergenWord(kind, words.language));
        if (named.last() == AllergenWord(kind) && !words.untranslated.contains(named.last()))
            words.untranslated.append(named.last()); // the dictionary lacks the language's word
    }
    return words("contiene") + u' ' + ListOf(named, u' ' + words("e") + u' ');
}

// Kept short and plain for a phone: one column, readable type, the table full width.
constexpr const char* Style =
    "body{margin:0;background:#fff;color:#222;font-family:Arial,Helvetica,sans-serif;"
    "font-size:1.05em;line-height:1.45;overflow-wrap:anywhere}"
    "main{max-width:38em;margin:0 auto;padding:1em 1.1em 2em}"
    "h1{font-size:1.5em;margin:.3em 0 .1em}"
    "h2{font-size:1.15em;margin:1.4em 0 .4em;padding-bottom:.2em;border-bottom:1px solid #bbb}"
    ".categoria{margin:0;color:#555}"
    "table{width:100%;border-collapse:collapse}"
    "th,td{padding:.4em .2em;border-bottom:1px solid #ddd;vertical-align:top}"
    "th{text-align:left;font-weight:normal}"
    "td{text-align:right;white-space:nowrap}"
    "thead th{font-weight:bold;text-align:right}"
    "thead th:first-child{text-align:left}"
    "tr.parte th{padding-left:1.4em}"
    "section+section{margin-top:2.5em;border-top:3px double #bbb}"
    "nav{margin:.6em 0 0;font-size:.95em}nav a{margin-right:.9em;white-space:nowrap}"
    "ul{padding-left:1.2em}li{margin:.5em 0}";

QString Head(const QString& title, const QString& fingerprint) {
    QString head = QStringLiteral("<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n"
                                  "<meta charset=\"utf-8\" />\n"
                                  "<meta name=\"viewport\" content=\"width=device-width, "
                                  "initial-scale=1\" />\n");
    if (!fingerprint.isEmpty())
        head +=
            QStringLiteral("<meta name=\"brindora-impronta\" content=\"%1\" />\n").arg(fingerprint);
    head += QStringLiteral("<title>%1</title>\n<style>%2</style>\n</head>\n")
                .arg(Escaped(title), QLatin1String(Style));
    return head;
}

QString Tail() {
    return QStringLiteral("</main>\n</body>\n</html>\n");
}

// One language's section: the ingredients, the allergens, the declaration and the bottler.
QString Section(const ELabelPage& page, Words& words) {
    const BackLabel& back = page.backLabel;
    const QString& language = words.language;
    QString html = QStringLiteral("<section id=\"%1\" lang=\"%1\">\n").arg(language);
    const QString allergens = AllergenSentence(page, words);
    if (!back.ingredients.isEmpty() || !allergens.isEmpty()) {
        html += QStringLiteral("<h2>%1</h2>\n").arg(Escaped(words("ingredienti")));
        if (!back.ingredients.isEmpty())
            html += QStringLiteral("<p>%1</p>\n").arg(IngredientsHtml(back.ingredients, language));
        if (!allergens.isEmpty())
            html += QStringLiteral("<p><strong>%1</strong></p>\n").arg(Escaped(allergens));
    }
    const QList<NutritionRow> rows = NutritionRows(back);
    if (!rows.isEmpty()) {
        // Figures with the language's decimal mark.
        const QString mark = words("virgola");
        const auto figure = [&](const QString& italian) {
            return QString(italian).replace(u',', mark.isEmpty() ? QChar(u',') : mark.front());
        };
        // The header row reads across, as screen readers speak it: "values per 100 ml".
        html += QStringLiteral("<h2>%1</h2>\n<table>\n<thead><tr><th scope=\"col\">%2</th>"
                               "<th scope=\"col\">%3</th></tr></thead>\n<tbody>\n")
                    .arg(Escaped(words("dichiarazione")), Escaped(words("valori")),
                         Escaped(words("per100ml")));
        for (const NutritionRow& row : rows) {
            const bool part =
                row.nutrient == Nutrient::Saturates || row.nutrient == Nutrient::Sugars;
            // Italian as the printed label names the rows.
            const QString name = language == u"it" ? NutrientName(row.nutrient)
                                                   : words(NutrientKeys[std::size_t(row.nutrient)]);
            html += QStringLiteral("<tr%1><th scope=\"row\">%2</th><td>%3</td></tr>\n")
                        .arg(part ? QStringLiteral(" class=\"parte\"") : QString(), Escaped(name),
                             Escaped(figure(row.figure)));
        }
        html += QStringLiteral("</tbody>\n</table>\n");
        const QString negligible =
            language == u"it" ? NegligibleStatement(back) : NegligibleSentence(back, words);
        if (!negligible.isEmpty())
            html += QStringLiteral("<p>%1</p>\n").arg(Escaped(negligible));
    }
    if (!page.bottler.isEmpty())
        html += QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n")
                    .arg(Escaped(words("imbottigliatore")), Escaped(page.bottler));
    return html + QStringLiteral("</section>\n");
}

// The page but for its fingerprint: the heading, the menu of its languages and a section for
// each, Italian first.
QString PageBody(const ELabelPage& page, QStringList* untranslated = nullptr) {
    QString html =
        QStringLiteral("<body>\n<main>\n<header>\n<h1>%1</h1>\n").arg(Escaped(page.product));
    if (!page.category.isEmpty())
        html += QStringLiteral("<p class=\"categoria\">%1</p>\n").arg(Escaped(page.category));
    const QStringList languages = QStringList{QStringLiteral("it")} + page.languages;
    if (languages.size() > 1) {
        // Plain links, each language named in its own tongue.
        QStringList links;
        for (const QString& language : languages)
            links << QStringLiteral("<a href=\"#%1\" hreflang=\"%1\" lang=\"%1\">%2</a>")
                         .arg(language, Escaped(LanguageName(language)));
        html += QStringLiteral("<nav>%1</nav>\n").arg(links.join(u'\n'));
    }
    html += QStringLiteral("</header>\n");
    for (const QString& language : languages) {
        Words words{language, {}};
        html += Section(page, words);
        if (untranslated && language != u"it") {
            for (const QString& word :
                 words.untranslated + UntranslatedIngredients(page.backLabel.ingredients, language))
                untranslated->append(QStringLiteral("%1: %2").arg(language, word));
        }
    }
    return html + Tail();
}

} // namespace

namespace {

// What the page shows (its `body`), and the page it is: the same inputs make the same page.
// The number names this way of making pages.
QString FingerprintOf(const ELabelPage& page, const QString& body) {
    const QByteArray shown = QByteArrayLiteral("brindora-elabel-2\x1f") +
                             ELabelPageName(page.orientation, page.position, page.lot).toUtf8() +
                             '\x1f' + body.toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(shown, QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

QString ELabelFingerprint(const ELabelPage& page) {
    return FingerprintOf(page, PageBody(page));
}

QByteArray ELabelPageHtml(const ELabelPage& page) {
    const QString body = PageBody(page);
    const QString html =
        Head(page.product + QStringLiteral(" – ") + Tr("Ingredienti e valori nutrizionali"),
             FingerprintOf(page, body));
    return (html + body).toUtf8();
}

bool TranslatedInFull(const QString& language) {
    // A page that shows every word there is: every term, a declaration with every item, the
    // negligible sentence and the bottler.
    ELabelPage page;
    page.product = QStringLiteral("x");
    page.bottler = QStringLiteral("x");
    page.languages = {language};
    for (const IngredientTerm* term : IngredientDictionary::Wine().terms())
        page.backLabel.ingredients.append(Ingredient::Term(term->id));
    page.backLabel[Analyte::Alcohol] = 12;
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        if (MayBeNegligible(Nutrient(i)))
            page.backLabel.nutrition[i] = {1, false};
    }
    ELabelPage negligible = page;
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        if (MayBeNegligible(Nutrient(i)))
            negligible.backLabel.nutrition[i] = {std::nullopt, true};
    }
    return ELabelUntranslated(page).isEmpty() && ELabelUntranslated(negligible).isEmpty();
}

QStringList ELabelUntranslated(const ELabelPage& page) {
    QStringList untranslated;
    PageBody(page, &untranslated);
    return untranslated;
}

QByteArray ELabelIndexHtml(const std::vector<ELabelPage>& pages) {
    QString html = Head(Tr("Etichette elettroniche"), QString());
    html += QStringLiteral("<body>\n<main>\n<h1>%1</h1>\n<ul>\n")
                .arg(Escaped(Tr("Etichette elettroniche")));
    // Each wine as its page heads it, the way a buyer knows it: the product and its category,
    // never the archive's own words.
    for (const ELabelPage& page : pages) {
        html += QStringLiteral("<li><a href=\"%1\">%2</a>")
                    .arg(ELabelPageName(page.orientation, page.position, page.lot),
                         Escaped(page.product));
        if (!page.category.isEmpty())
            html += QStringLiteral("<p class=\"categoria\">%1</p>").arg(Escaped(page.category));
        if (!page.earlierPages.isEmpty()) {
            // Each by its lot, as the bottles of that lot print it.
            QStringList links;
            for (const QString& name : page.earlierPages) {
                QString lot = LotOfPage(name, page.orientation, page.position).value_or(QString());
                if (lot.isEmpty())
                    lot = Tr("senza lotto");
                links << QStringLiteral("<a href=\"%1\">%2</a>").arg(Escaped(name), Escaped(lot));
            }
            html += QStringLiteral("<p class=\"lotti\">%1 %2</p>")
                        .arg(Escaped(Tr("Lotti precedenti:")), links.join(QStringLiteral(", ")));
        }
        html += QStringLiteral("</li>\n");
    }
    html += QStringLiteral("</ul>\n") + Tail();
    return html.toUtf8();
}

QString ReadELabelFingerprint(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The mark stands in the head, well within the first few kilobytes.
    return ELabelFingerprintIn(file.read(16384));
}

QString ELabelFingerprintIn(const QByteArray& html) {
    static const QRegularExpression mark(
        QStringLiteral(R"re(<meta name="brindora-impronta" content="([0-9a-f]+)" />)re"));
    return mark.match(QString::fromUtf8(html.left(16384))).captured(1);
}

ELabelPagesWritten WriteELabelPages(const QDir& programFolder,
                                    const std::vector<ELabelPage>& pages) {
    ELabelPagesWritten result;
    const QString folder = QLatin1String(ELabelFolderName);
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString relative = folder + u'/' + name;
        QSaveFile file(programFolder.filePath(relative));
        if (file.open(QIODevice::WriteOnly) && WriteWhole(file, bytes) && CommitWhole(file))
            return true;
        result.failed = relative;
        result.reason = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!programFolder.mkpath(folder)) {
        result.failed = folder;
        result.reason = Tr("la cartella non si può creare");
        return result;
    }
    for (const ELabelPage& page : pages) {
        if (!write(ELabelPageName(page.orientation, page.position, page.lot), ELabelPageHtml(page)))
            return result;
        ++result.written;
    }
    std::vector<ELabelPage> listed;
    std::copy_if(pages.begin(), pages.end(), std::back_inserter(listed),
                 [](const ELabelPage& page) { return page.listed; });
    write(QStringLiteral("index.html"), ELabelIndexHtml(listed));
    return result;
}

bool IsDroppedFromPages(QChar c) {
    const char16_t code = c.unicode();
    // Controls but the tab and the line break (a CR is dropped with its line break kept), and
    // the marks that reverse or embed the direction of what follows, which a text can use to
    // show other words than it holds.
    return (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || code == 0x7F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

qsizetype DroppedFromPage(const ELabelPage& page) {
    qsizetype dropped = 0;
    QStringList texts{page.product, page.category, page.bottler, page.allergens};
    for (const Ingredient& item : page.backLabel.ingredients)
        texts.append(item.text);
    for (const QString& text : texts)
        dropped += std::count_if(text.begin(), text.end(), IsDroppedFromPages);
    return dropped;
}
