#include "LabelCheck.h"

#include "ELabelSite.h"
#include "backlabel/ELabel.h"
#include "backlabel/Ean.h"
#include "backlabel/Nutrition.h"
#include "printing/LabelTemplate.h"
#include "report/BarcodeView.h"
#include "report/ParagraphView.h"
#include "report/Report.h"
#include "report/ReportUnits.h"
#include "report/TableView.h"
#include "report/TextView.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// What the rules ask, with where they say it. Advice for the bottler, not a legal opinion:
// the texts are matched by simple Italian (and English) patterns. CMO is Reg. (EU)
// No 1308/2013 as amended by Reg. (EU) 2021/2117; DR is Delegated Reg. (EU) 2019/33 as
// amended by Delegated Reg. (EU) 2023/1606; FIC is Reg. (EU) No 1169/2011.
//
// Mandatory particulars:
// - category of the product ("vino", "vino spumante", "vino frizzante", ...): CMO art.
//   119(1)(a); it may be left out when the label names a protected designation of origin or
//   geographical indication (119(2)), whose term ("DOP", "IGP") may be replaced by a
//   traditional term ("DOC", "DOCG", "IGT": 119(3)) or, for Asti, Marsala and Franciacorta,
//   left out altogether: DR art. 23;
// - actual alcoholic strength, in whole or half units followed by "% vol", optionally after
//   "titolo alcolometrico effettivo", "alcole effettivo" or "alc": CMO art. 119(1)(c),
//   DR art. 44;
// - nominal volume (net quantity): FIC art. 9(1)(e) and art. 23; the prepackage rules cover
//   5 ml to 10 l (Directive 76/211/EEC art. 1) and a bottle of wine holds 10 cl to 10 l, so a
//   larger figure, or one after a cask ("barrique da 225 l"), is no nominal volume;
// - bottler ("imbottigliato da", "imbottigliatore", "imbottigliato per conto di"), or for
//   sparkling wine the producer or vendor ("elaborato da", "spumantizzato da", "prodotto da",
//   "venduto da"): CMO art. 119(1)(e) and DR art. 46;
// - allergens: "contiene" followed by the allergen, one "contiene" for several ("Contiene
//   solfiti", "Contiene anidride solforosa", "Contiene latte e solfiti"): FIC art. 9(1)(c),
//   art. 21 and Annex II point 12, with DR art. 41(1) and Annex I part A;
// - provenance, "wine of", "produced in", "product of" (or equivalent terms) and the Member
//   State: CMO art. 119(1)(d) and DR art. 45(1)(a), which covers wines with and without a
//   protected designation or indication alike; a country named only in an address says where
//   the bottler sits, not where the wine comes from;
// - sugar content of sparkling wine, with a term of DR Annex III part A: CMO art. 119(1)(g),
//   DR art. 47;
// - energy value ("E = ... kJ / ... kcal", per 100 ml): CMO art. 119(1)(h) and 119(4), for
//   wines produced from 8 December 2023; wine produced before that date may be sold until
//   stocks run out (Reg. (EU) 2021/2117 art. 5, as corrected). A vintage up to 2022 was
//   produced before then; one of 2023 may have been or not. The units are those of FIC
//   art. 32 and Annex XV;
// - lot, marked with an "L" unless it stands out on its own: Directive 2011/91/EU art. 3; it
//   may stand outside the field of vision of the others: DR art. 40. A vintage is no lot.
//
// Character heights:
// - every mandatory particular in characters whose x-height is at least 1.2 mm, whatever the
//   size of the container: DR art. 40, x-height as in FIC Annex IV;
constexpr double MinXHeightMm = 1.2;
// - the figures of the nominal volume at least 6 mm high above 100 cl, 4 mm above 20 cl up to
//   100 cl, 3 mm above 5 cl up to 20 cl, 2 mm up to 5 cl: Directive 76/211/EEC Annex I
//   point 3.1 (the rule for the net quantity of prepackages);
double MinFigureHeightMm(double centilitres) {
    if (centilitres > 100)
        return 6;
    if (centilitres > 20)
        return 4;
    if (centilitres > 5)
        return 3;
    return 2;
}
// - the estimated sign next to the volume at least 3 mm high: Directive 76/211/EEC Annex I
//   point 3.3. A card cannot store the sign (windows-1252 has no ℮), so the help and the advice
//   write it as a lone "e".
constexpr double MinEstimatedSignMm = 3;
constexpr QChar EstimatedSign(0x212E); // ℮

// The nominal volumes a bottle of wine can hold.
constexpr double SmallestVolumeCl = 10;
constexpr double LargestVolumeCl = 1000;
// The energy value is required for wines produced from 8 December 2023.
constexpr int LastVintageBeforeEnergy = 2022;
constexpr int VintageOfEnergyDate = 2023;

const QRegularExpression::PatternOptions Options =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// "13% vol", "13,5 % Vol.", "alc. 12,5% vol": a % without "vol" is a discount, not a strength.
const QRegularExpression AlcoholPattern(
    QStringLiteral(
        R"((?:\balc\b\.?\s*)?(?<!\d)(?<!\d[.,])(\d{1,2}(?:[.,]\d{1,2})?)\s*%\s*vol(?:ume)?\b\.?)"),
    Options);
// "750 ml", "75cl", "0,75 L", "1,5 litri". Not a quantity "per 100 ml" or "/100 ml" (the energy
// value's reference), nor a number joined to the one before it, nor "2019 l'annata".
const QRegularExpression VolumePattern(
    QStringLiteral(
        R"((?<![\w.,/(])(?<!/ )(?<!per )(\d+(?:[.,]\d+)?)\s*(ml|cl|litri|litro|lt|l)(?![\w'’]))"),
    Options);
// A telephone number up to the end of the text before a volume: its digits are no volume.
const QRegularExpression PhoneBefore(
    QStringLiteral(
        R"((?:\b(?:tel|telefono|cell|cellulare|fax)\b\.?\s*:?\s*|\+\d{2}\s*)[\d\s./-]*$)"),
    Options);
// A cask up to the end of the text before a volume: "barrique da", "botti di rovere da".
const QRegularExpression CaskBefore(
    QStringLiteral(R"(\b(?:barriques?|bott[ei]|tonneaux?|tin[oi]|fust[oi]|caratell[oi]|)"
                   R"(anfor[ae]|vasc(?:a|he)|serbatoi|serbatoio|damigian[ae]|casks?|barrels?)\b)"
                   R"((?:\s+[\p{L}'’]+){0,4}?\s+(?:da|di|from|of)\s*$)"),
    Options);
// Every wording of the bottler: "imbottigliato da", "imbottigliata dalla", "imbottigliato
// all'origine da", "imbottigliato nella zona di produzione (...) da", "prodotto e imbottigliato
// in Italia da", "imbottigliato per conto di", "imbottigliatore:", "(estate) bottled by".
const QRegularExpression BottlerPattern(
    QStringLiteral(R"(\b(?:prodott[oa]\s+e\s+)?imbottigliat[oa]\s+)"
                   R"((?:(?:all['’]origine|in\s+italia|(?:nella|in)\s+zona\s+di\s+produzione)"
                   R"((?:\s*\([^()]*\))?)\s+)*(?:(?:da|dal|dalla|dai|dagli|dalle)\b|dall['’]))"
                   R"(|\bimbottigliat[oa]\s+per\s+conto\s+di\b|\bimbottigliatore\b)"
                   R"(|\b(?:estate\s+)?bottled\s+by\b)"),
    Options);
// The producer or vendor of a sparkling wine; "prodotto da uve ..." names the grapes.
const QRegularExpression ProducerPattern(
    QStringLiteral(R"(\b(?:elaborat[oa]|spumantizzat[oa]|prodott[oa]|vendut[oa])\s+)"
                   R"((?:(?:da|dal|dalla|dai|dagli|dalle)\b|dall['’])(?!\s*uv[ae]\b))"),
    Options);
// "Contiene" (or "contains") and then the sulphites, perhaps after other allergens of the same
// list: "Contiene latte, uovo e solfiti". "Non contiene solfiti" states the opposite.
const QRegularExpression AllergenPattern(
    QStringLiteral(R"((?<!\bnon\s)(?<!\bnot\s)\b(?:contiene|contains)\b\s*:?\s*)"
                   R"((?:[\p{L}'’]+(?:\s*,\s*|\s+)){0,6}?)"
                   R"((?:solfiti|anidride\s+solforosa|sul(?:ph|f)ites|sul(?:ph|f)ur\s+dioxide)\b)"),
    Options);
// "Prodotto in Italia", "vino (rosso) d'Italia", "prodotto d'Italia", "vino italiano",
// "product of Italy", "wine of Italy", "produced in Italy".
const QRegularExpression ProvenancePattern(
    QStringLiteral(
        R"(\bprodott[oa]\s+(?:e\s+imbottigliat[oa]\s+)?in\s+italia\b)"
        R"(|\b(?:prodott[oa]|vin[oi](?:\s+(?:rosso|bianco|rosato|spumante|frizzante|liquoroso))?))"
        R"(\s+d['’]\s*italia\b)"
        R"(|\bvin[oi](?:\s+(?:rosso|bianco|rosato|spumante|frizzante|liquoroso))?\s+italian[oi]\b)"
        R"(|\b(?:product|produce|wine)\s+of\s+italy\b|\bproduced\s+(?:and\s+bottled\s+)?in\s+italy\b)"
        R"(|\bitalian\s+wine\b)"),
    Options);
// The category ("vino rosso", "vino spumante") or a protected designation or indication, by
// its term or the traditional one, or one of the names that may go without it.
const QRegularExpression CategoryPattern(
    QStringLiteral(R"(\bvin[oi]\b|\bwine\b)"
                   R"(|(?<!\w)(?:d\.o\.c\.g\.|d\.o\.c\.|d\.o\.p\.|i\.g\.t\.|i\.g\.p\.)"
                   R"(|docg|doc|dop|igt|igp|pdo|pgi)(?!\w))"
                   R"(|\bdenominazione\s+di\s+origine\b|\bindicazione\s+geografica\b)"
                   R"(|\b(?:asti|marsala|franciacorta)\b)"),
    Options);
// What makes a label a sparkling wine's; "frizzante" (semi-sparkling) asks for no sugar term.
const QRegularExpression
    SparklingPattern(QStringLiteral(R"(\bspumant[ei]\b|\bsparkling\s+wine\b|\bfranciacorta\b)"
                                    R"(|\bmetodo\s+(?:classico|charmat|martinotti)\b)"),
                     Options);
// The sugar terms of DR Annex III part A, in Italian, French and English.
const QRegularExpression SugarPattern(
    QStringLiteral(R"(\b(?:brut\s+nature|pas\s+dos[ée]|dosaggio\s+zero|extra\s+brut)"
                   R"(|extra\s+dry|extra\s+secco|brut|secco|dry|asciutto|demi[-\s]?sec)"
                   R"(|abboccato|dolce)\b)"),
    Options);
const QRegularExpression EnergyPattern(QStringLiteral(R"(\bkcal\b|\bkj\b|\bE\s?=)"), Options);
// "Vendemmia 2021", "Annata 2019", "Raccolta 2020", "Vintage 2018"; or a text that is only a
// year ("2019").
const QRegularExpression VintagePattern(
    QStringLiteral(R"(\b(?:vendemmia|annata|raccolta|vintage)\s*:?\s*((?:19|20)\d\d)\b)"
                   R"(|^\s*((?:19|20)\d\d)\s*$)"),
    Options);
// "L 2023/07", "L.123", "L12", "Lotto: A23": the code holds at least one digit.
const QRegularExpression LotCodePattern(
    QStringLiteral(
        R"((?<![\w'’])(?:lotto|l)(?:\s*[.:]\s*|\s+|(?=\d))(?:n[.°º]?\s*)?(?=[a-z0-9/.\-]*\d)[a-z0-9][a-z0-9/.\-]*)"),
    Options);
// A lot the card already marks: "L24-07", "L 2023/07", "Lotto 7".
const QRegularExpression MarkedLot(QStringLiteral(R"(^(?:lotto\b|l(?=[\s.:/\-]*\d)))"), Options);

void AddMatches(QList<ParticularMatch>& matches, Particular particular,
                const QRegularExpression& pattern, const QString& text) {
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        matches.append({particular, match.capturedStart(), match.capturedLength()});
    }
}

QString Translated(const char* text) {
    return QCoreApplication::translate("LabelCheck", text);
}

// A text view of the label as the advice names it.
struct Place {
    const char* view;
    const char* noun; // "Il nome"
    const char* in;   // "nel nome"
};
const Place Places[] = {
    {"txtCima", QT_TRANSLATE_NOOP("LabelCheck", "L'intestazione"),
     QT_TRANSLATE_NOOP("LabelCheck", "nell'intestazione")},
    {"txtNome", QT_TRANSLATE_NOOP("LabelCheck", "Il nome"),
     QT_TRANSLATE_NOOP("LabelCheck", "nel nome")},
    {"txtSottotitolo", QT_TRANSLATE_NOOP("LabelCheck", "Il sottotitolo"),
     QT_TRANSLATE_NOOP("LabelCheck", "nel sottotitolo")},
    {"txtRigo01", QT_TRANSLATE_NOOP("LabelCheck", "La prima riga"),
     QT_TRANSLATE_NOOP("LabelCheck", "nella prima riga")},
    {"txtRigo02", QT_TRANSLATE_NOOP("LabelCheck", "La seconda riga"),
     QT_TRANSLATE_NOOP("LabelCheck", "nella seconda riga")},
    {"txtRigo03", QT_TRANSLATE_NOOP("LabelCheck", "La riga grande in basso a sinistra"),
     QT_TRANSLATE_NOOP("LabelCheck", "nella riga grande in basso a sinistra")},
    {"txtRigo04", QT_TRANSLATE_NOOP("LabelCheck", "La riga grande in basso a destra"),
     QT_TRANSLATE_NOOP("LabelCheck", "nella riga grande in basso a destra")},
    {"txtRosso", QT_TRANSLATE_NOOP("LabelCheck", "La riga rossa"),
     QT_TRANSLATE_NOOP("LabelCheck", "nella riga rossa")},
    {"txtCalce", QT_TRANSLATE_NOOP("LabelCheck", "Il piè di etichetta"),
     QT_TRANSLATE_NOOP("LabelCheck", "nel piè di etichetta")},
};

// Where to offer moving a text that prints too small, first choice first. Figures and signs
// go where the template prints tallest; a line of small print goes among the lines.
const QStringList TallestFirst = {QStringLiteral("txtRigo03"), QStringLiteral("txtRigo04"),
                                  QStringLiteral("txtNome"), QStringLiteral("txtSottotitolo")};
const QStringList LinesFirst = {QStringLiteral("txtRigo01"), QStringLiteral("txtRigo02"),
                                QStringLiteral("txtRosso"),  QStringLiteral("txtCalce"),
                                QStringLiteral("txtRigo03"), QStringLiteral("txtRigo04")};

const Place* PlaceOf(const QString& view) {
    for (const Place& place : Places) {
        if (view == QLatin1String(place.view))
            return &place;
    }
    return nullptr;
}

double Mm(qreal units) {
    return ReportUnits::ToMm(units);
}

// How wide a text may print in a view before the view's edges cut it, in report units: a
// centred text spreads over the inner gap on both sides, an aligned one only on the far side.
qreal Room(const TextView& view) {
    const qreal width = view.geometry().width();
    return view.horizontalAlignment() & Qt::AlignHCenter ? width : width - TextView::InsetX;
}

const QLocale& Italian() {
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

// A measured height that falls short of `required`, in mm with one decimal: rounded down where
// rounding would reach the figure required, so the sentence never says 4,0 mm is too little.
QString ShortHeight(double mm, double required) {
    double shown = std::round(mm * 10) / 10;
    if (shown >= required)
        shown = std::floor(mm * 10) / 10;
    return Italian().toString(shown, 'f', 1);
}

QString Figure(double value) {
    return Italian().toString(value, 'f', QLocale::FloatingPointShortest);
}

QString Digits(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits;
}

// A number as labels write it, "13,5" or "13.5", read without the process locale.
double Number(QString text) {
    return QLocale::c().toDouble(text.replace(u',', u'.'));
}

// The first of `places`, other than `current`, where `text` prints at least `required` mm
// tall by `height` and fits across, or none. A place still empty comes before one the label
// already uses.
const Place* PlaceFor(const Report& label, const QStringList& places, const QString& current,
                      const QString& text, double required,
                      const std::function<double(const TextView&)>& height) {
    const Place* used = nullptr;
    for (const QString& name : places) {
        const auto* view = label.FindObject<TextView>(name);
        const Place* place = PlaceOf(name);
        if (name == current || !view || !place || height(*view) < required ||
            view->textWidth(text) > Room(*view))
            continue;
        if (view->text().isEmpty())
            return place;
        if (!used)
            used = place;
    }
    return used;
}

// " Scrivilo nel rigo in basso.", or nothing when no place will do.
QString Suggestion(const Report& label, const QStringList& places, const QString& current,
                   const QString& text, double required,
                   const std::function<double(const TextView&)>& height) {
    const Place* place = PlaceFor(label, places, current, text, required, height);
    return place ? u' ' + Translated("Scrivilo %1.").arg(Translated(place->in)) : QString();
}

// The tallest `height` any text view of the label prints, in mm.
double Tallest(const Report& label, const std::function<double(const TextView&)>& height) {
    double tallest = 0;
    for (const LabelText& pair : LabelTexts) {
        if (const auto* view = label.FindObject<TextView>(QLatin1String(pair.View)))
            tallest = std::max(tallest, height(*view));
    }
    return tallest;
}

// The estimated sign written beside a volume: "℮" on either side of it, or a lone "e" that
// ends or begins the text next to it (as the help tells the user to write it).
QString EstimatedSignBeside(const QString& text, const ParticularMatch& volume) {
    qsizetype after = volume.start + volume.length;
    while (after < text.size() && text[after].isSpace())
        ++after;
    if (after < text.size() && text[after] == EstimatedSign)
        return QString(EstimatedSign);
    if (text.mid(after) == u"e")
        return QStringLiteral("e");
    qsizetype before = volume.start;
    while (before > 0 && text[before - 1].isSpace())
        --before;
    if (before > 0 && text[before - 1] == EstimatedSign)
        return QString(EstimatedSign);
    if (text.left(before) == u"e")
        return QStringLiteral("e");
    return {};
}

// How the card's lot goes on the label: as it is when the card already marks it ("L24-07",
// "Lotto 7"), after an "L" otherwise.
QString LotToWrite(const QString& lot) {
    return MarkedLot.match(lot).hasMatch() ? lot : QStringLiteral("L ") + lot;
}

// The beginning of a long text, for a sentence that quotes it: whole words, then "…".
QString Beginning(const QString& text) {
    constexpr qsizetype Longest = 60;
    if (text.size() <= Longest)
        return text;
    QString start = text.left(Longest);
    if (const qsizetype space = start.lastIndexOf(u' '); space > 0)
        start.truncate(space);
    return start + QStringLiteral(" …");
}

// An example of the energy value as the rules write it: kJ and kcal, per 100 ml.
constexpr const char* EnergyExample = "E = 313 kJ / 75 kcal (100 ml)";

QString MissingText(Particular particular, const TScheda& card, const Report& label, int vintage) {
    switch (particular) {
    case Particular::Category:
        return Translated("Manca la categoria del prodotto, per esempio \"Vino rosso\", oppure la "
                          "denominazione di origine, per esempio \"Valpolicella DOC\".");
    case Particular::AlcoholicStrength:
        return Translated("Manca il titolo alcolometrico, per esempio \"13% vol\".");
    case Particular::NominalVolume: {
        const QString example = QStringLiteral("750 ml");
        return Translated("Manca il volume nominale, per esempio \"750 ml\".") +
               Suggestion(label, TallestFirst, {}, example, MinFigureHeightMm(75),
                          [&example](const TextView& v) {
                              return Mm(v.inkBounds(Digits(example)).height());
                          });
    }
    case Particular::Bottler:
    case Particular::Producer: {
        const QString bottler = LoadText(card.Imbottigliatore);
        return bottler.isEmpty()
                   ? Translated("Manca l'imbottigliatore: scrivi \"Imbottigliato da\" seguito dal "
                                "nome e dal comune.")
                   : Translated("Manca l'imbottigliatore: scrivi \"Imbottigliato da %1\".")
                         .arg(bottler);
    }
    case Particular::Allergen:
        return Translated("Manca l'indicazione degli allergeni: scrivi \"Contiene solfiti\".");
    case Particular::Provenance:
        return Translated("Manca la provenienza, per esempio \"Prodotto in Italia\".");
    case Particular::SparklingWine:
    case Particular::SugarContent:
        return Translated(
            "Manca il tenore zuccherino dello spumante, per esempio \"Brut\" o \"Extra Dry\".");
    case Particular::EnergyValue:
        return vintage == VintageOfEnergyDate
                   ? Translated("Manca il valore energetico, per esempio \"%1\": è obbligatorio "
                                "se il vino è stato prodotto dall'8 dicembre 2023.")
                         .arg(QLatin1String(EnergyExample))
                   : Translated("Manca il valore energetico, per esempio \"%1\": è obbligatorio "
                                "per i vini prodotti dall'8 dicembre 2023.")
                         .arg(QLatin1String(EnergyExample));
    case Particular::Vintage:
        return {};
    case Particular::Lot: {
        const QString lot = LoadText(card.Lotto);
        return lot.isEmpty()
                   ? Translated("Manca il lotto: scrivi una \"L\" seguita dal codice del lotto.")
                   : Translated("Manca il lotto: scrivi \"%1\".").arg(LotToWrite(lot));
    }
    }
    return {};
}

// A text wider than its view: by how much, and on which side the view's edges cut it.
std::optional<Finding> CutText(const TextView& view, const QString& noun) {
    const QString text = view.text();
    const double over = Mm(view.textWidth(text) - Room(view));
    if (over <= 0)
        return std::nullopt;
    const Qt::Alignment alignment = view.horizontalAlignment();
    const char* side = alignment & Qt::AlignHCenter ? QT_TRANSLATE_NOOP("LabelCheck", "ai due lati")
                       : alignment & Qt::AlignRight ? QT_TRANSLATE_NOOP("LabelCheck", "a sinistra")
                                                    : QT_TRANSLATE_NOOP("LabelCheck", "a destra");
    // Rounded up, so that shortening the text by as much makes it fit.
    const double shown = std::ceil(over * 10 - 1e-6) / 10;
    return Finding{view.name(),
                   Translated("%1 \"%2\" supera di %3 mm il suo spazio e in stampa il testo viene "
                              "tagliato %4: accorcialo.")
                       .arg(noun, text, Italian().toString(shown, 'f', 1), Translated(side))};
}

// A strength that is not in whole or half units: the two half units around it.
std::optional<Finding> StrengthNotInHalves(const QString& view, const QString& strength) {
    const double value = Number(AlcoholPattern.match(strength).captured(1));
    const double halves = value * 2;
    if (std::abs(halves - std::round(halves)) < 1e-6)
        return std::nullopt;
    return Finding{
        view, Translated("Il titolo alcolometrico \"%1\" va indicato in unità o mezze "
                         "unità: scrivi \"%2% vol\" o \"%3% vol\", secondo l'analisi.")
                  .arg(strength, Figure(std::floor(halves) / 2), Figure(std::ceil(halves) / 2))};
}

// "Mancano grassi, proteine": the items a declaration lacks, and what to do.
QString MissingItems(const char* one, const char* several, const QStringList& missing) {
    return (missing.size() == 1 ? Translated(one) : Translated(several))
               .arg(missing.join(QStringLiteral(", "))) +
           u' ' +
           Translated("Scrivi le cifre, oppure segna \"quantità trascurabili\" dove è ammesso.");
}

// What the back label's codes lack: the EAN-13 asked for, and the QR code of the electronic
// label with what its page must hold. True when the QR code prints, and with it the caption:
// the ingredients and the declaration are then given through the page, not on the label.
bool CheckCodes(const Report& back, const BackLabel& backLabel, const TScheda& card,
                const CardPlace* place, std::vector<Finding>& findings) {
    const QString eanView = QStringLiteral("codEAN");
    if (backLabel.printEan) {
        const EanCheck ean = CheckEan(backLabel.ean);
        const auto* code = back.FindObject<BarcodeView>(eanView);
        if (backLabel.ean.isEmpty())
            findings.push_back(
                {eanView, Translated("Manca il codice EAN del codice a barre che la "
                                     "retro-etichetta chiede: scrivilo nella retro-etichetta, "
                                     "oppure togli \"Stampa il codice a barre\".")});
        else if (!ean.error.isEmpty())
            findings.push_back(
                {eanView, Translated("Il codice a barre non si stampa. %1").arg(ean.error)});
        else if (!code || code->isEmpty())
            findings.push_back(
                {eanView, Translated("Il codice a barre EAN non sta nel suo spazio della "
                                     "retro-etichetta nemmeno all'80 % della grandezza "
                                     "nominale, la più piccola ammessa: non si stampa.")});
    }
    if (!backLabel.eLabel)
        return false;

    const QString qrView = QStringLiteral("codQR");
    const auto* qr = back.FindObject<BarcodeView>(qrView);
    if (!qr || qr->isEmpty()) {
        QString why;
        if (place && place->position < 1)
            why = Translated("la sua pagina prende il nome dalla posizione della scheda in "
                             "archivio: salva la scheda.");
        else if (place && !place->eLabelBase.isEmpty() &&
                 !CheckBaseAddress(place->eLabelBase).error.isEmpty())
            why = Translated("l'indirizzo delle pagine \"%1\" non va bene (%2) Correggilo con "
                             "\"Indirizzo delle pagine\" nella retro-etichetta.")
                      .arg(place->eLabelBase, CheckBaseAddress(place->eLabelBase).error);
        else
            why = Translated("manca l'indirizzo delle pagine: scrivilo con \"Indirizzo delle "
                             "pagine\" nella retro-etichetta.");
        findings.push_back(
            {qrView, Translated("Il QR code dell'etichetta elettronica non si stampa: %1 Finché "
                                "manca, la retro-etichetta stampa gli ingredienti e la "
                                "dichiarazione nutrizionale.")
                         .arg(why)});
        return false;
    }

    // The page must hold what the label leaves to it.
    if (backLabel.ingredients.isEmpty())
        findings.push_back(
            {qrView, Translated("L'etichetta elettronica non ha l'elenco degli ingredienti: "
                                "scrivilo nella retro-etichetta, la sua pagina lo mostra.")});
    if (const QStringList missing = MissingNutrients(backLabel, true); !missing.isEmpty())
        findings.push_back(
            {qrView, MissingItems(QT_TRANSLATE_NOOP("LabelCheck", "La dichiarazione nutrizionale "
                                                                  "dell'etichetta elettronica è "
                                                                  "incompleta: manca %1."),
                                  QT_TRANSLATE_NOOP("LabelCheck", "La dichiarazione nutrizionale "
                                                                  "dell'etichetta elettronica è "
                                                                  "incompleta: mancano %1."),
                                  missing)});
    if (place && place->position > 0) {
        const QString path =
            ELabelPagePath(place->programFolder, place->orientation, place->position);
        const QString shown = QLatin1String(ELabelFolderName) + u'/' +
                              ELabelPageName(place->orientation, place->position);
        const QString kept = ReadELabelFingerprint(path);
        const QString wanted =
            ELabelFingerprint(ELabelPageOf(card, backLabel, place->orientation, place->position));
        if (kept.isEmpty())
            findings.push_back(
                {qrView, Translated("La pagina dell'etichetta elettronica %1 non è ancora stata "
                                    "generata: salva la scheda, premi Genera pagine nella "
                                    "retro-etichetta e copia la cartella E-label nel sito.")
                             .arg(shown)});
        else if (kept != wanted)
            findings.push_back(
                {qrView, Translated("La pagina dell'etichetta elettronica %1 non è aggiornata: "
                                    "salva la scheda, premi Genera pagine nella retro-etichetta "
                                    "e copia di nuovo la cartella E-label nel sito.")
                             .arg(shown)});
    }
    // Its caption ("Ingredienti e valori nutrizionali") is checked with the other boxes: a cut
    // one is a finding of its own.
    return true;
}

} // namespace

QList<ParticularMatch> FindParticulars(const QString& text, const QString& lot) {
    QList<ParticularMatch> matches;
    AddMatches(matches, Particular::AlcoholicStrength, AlcoholPattern, text);
    for (auto it = VolumePattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString before = text.left(match.capturedStart());
        const double centilitres = VolumeInCentilitres(match.captured());
        if (!PhoneBefore.match(before).hasMatch() && !CaskBefore.match(before).hasMatch() &&
            centilitres >= SmallestVolumeCl && centilitres <= LargestVolumeCl)
            matches.append(
                {Particular::NominalVolume, match.capturedStart(), match.capturedLength()});
    }
    AddMatches(matches, Particular::Bottler, BottlerPattern, text);
    AddMatches(matches, Particular::Producer, ProducerPattern, text);
    AddMatches(matches, Particular::Allergen, AllergenPattern, text);
    AddMatches(matches, Particular::Provenance, ProvenancePattern, text);
    AddMatches(matches, Particular::Category, CategoryPattern, text);
    AddMatches(matches, Particular::SparklingWine, SparklingPattern, text);
    AddMatches(matches, Particular::SugarContent, SugarPattern, text);
    AddMatches(matches, Particular::EnergyValue, EnergyPattern, text);
    for (auto it = VintagePattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int year = match.lastCapturedIndex();
        matches.append(
            {Particular::Vintage, match.capturedStart(year), match.capturedLength(year)});
    }

    // The lot is looked for where nothing else was found, so "0,75 L 13", the card's lot "13"
    // in "13% vol" or a lot "2021" in "Vendemmia 2021" is no lot.
    QString rest = text;
    for (const ParticularMatch& match : matches)
        rest.replace(match.start, match.length, QString(match.length, u' '));
    QRegularExpressionMatch lotMatch;
    if (!lot.isEmpty())
        lotMatch =
            QRegularExpression(
                QStringLiteral(R"((?<!\w)%1(?!\w))").arg(QRegularExpression::escape(lot)), Options)
                .match(rest);
    if (!lotMatch.hasMatch())
        lotMatch = LotCodePattern.match(rest);
    if (lotMatch.hasMatch())
        matches.append({Particular::Lot, lotMatch.capturedStart(), lotMatch.capturedLength()});

    // In the order they stand; where two start together, in the order of Particular.
    std::stable_sort(
        matches.begin(), matches.end(),
        [](const ParticularMatch& a, const ParticularMatch& b) { return a.start < b.start; });
    return matches;
}

double VolumeInCentilitres(const QString& volume) {
    const QRegularExpressionMatch match = VolumePattern.match(volume);
    if (!match.hasMatch())
        return 0;
    QString number = match.captured(1);
    const QString unit = match.captured(2).toLower();
    // "1.500 ml" is written with the thousands separator.
    if (unit == u"ml" && number.size() > 4 && number[number.size() - 4] == u'.')
        number.remove(number.size() - 4, 1);
    const double value = Number(number);
    if (unit == u"ml")
        return value / 10;
    if (unit == u"cl")
        return value;
    return value * 100;
}

std::vector<Finding> CheckLabel(const Report& label, const TScheda& card, const Report* back,
                                const BackLabel* backLabel, const CardPlace* place) {
    const QString lot = LoadText(card.Lotto);
    QList<Particular> found;
    int vintage = 0;
    std::vector<Finding> onTexts;

    // A particular found in a printed text, and what its wording says of the vintage and the
    // strength.
    const auto note = [&](const QString& name, const QString& text, const ParticularMatch& match) {
        found.append(match.particular);
        const QString words = text.mid(match.start, match.length);
        if (match.particular == Particular::Vintage)
            vintage = std::max(vintage, words.toInt());
        if (match.particular == Particular::AlcoholicStrength) {
            if (const auto halves = StrengthNotInHalves(name, words))
                onTexts.push_back(*halves);
        }
    };

    // A text view: its particulars, their heights, and whether it prints wider than its box.
    const auto examine = [&](const TextView& view, const QString& noun) {
        const QString name = view.name();
        const QString text = view.text();
        const QList<ParticularMatch> matches = FindParticulars(text, lot);

        if (!matches.isEmpty()) {
            const double xHeight = Mm(view.xHeight());
            if (xHeight < MinXHeightMm) {
                onTexts.push_back(
                    {name,
                     Translated("%1 \"%2\" ha caratteri troppo piccoli: la x è alta %3 mm, ne "
                                "servono almeno %4 mm.")
                             .arg(noun, text, ShortHeight(xHeight, MinXHeightMm),
                                  Figure(MinXHeightMm)) +
                         Suggestion(label, LinesFirst, name, text, MinXHeightMm,
                                    [](const TextView& v) { return Mm(v.xHeight()); })});
            }
        }
        // Whatever it holds: a name or a designation cut in print is as bad as a particular.
        if (const auto cut = CutText(view, noun))
            onTexts.push_back(*cut);

        for (const ParticularMatch& match : matches) {
            note(name, text, match);
            if (match.particular != Particular::NominalVolume)
                continue;
            const QString words = text.mid(match.start, match.length);
            const double centilitres = VolumeInCentilitres(words);
            const double required = MinFigureHeightMm(centilitres);
            const QString digits = Digits(words);
            const auto figures = [&digits](const TextView& v) {
                return Mm(v.inkBounds(digits).height());
            };
            if (const double height = figures(view); height < required) {
                QString advice =
                    Translated("Il volume nominale \"%1\" è alto %2 mm: per %3 cl servono "
                               "almeno %4 mm")
                        .arg(words, ShortHeight(height, required), Figure(centilitres),
                             Figure(required));
                // A magnum's 6 mm is more than any text of the label prints: the volume goes on
                // a label of its own.
                if (Tallest(label, figures) < required)
                    advice += Translated(", e nessuno spazio di questa etichetta stampa cifre così "
                                         "alte. Scrivilo su una retroetichetta o su un collarino.");
                else
                    advice +=
                        u'.' + Suggestion(label, TallestFirst, name, words, required, figures);
                onTexts.push_back({name, advice});
            }
            const QString sign = EstimatedSignBeside(text, match);
            if (sign.isEmpty())
                continue;
            const auto signHeight = [&sign](const TextView& v) {
                return Mm(v.inkBounds(sign).height());
            };
            if (const double height = signHeight(view); height < MinEstimatedSignMm) {
                // The card cannot store "℮": the advice writes the "e" the help speaks of.
                const QString withSign = words + QStringLiteral(" e");
                QString advice = Translated("Il segno \"%1\" accanto al volume nominale è alto %2 "
                                            "mm: servono almeno %3 mm.")
                                     .arg(sign, ShortHeight(height, MinEstimatedSignMm),
                                          Figure(MinEstimatedSignMm));
                if (const Place* place = PlaceFor(label, TallestFirst, name, withSign,
                                                  MinEstimatedSignMm, signHeight))
                    advice +=
                        u' ' + Translated("Scrivi \"%1\" %2.").arg(withSign, Translated(place->in));
                onTexts.push_back({name, advice});
            }
        }
    };

    for (const LabelText& pair : LabelTexts) {
        const QString name = QLatin1String(pair.View);
        const auto* view = label.FindObject<TextView>(name);
        if (!view)
            continue;
        const Place* place = PlaceOf(name);
        examine(*view, place ? Translated(place->noun) : name);
    }

    if (back) {
        for (const QString& name : BackLabelViews) {
            const QString noun =
                Translated("Sulla retro-etichetta, \"%1\"").arg(BackLabelLineCaption(name));
            if (const auto* view = back->FindObject<TextView>(name)) {
                examine(*view, noun);
                continue;
            }
            // Paragraphs and tables shrink to fit down to the smallest characters allowed;
            // what still does not fit is left out of the print.
            QString text;
            QString cut;
            if (const auto* paragraph = back->FindObject<ParagraphView>(name)) {
                text = paragraph->text();
                cut = paragraph->cut();
            } else if (const auto* table = back->FindObject<TableView>(name)) {
                QStringList cells;
                for (const TableView::Row& row : table->rows()) {
                    for (const TableView::Cell& cell : row)
                        cells.append(cell.text);
                }
                text = cells.join(u' ');
                cut = table->cut().join(u' ');
            }
            for (const ParticularMatch& match : FindParticulars(text, lot))
                note(name, text, match);
            if (!cut.isEmpty())
                onTexts.push_back(
                    {name, Translated("%1 non sta nel suo spazio nemmeno con i caratteri più "
                                      "piccoli ammessi (x alta %2 mm): in stampa resta fuori "
                                      "\"%3\". Accorcia il testo.")
                               .arg(noun, Figure(MinXHeightMm), Beginning(cut))});
        }
        // With the QR code and its caption printed, the page gives the declaration; the
        // table is not printed and its items are asked of the page.
        if (backLabel && !CheckCodes(*back, *backLabel, card, place, onTexts)) {
            if (const QStringList missing = MissingNutrients(*backLabel); !missing.isEmpty())
                onTexts.push_back(
                    {QStringLiteral("tblNutrizione"),
                     MissingItems(QT_TRANSLATE_NOOP("LabelCheck",
                                                    "La dichiarazione nutrizionale della "
                                                    "retro-etichetta è incompleta: manca %1."),
                                  QT_TRANSLATE_NOOP("LabelCheck",
                                                    "La dichiarazione nutrizionale della "
                                                    "retro-etichetta è incompleta: mancano %1."),
                                  missing)});
        }
    }

    // The producer stands for the bottler on a sparkling wine only.
    const bool sparkling = found.contains(Particular::SparklingWine);
    if (sparkling && found.contains(Particular::Producer))
        found.append(Particular::Bottler);
    // A vintage up to 2022 was produced before the energy value became compulsory.
    const bool energyRequired = vintage == 0 || vintage > LastVintageBeforeEnergy;

    // What the label lacks first, then what its texts print wrong.
    std::vector<Finding> findings;
    const auto lacks = [&](Particular particular) {
        if (!found.contains(particular))
            findings.push_back({QString(), MissingText(particular, card, label, vintage)});
    };
    lacks(Particular::Category);
    lacks(Particular::AlcoholicStrength);
    lacks(Particular::NominalVolume);
    lacks(Particular::Bottler);
    lacks(Particular::Allergen);
    lacks(Particular::Provenance);
    if (sparkling)
        lacks(Particular::SugarContent);
    if (energyRequired)
        lacks(Particular::EnergyValue);
    lacks(Particular::Lot);
    findings.insert(findings.end(), onTexts.begin(), onTexts.end());
    return findings;
}

FromFront TakeFromFront(const Report& label, const TScheda& card) {
    const QString lot = LoadText(card.Lotto);
    FromFront front;
    const auto textOf = [&](std::size_t i) {
        const auto* view = i < LabelTexts.size()
                               ? label.FindObject<TextView>(QLatin1String(LabelTexts[i].View))
                               : nullptr;
        return view ? view->text() : QString();
    };
    for (std::size_t i = 0; i < LabelTexts.size(); ++i) {
        const QString text = textOf(i);
        for (const ParticularMatch& match : FindParticulars(text, lot)) {
            const QString words = text.mid(match.start, match.length);
            switch (match.particular) {
            case Particular::Bottler:
            case Particular::Producer:
                // The wording with the name and the place after it; a label that writes the
                // wording alone on its line ("Imbottigliato da") has them on the next one.
                if (front.bottler.isEmpty()) {
                    front.bottler = text.mid(match.start).trimmed();
                    if (text.mid(match.start + match.length).trimmed().isEmpty() &&
                        !textOf(i + 1).trimmed().isEmpty())
                        front.bottler += u' ' + textOf(i + 1).trimmed();
                }
                break;
            case Particular::Lot:
                if (front.lot.isEmpty())
                    front.lot = LotToWrite(words);
                break;
            case Particular::NominalVolume:
                if (front.volume.isEmpty())
                    front.volume = words;
                break;
            case Particular::Allergen:
                if (front.allergens.isEmpty()) {
                    // Up to whatever the line writes next ("Contiene solfiti - 750 ml").
                    static const QRegularExpression next(QStringLiteral(R"(\s+[-–|·•]\s+)"));
                    const qsizetype end = text.indexOf(next, match.start + match.length);
                    front.allergens =
                        text.mid(match.start, end < 0 ? -1 : end - match.start).trimmed();
                }
                break;
            default:
                break;
            }
        }
    }
    return front;
}

std::unique_ptr<Report> FilledBackLabel(Orientation orientation, const BackLabel& backLabel,
                                        const Report& label, const TScheda& card,
                                        const QString& eLabelAddress) {
    std::unique_ptr<Report> back = BackLabelTemplate(orientation);
    FillBackLabel(*back, backLabel, TakeFromFront(label, card), eLabelAddress);
    back->PrepareReport();
    return back;
}
