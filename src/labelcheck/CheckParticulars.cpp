#include "CheckRules.h"
#include "archive/Scheda.h"
#include "backlabel/Nutrition.h"

#include <QDate>
#include <algorithm>
#include <cmath>

// The mandatory particulars of a wine label: what the check looks for, where the rules ask for
// it, and what it says when a label lacks it. Advice for the bottler, not a legal opinion: the
// texts are matched by simple Italian (and English) patterns. CMO is Reg. (EU) No 1308/2013 as
// amended by Reg. (EU) 2021/2117; DR is Delegated Reg. (EU) 2019/33 as amended by Delegated
// Reg. (EU) 2023/1606; FIC is Reg. (EU) No 1169/2011.

namespace Check {
namespace {

// "13% vol", "13,5 % Vol.", "alc. 12,5% vol": a % without "vol" is a discount, not a strength.
const QRegularExpression AlcoholPattern(
    QStringLiteral(
        R"((?:\balc\b\.?\s*)?(?<!\d)(?<!\d[.,])(\d{1,2}(?:[.,]\d{1,2})?)\s*%\s*vol(?:ume)?\b\.?)"),
    PatternOptions);
// "750 ml", "75cl", "0,75 L", "1,5 litri". Not a quantity "per 100 ml" or "/100 ml" (the energy
// value's reference), nor a number joined to the one before it, nor "2019 l'annata"; figure and
// unit on one line, so an address's "1" before a lot's "L" on the next is none.
const QRegularExpression VolumePattern(
    QStringLiteral(
        R"((?<![\w.,/(])(?<!/ )(?<!per )(\d+(?:[.,]\d+)?)\h*(ml|cl|litri|litro|lt|l)(?![\w'’]))"),
    PatternOptions);
// A telephone number up to the end of the text before a volume, on its line: its digits are no
// volume.
const QRegularExpression PhoneBefore(
    QStringLiteral(
        R"((?:\b(?:tel|telefono|cell|cellulare|fax)\b\.?\h*:?\h*|\+\d{2}\h*)[\d\h./-]*$)"),
    PatternOptions);
// A cask up to the end of the text before a volume: "barrique da", "botti di rovere da".
const QRegularExpression CaskBefore(
    QStringLiteral(R"(\b(?:barriques?|bott[ei]|tonneaux?|tin[oi]|fust[oi]|caratell[oi]|)"
                   R"(anfor[ae]|vasc(?:a|he)|serbatoi|serbatoio|damigian[ae]|casks?|barrels?)\b)"
                   R"((?:\s+[\p{L}'’]+){0,4}?\s+(?:da|di|from|of)\s*$)"),
    PatternOptions);
// Every wording of the bottler: "imbottigliato da", "imbottigliata dalla", "imbottigliato
// all'origine da", "imbottigliato nella zona di produzione (...) da", "imbottigliato nella zona
// di produzione, Montefalco (PG), da", "prodotto e imbottigliato in Italia da", "imbottigliato
// per conto di", "imbottigliatore:", "(estate) bottled by".
const QRegularExpression BottlerPattern(
    QStringLiteral(R"(\b(?:prodott[oa]\s+e\s+)?imbottigliat[oa]\s+)"
                   R"((?:(?:all['’]origine|in\s+italia|(?:nella|in)\s+zona\s+di\s+produzione)"
                   R"((?:\s*\([^()]*\)|\s*,\s*[^,;()]{1,40}?(?:\s*\([^()]*\))?\s*,)?)\s+)*)"
                   R"((?:(?:da|dal|dalla|dai|dagli|dalle)\b|dall['’]))"
                   R"(|\bimbottigliat[oa]\s+per\s+conto\s+di\b|\bimbottigliatore\b)"
                   R"(|\b(?:estate\s+)?bottled\s+by\b)"),
    PatternOptions);
// The producer or vendor of a sparkling wine; "prodotto da uve ..." names the grapes.
const QRegularExpression ProducerPattern(
    QStringLiteral(R"(\b(?:elaborat[oa]|spumantizzat[oa]|prodott[oa]|vendut[oa])\s+)"
                   R"((?:(?:da|dal|dalla|dai|dagli|dalle)\b|dall['’])(?!\s*uv[ae]\b))"),
    PatternOptions);
// "Contiene" (or "contains") and then the sulphites, perhaps after other allergens of the same
// list: "Contiene latte, uovo e solfiti". "Non contiene solfiti" states the opposite.
const QRegularExpression AllergenPattern(
    QStringLiteral(R"((?<!\bnon\s)(?<!\bnot\s)\b(?:contiene|contains)\b\s*:?\s*)"
                   R"((?:[\p{L}'’]+(?:\s*,\s*|\s+)){0,6}?)"
                   R"((?:solfiti|anidride\s+solforosa|sul(?:ph|f)ites|sul(?:ph|f)ur\s+dioxide)\b)"),
    PatternOptions);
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
    PatternOptions);
// The category ("vino rosso", "vino spumante") or a protected designation or indication, by
// its term or the traditional one, or one of the names that may go without it.
const QRegularExpression CategoryPattern(
    QStringLiteral(R"(\bvin[oi]\b|\bwine\b)"
                   R"(|(?<!\w)(?:d\.o\.c\.g\.|d\.o\.c\.|d\.o\.p\.|i\.g\.t\.|i\.g\.p\.)"
                   R"(|docg|doc|dop|igt|igp|pdo|pgi)(?!\w))"
                   R"(|\bdenominazione\s+di\s+origine\b|\bindicazione\s+geografica\b)"
                   R"(|\b(?:asti|marsala|franciacorta)\b)"),
    PatternOptions);
// What makes a label a sparkling wine's; "frizzante" (semi-sparkling) asks for no sugar term.
const QRegularExpression
    SparklingPattern(QStringLiteral(R"(\bspumant[ei]\b|\bsparkling\s+wine\b|\bfranciacorta\b)"
                                    R"(|\bmetodo\s+(?:classico|charmat|martinotti)\b)"),
                     PatternOptions);
// The sugar terms of DR Annex III part A, in Italian, French and English.
const QRegularExpression SugarPattern(
    QStringLiteral(R"(\b(?:brut\s+nature|pas\s+dos[ée]|dosaggio\s+zero|extra\s+brut)"
                   R"(|extra\s+dry|extra\s+secco|brut|secco|dry|asciutto|demi[-\s]?sec)"
                   R"(|abboccato|dolce)\b)"),
    PatternOptions);
const QRegularExpression EnergyPattern(QStringLiteral(R"(\bkcal\b|\bkj\b|\bE\s?=)"),
                                       PatternOptions);
// "Vendemmia 2021", "Annata 2019", "Raccolta 2020", "Vintage 2018".
const QRegularExpression VintagePattern(
    QStringLiteral(R"(\b(?:vendemmia|annata|raccolta|vintage)\s*:?\s*((?:19|20)\d\d)\b)"),
    PatternOptions);
// A year standing as a word: not part of a code ("2019/07", "24-2019", "L2019"), a range
// ("1925-2025") or a figure ("2019,5", "2000 ml" is found before).
const QRegularExpression
    YearPattern(QStringLiteral(R"((?<![\w/.,\-–])((?:19|20)\d\d)(?![\w/%])(?![.,\-–]\d))"),
                PatternOptions);
// What claims a year just before it: a founding or a past ("dal 1925", "fondata nel",
// "nel lontano", "since"), a date ("12 marzo 2024"), an address's number ("Via Roma 1950",
// "n. 2010").
const QRegularExpression YearClaimedBefore(
    QStringLiteral(
        R"((?:\b(?:dal|dall['’]anno|fin\s+dal|sin\s+dal|nel|nell['’]anno|since|from|est\.?)"
        R"(|established|founded|fondat[ao]|nat[ao]|dopo\s+il|prima\s+del|fino\s+al))"
        R"((?:\h+lontano)?)"
        R"(|\b(?:gennaio|febbraio|marzo|aprile|maggio|giugno|luglio|agosto|settembre|ottobre)"
        R"(|novembre|dicembre|january|february|march|april|may|june|july|august|september)"
        R"(|october|november|december))"
        R"(|\b(?:n|nr|numero|civico)\h*[.°º]?)"
        R"(|\b(?:via|viale|v\.le|piazza|p\.za|piazzale|corso|c\.so|largo|vicolo|strada)"
        R"(|contrada|c\.da|località|loc\.|frazione|fraz\.|borgo)\b[^\n;|–-]{0,40}?)"
        R"()\s*$)"),
    PatternOptions);

// "L 2023/07", "L.123", "L12", "Lotto: A23": the code holds at least one digit.
const QRegularExpression LotCodePattern(
    QStringLiteral(
        R"((?<![\w'’])(?:lotto|l)(?:\s*[.:]\s*|\s+|(?=\d))(?:n[.°º]?\s*)?(?=[a-z0-9/.\-]*\d)[a-z0-9][a-z0-9/.\-]*)"),
    PatternOptions);
// A lot the card already marks: "L24-07", "L 2023/07", "Lotto 7".
const QRegularExpression MarkedLot(QStringLiteral(R"(^(?:lotto\b|l(?=[\s.:/\-]*\d)))"),
                                   PatternOptions);

// The nominal volumes a bottle of wine can hold: the prepackage rules cover 5 ml to 10 l
// (Directive 76/211/EEC art. 1) and a bottle of wine holds 10 cl to 10 l, so a larger figure,
// or one after a cask ("barrique da 225 l"), is no nominal volume.
constexpr double SmallestVolumeCl = 10;
constexpr double LargestVolumeCl = 1000;
// The energy value is required for wines produced from 8 December 2023: a vintage up to 2022
// was produced before then; one of 2023 may have been or not.
constexpr int LastVintageBeforeEnergy = 2022;
constexpr int VintageOfEnergyDate = 2023;

// An example of the energy value as the rules write it: kJ and kcal, per 100 ml.
constexpr const char* EnergyExample = "E = 313 kJ / 75 kcal (100 ml)";

using Found = QList<ParticularMatch>;

void Add(Found& found, Particular particular, const QRegularExpression& pattern,
         const QString& text) {
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append({particular, match.capturedStart(), match.capturedLength()});
    }
}

void FindVolumes(const QString& text, const QString&, Found& found) {
    for (auto it = VolumePattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString before = text.left(match.capturedStart());
        const double centilitres = VolumeInCentilitres(match.captured());
        if (!PhoneBefore.match(before).hasMatch() && !CaskBefore.match(before).hasMatch() &&
            centilitres >= SmallestVolumeCl && centilitres <= LargestVolumeCl)
            found.append(
                {Particular::NominalVolume, match.capturedStart(), match.capturedLength()});
    }
}

void FindVintages(const QString& text, const QString&, Found& found) {
    for (auto it = VintagePattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append({Particular::Vintage, match.capturedStart(1), match.capturedLength(1)});
    }
}

// `text` with blanks where `found` stands.
QString Masked(const QString& text, const Found& found) {
    QString rest = text;
    for (const ParticularMatch& match : found)
        rest.replace(match.start, match.length, QString(match.length, u' '));
    return rest;
}

// The lot is looked for where nothing else was found, so "0,75 L 13", the card's lot "13" in
// "13% vol" or a lot "2021" in "Vendemmia 2021" is no lot.
void FindLot(const QString& text, const QString& lot, Found& found) {
    const QString rest = Masked(text, found);
    QRegularExpressionMatch lotMatch;
    if (!lot.isEmpty())
        lotMatch = QRegularExpression(
                       QStringLiteral(R"((?<!\w)%1(?!\w))").arg(QRegularExpression::escape(lot)),
                       PatternOptions)
                       .match(rest);
    if (!lotMatch.hasMatch())
        lotMatch = LotCodePattern.match(rest);
    if (lotMatch.hasMatch())
        found.append({Particular::Lot, lotMatch.capturedStart(), lotMatch.capturedLength()});
}

// A year from 1900 to next year standing as a word anywhere: the vintage, where nothing else
// claims it ("Catarratto 2022", "Chianti Classico Riserva 2019"). Looked for where no other
// particular was found, so the lot "L 2019" or the card's lot "2019" is no vintage.
void FindYears(const QString& text, const QString&, Found& found) {
    const QString rest = Masked(text, found);
    const int nextYear = QDate::currentDate().year() + 1;
    for (auto it = YearPattern.globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString before = rest.left(match.capturedStart());
        if (match.captured(1).toInt() <= nextYear && !YearClaimedBefore.match(before).hasMatch() &&
            !PhoneBefore.match(before).hasMatch())
            found.append({Particular::Vintage, match.capturedStart(1), match.capturedLength(1)});
    }
}

// The rules, in the order their findings are given.
const std::vector<ParticularRule> Rules = {
    // The category of the product ("vino", "vino spumante", ...); it may be left out when the
    // label names a protected designation of origin or geographical indication (119(2)), whose
    // term ("DOP", "IGP") may be replaced by a traditional term ("DOC", "DOCG", "IGT": 119(3))
    // or, for Asti, Marsala and Franciacorta, left out altogether (DR art. 23).
    {Particular::Category, "CMO art. 119(1)(a), 119(2), 119(3); DR art. 23", &CategoryPattern,
     nullptr, nullptr,
     [](const Reading&) {
         return Translated("Manca la categoria del prodotto, per esempio \"Vino rosso\", oppure "
                           "la denominazione di origine, per esempio \"Valpolicella DOC\".");
     }},
    // The actual alcoholic strength, in whole or half units followed by "% vol", optionally
    // after "titolo alcolometrico effettivo", "alcole effettivo" or "alc" (see WrongForm).
    {Particular::AlcoholicStrength, "CMO art. 119(1)(c); DR art. 44", &AlcoholPattern, nullptr,
     nullptr,
     [](const Reading&) {
         return Translated("Manca il titolo alcolometrico, per esempio \"13% vol\".");
     }},
    // The nominal volume (net quantity).
    {Particular::NominalVolume, "FIC art. 9(1)(e), art. 23; Directive 76/211/EEC", nullptr,
     FindVolumes, nullptr,
     [](const Reading& reading) {
         return Translated("Manca il volume nominale, per esempio \"750 ml\".") +
                VolumeSuggestion(reading.label, QStringLiteral("750 ml"));
     }},
    // The bottler ("imbottigliato da", "imbottigliatore", "imbottigliato per conto di"), or for
    // sparkling wine the producer or vendor, which stands for it.
    {Particular::Bottler, "CMO art. 119(1)(e); DR art. 46", &BottlerPattern, nullptr,
     [](const Reading& reading) {
         return !reading.has(Particular::Bottler) &&
                !(reading.has(Particular::SparklingWine) && reading.has(Particular::Producer));
     },
     [](const Reading& reading) {
         const QString bottler = LoadText(reading.card.Imbottigliatore);
         return bottler.isEmpty()
                    ? Translated("Manca l'imbottigliatore: scrivi \"Imbottigliato da\" seguito "
                                 "dal nome e dal comune.")
                    : Translated("Manca l'imbottigliatore: scrivi \"Imbottigliato da %1\".")
                          .arg(bottler);
     }},
    // The producer or vendor of a sparkling wine ("elaborato da", "spumantizzato da",
    // "prodotto da", "venduto da"): counted with the bottler.
    {Particular::Producer, "CMO art. 119(1)(e); DR art. 46(3)", &ProducerPattern, nullptr, nullptr,
     nullptr},
    // The allergens: "contiene" followed by the allergen, one "contiene" for several
    // ("Contiene solfiti", "Contiene anidride solforosa", "Contiene latte e solfiti").
    {Particular::Allergen,
     "FIC art. 9(1)(c), art. 21, Annex II point 12; DR art. 41(1), Annex I "
     "part A",
     &AllergenPattern, nullptr, nullptr,
     [](const Reading&) {
         return Translated("Manca l'indicazione degli allergeni: scrivi \"Contiene solfiti\".");
     }},
    // The provenance, "wine of", "produced in", "product of" (or equivalent terms) and the
    // Member State, for wines with and without a protected designation or indication alike; a
    // country named only in an address says where the bottler sits, not where the wine comes
    // from.
    {Particular::Provenance, "CMO art. 119(1)(d); DR art. 45(1)(a)", &ProvenancePattern, nullptr,
     nullptr,
     [](const Reading&) {
         return Translated("Manca la provenienza, per esempio \"Prodotto in Italia\".");
     }},
    // What makes a label a sparkling wine's: it then needs a sugar term.
    {Particular::SparklingWine, "CMO art. 119(1)(g)", &SparklingPattern, nullptr, nullptr, nullptr},
    // The sugar content of sparkling wine, with a term of DR Annex III part A.
    {Particular::SugarContent, "CMO art. 119(1)(g); DR art. 47, Annex III part A", &SugarPattern,
     nullptr,
     [](const Reading& reading) {
         return reading.has(Particular::SparklingWine) && !reading.has(Particular::SugarContent);
     },
     [](const Reading&) {
         return Translated(
             "Manca il tenore zuccherino dello spumante, per esempio \"Brut\" o \"Extra Dry\".");
     }},
    // The energy value ("E = ... kJ / ... kcal", per 100 ml, in the units of FIC art. 32 and
    // Annex XV), for wines produced from 8 December 2023; wine produced before that date may
    // be sold until stocks run out.
    {Particular::EnergyValue,
     "CMO art. 119(1)(h), 119(4); Reg. (EU) 2021/2117 art. 5, as corrected; FIC art. 32, "
     "Annex XV",
     &EnergyPattern, nullptr,
     [](const Reading& reading) {
         return (reading.vintage == 0 || reading.vintage > LastVintageBeforeEnergy) &&
                !reading.has(Particular::EnergyValue);
     },
     [](const Reading& reading) {
         return reading.vintage == VintageOfEnergyDate
                    ? Translated("Manca il valore energetico, per esempio \"%1\": è "
                                 "obbligatorio se il vino è stato prodotto dall'8 dicembre "
                                 "2023.")
                          .arg(QLatin1String(EnergyExample))
                    : Translated("Manca il valore energetico, per esempio \"%1\": è "
                                 "obbligatorio per i vini prodotti dall'8 dicembre 2023.")
                          .arg(QLatin1String(EnergyExample));
     }},
    // The vintage by its wording ("Vendemmia 2021"), which decides whether the energy value is
    // required; found before the lot, so a lot "2021" in "Vendemmia 2021" is no lot.
    {Particular::Vintage, "Reg. (EU) 2021/2117 art. 5", nullptr, FindVintages, nullptr, nullptr},
    // The lot, marked with an "L" unless it stands out on its own; it may stand outside the
    // field of vision of the others (DR art. 40). A vintage is no lot.
    {Particular::Lot, "Directive 2011/91/EU art. 3; DR art. 40", nullptr, FindLot, nullptr,
     [](const Reading& reading) {
         const QString lot = LoadText(reading.card.Lotto);
         return lot.isEmpty()
                    ? Translated("Manca il lotto: scrivi una \"L\" seguita dal codice del lotto.")
                    : Translated("Manca il lotto: scrivi \"%1\".").arg(LotToWrite(lot));
     }},
    // The vintage as a year alone, after the wording's and the lot: a year is no vintage where a
    // lot, an address, a date or a founding claims it.
    {Particular::Vintage, "Reg. (EU) 2021/2117 art. 5", nullptr, FindYears, nullptr, nullptr},
};

} // namespace

void ParticularRule::Find(const QString& text, const QString& lot, Found& found) const {
    if (find)
        find(text, lot, found);
    else
        Add(found, particular, *pattern, text);
}

bool ParticularRule::Lacking(const Reading& reading) const {
    if (!missing)
        return false;
    return lacking ? lacking(reading) : !reading.has(particular);
}

const std::vector<ParticularRule>& ParticularRules() {
    return Rules;
}

std::optional<Finding> WrongForm(const QString& view, const QString& text,
                                 const ParticularMatch& match) {
    if (match.particular != Particular::AlcoholicStrength)
        return std::nullopt;
    // A strength that is not in whole or half units: the two half units around it.
    const QString strength = text.mid(match.start, match.length);
    const double value = Number(AlcoholPattern.match(strength).captured(1));
    const double halves = value * 2;
    if (std::abs(halves - std::round(halves)) < 1e-6)
        return std::nullopt;
    return Finding{
        view, Translated("Il titolo alcolometrico \"%1\" va indicato in unità o mezze "
                         "unità: scrivi \"%2% vol\" o \"%3% vol\", secondo l'analisi.")
                  .arg(strength, Figure(std::floor(halves) / 2), Figure(std::ceil(halves) / 2))};
}

// The statement names every allergen of the list of ingredients: FIC art. 21(1) and Annex II,
// DR art. 41(1). Allergens are the terms of the list the dictionary marks so.
std::optional<Finding> AllergensLeftOut(const QString& view, const QString& noun,
                                        const QString& statement,
                                        const IngredientList& ingredients) {
    const QStringList missing = AllergensNotStated(statement, ingredients);
    if (missing.isEmpty())
        return std::nullopt;
    return Finding{view, (missing.size() == 1
                              ? Translated("%1 \"%2\" non nomina %3, che è tra gli ingredienti "
                                           "della retro-etichetta: scrivi \"%4\".")
                              : Translated("%1 \"%2\" non nomina %3, che sono tra gli ingredienti "
                                           "della retro-etichetta: scrivi \"%4\"."))
                             .arg(noun, statement, missing.join(QStringLiteral(", ")),
                                  AllergenStatement(statement, ingredients))};
}

QString LotToWrite(const QString& lot) {
    return MarkedLot.match(lot).hasMatch() ? lot : QStringLiteral("L ") + lot;
}

} // namespace Check

QList<ParticularMatch> FindParticulars(const QString& text, const QString& lot) {
    QList<ParticularMatch> matches;
    for (const Check::ParticularRule& rule : Check::ParticularRules())
        rule.Find(text, lot, matches);
    // In the order they stand; where two start together, in the order of Particular.
    std::stable_sort(
        matches.begin(), matches.end(), [](const ParticularMatch& a, const ParticularMatch& b) {
            return a.start != b.start ? a.start < b.start : a.particular < b.particular;
        });
    return matches;
}

double VolumeInCentilitres(const QString& volume) {
    const QRegularExpressionMatch match = Check::VolumePattern.match(volume);
    if (!match.hasMatch())
        return 0;
    QString number = match.captured(1);
    const QString unit = match.captured(2).toLower();
    // "1.500 ml" is written with the thousands separator.
    if (unit == u"ml" && number.size() > 4 && number[number.size() - 4] == u'.')
        number.remove(number.size() - 4, 1);
    const double value = Check::Number(number);
    if (unit == u"ml")
        return value / 10;
    if (unit == u"cl")
        return value;
    return value * 100;
}
