#include "ELabelPages.h"

#include "ELabel.h"
#include "Nutrition.h"
#include "archive/WholeWrite.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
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

// The ingredients as written, their allergens (the words in capitals) emphasised as on the
// printed label.
QString IngredientsHtml(const QString& ingredients) {
    QString html;
    qsizetype at = 0;
    for (const TextSpan& allergen : AllergenSpans(ingredients)) {
        html += Escaped(ingredients.mid(at, allergen.start - at));
        html += QStringLiteral("<strong>") +
                Escaped(ingredients.mid(allergen.start, allergen.length)) +
                QStringLiteral("</strong>");
        at = allergen.start + allergen.length;
    }
    return html + Escaped(ingredients.mid(at));
}

// The common allergens of wine in English, by their Italian terms (Reg. (EU) 2019/33 Annex I
// part A; Reg. (EU) 579/2012).
const QList<QPair<QString, QString>> EnglishAllergens = {
    {QStringLiteral("solfiti"), QStringLiteral("sulphites")},
    {QStringLiteral("anidride solforosa"), QStringLiteral("sulphur dioxide")},
    {QStringLiteral("uovo"), QStringLiteral("egg")},
    {QStringLiteral("proteina dell'uovo"), QStringLiteral("egg protein")},
    {QStringLiteral("proteine dell'uovo"), QStringLiteral("egg protein")},
    {QStringLiteral("derivati dell'uovo"), QStringLiteral("egg products")},
    {QStringLiteral("lisozima da uovo"), QStringLiteral("egg lysozyme")},
    {QStringLiteral("lisozima dell'uovo"), QStringLiteral("egg lysozyme")},
    {QStringLiteral("ovoalbumina"), QStringLiteral("egg albumin")},
    {QStringLiteral("albumina"), QStringLiteral("albumin")},
    {QStringLiteral("latte"), QStringLiteral("milk")},
    {QStringLiteral("derivati del latte"), QStringLiteral("milk products")},
    {QStringLiteral("caseina del latte"), QStringLiteral("milk casein")},
    {QStringLiteral("caseina"), QStringLiteral("casein")},
    {QStringLiteral("proteina del latte"), QStringLiteral("milk protein")},
    {QStringLiteral("proteine del latte"), QStringLiteral("milk protein")},
};

QString Listed(const QStringList& items, const QString& lastJoin) {
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + lastJoin + items.last();
}

// "Contiene solfiti e latte" in English: "Contains sulphites and milk". A term not in the table
// stays as written; a statement that does not begin with "Contiene" is left as it is.
QString EnglishAllergenStatement(const QString& statement) {
    static const QRegularExpression contiene(QStringLiteral(R"(^\s*contiene\s*:?\s*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = contiene.match(statement);
    if (!start.hasMatch())
        return statement;
    static const QRegularExpression between(QStringLiteral(R"(\s*,\s*|\s+e\s+)"));
    QStringList terms;
    for (const QString& term : statement.mid(start.capturedLength()).split(between)) {
        QString key = term.trimmed().toLower();
        key.replace(u'’', u'\'');
        if (key.endsWith(u'.'))
            key.chop(1);
        QString english = term.trimmed();
        for (const auto& [italian, translation] : EnglishAllergens) {
            if (key == italian)
                english = translation;
        }
        terms.append(english);
    }
    return QStringLiteral("Contains ") + Listed(terms, QStringLiteral(" and "));
}

const char* const EnglishNutrients[NutrientCount] = {
    "Energy",       "Energy",          "Fat",     "of which saturates",
    "Carbohydrate", "of which sugars", "Protein", "Salt"};
const char* const EnglishNegligible[NutrientCount] = {nullptr, nullptr, "fat",     "saturates",
                                                      nullptr, nullptr, "protein", "salt"};

// A figure of the declaration as the English section writes it: a decimal point.
QString EnglishFigure(const QString& italian) {
    return QString(italian).replace(u',', u'.');
}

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

QStringList NegligibleItems(const BackLabel& backLabel) {
    QStringList items;
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        if (backLabel.nutrition[i].negligible && EnglishNegligible[i])
            items.append(QLatin1String(EnglishNegligible[i]));
    }
    return items;
}

// Kept short and plain for a phone: one column, readable type, the table full width.
constexpr const char* Style =
    "body{margin:0;background:#fff;color:#222;font-family:Arial,Helvetica,sans-serif;"
    "font-size:1.05em;line-height:1.45;overflow-wrap:anywhere}"
    "main{max-width:38em;margin:0 auto;padding:1em 1.1em 2em}"
    "h1{font-size:1.5em;margin:.3em 0 .1em}"
    "h2{font-size:1.15em;margin:1.4em 0 .4em;padding-bottom:.2em;border-bottom:1px solid #bbb}"
    ".categoria{margin:0;color:#555}"
    ".lingua{margin:.6em 0 0;font-size:.95em}"
    "table{width:100%;border-collapse:collapse}"
    "th,td{padding:.4em .2em;border-bottom:1px solid #ddd;vertical-align:top}"
    "th{text-align:left;font-weight:normal}"
    "td{text-align:right;white-space:nowrap}"
    "thead th{font-weight:bold;text-align:right}"
    "thead th:first-child{text-align:left}"
    "tr.parte th{padding-left:1.4em}"
    "#en{margin-top:2.5em;border-top:3px double #bbb}"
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

// One language's section: the ingredients, the allergens, the declaration and the bottler.
struct Wording {
    const char* lang;
    QString ingredients, declaration, values, per100ml, bottler, negligible;
    std::function<QString(Nutrient)> name;
    std::function<QString(const QString&)> figure;
    QString allergens;
};

QString Section(const ELabelPage& page, const Wording& words) {
    const BackLabel& back = page.backLabel;
    QString html =
        QStringLiteral("<section id=\"%1\" lang=\"%1\">\n").arg(QLatin1String(words.lang));
    if (!back.ingredients.isEmpty() || !words.allergens.isEmpty()) {
        html += QStringLiteral("<h2>%1</h2>\n").arg(Escaped(words.ingredients));
        if (!back.ingredients.isEmpty())
            html += QStringLiteral("<p>%1</p>\n").arg(IngredientsHtml(back.ingredients));
        if (!words.allergens.isEmpty())
            html += QStringLiteral("<p><strong>%1</strong></p>\n").arg(Escaped(words.allergens));
    }
    const QList<NutritionRow> rows = NutritionRows(back);
    if (!rows.isEmpty()) {
        // The header row reads across, as screen readers speak it: "values per 100 ml".
        html +=
            QStringLiteral("<h2>%1</h2>\n<table>\n<thead><tr><th scope=\"col\">%2</th>"
                           "<th scope=\"col\">%3</th></tr></thead>\n<tbody>\n")
                .arg(Escaped(words.declaration), Escaped(words.values), Escaped(words.per100ml));
        for (const NutritionRow& row : rows) {
            const bool part =
                row.nutrient == Nutrient::Saturates || row.nutrient == Nutrient::Sugars;
            html += QStringLiteral("<tr%1><th scope=\"row\">%2</th><td>%3</td></tr>\n")
                        .arg(part ? QStringLiteral(" class=\"parte\"") : QString(),
                             Escaped(words.name(row.nutrient)), Escaped(words.figure(row.figure)));
        }
        html += QStringLiteral("</tbody>\n</table>\n");
        if (!words.negligible.isEmpty())
            html += QStringLiteral("<p>%1</p>\n").arg(Escaped(words.negligible));
    }
    if (!page.bottler.isEmpty())
        html += QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n")
                    .arg(Escaped(words.bottler), Escaped(page.bottler));
    return html + QStringLiteral("</section>\n");
}

QString Tail() {
    return QStringLiteral("</main>\n</body>\n</html>\n");
}

} // namespace

QString ELabelFingerprint(const ELabelPage& page) {
    // What the page shows, field by field, and the page it is: the same inputs make the same
    // page. The number names this way of making pages: a later one that shows more changes it.
    QStringList parts{QStringLiteral("brindora-elabel-1"),
                      ELabelPageName(page.orientation, page.position, page.lot),
                      page.product,
                      page.category,
                      page.bottler,
                      page.allergens,
                      page.backLabel.ingredients,
                      NegligibleStatement(page.backLabel)};
    for (const NutritionRow& row : NutritionRows(page.backLabel))
        parts << QString::number(int(row.nutrient)) << row.figure;
    QByteArray joined;
    for (const QString& part : parts)
        joined += part.toUtf8() + '\x1f';
    return QString::fromLatin1(
        QCryptographicHash::hash(joined, QCryptographicHash::Sha256).toHex().left(32));
}

QByteArray ELabelPageHtml(const ELabelPage& page) {
    const BackLabel& back = page.backLabel;
    QString html = Head(page.product + QStringLiteral(" – ") +
                            Tr("Ingredienti e valori "
                               "nutrizionali"),
                        ELabelFingerprint(page));
    html += QStringLiteral("<body>\n<main>\n<header>\n<h1>%1</h1>\n").arg(Escaped(page.product));
    if (!page.category.isEmpty())
        html += QStringLiteral("<p class=\"categoria\">%1</p>\n").arg(Escaped(page.category));
    html += QStringLiteral("<p class=\"lingua\"><a href=\"#en\" hreflang=\"en\" lang=\"en\">"
                           "English</a></p>\n</header>\n");

    Wording italian{"it",
                    Tr("Ingredienti"),
                    Tr("Dichiarazione nutrizionale"),
                    Tr("Valori nutrizionali"),
                    Tr("per 100 ml"),
                    Tr("Imbottigliatore"),
                    NegligibleStatement(back),
                    [](Nutrient nutrient) { return NutrientName(nutrient); },
                    [](const QString& figure) { return figure; },
                    page.allergens};
    const QStringList negligible = NegligibleItems(back);
    Wording english{
        "en",
        QStringLiteral("Ingredients"),
        QStringLiteral("Nutrition declaration"),
        QStringLiteral("Nutritional values"),
        QStringLiteral("per 100 ml"),
        QStringLiteral("Bottler"),
        negligible.isEmpty() ? QString()
                             : QStringLiteral("Contains negligible amounts of %1.")
                                   .arg(Listed(negligible, QStringLiteral(" and "))),
        [](Nutrient nutrient) { return QLatin1String(EnglishNutrients[std::size_t(nutrient)]); },
        EnglishFigure,
        EnglishAllergenStatement(page.allergens)};
    html += Section(page, italian) + Section(page, english) + Tail();
    return html.toUtf8();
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
    for (const QString* text : {&page.product, &page.category, &page.bottler, &page.allergens,
                                &page.backLabel.ingredients}) {
        dropped += std::count_if(text->begin(), text->end(), IsDroppedFromPages);
    }
    return dropped;
}
