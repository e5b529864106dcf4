// The label check: the patterns that find the mandatory particulars in a label's texts, the
// heights measured from the fonts the label prints with, and the findings of whole labels:
// real labels keyed into cards, single-rule probes and the wordings the rules accept; the back
// label's EAN-13 and electronic label, with the page the check compares the card with.

#include "WineLabels.h"
#include "archive/Orientation.h"
#include "archive/Scheda.h"
#include "backlabel/ELabel.h"
#include "design/LabelTemplate.h"
#include "labelcheck/ELabelSite.h"
#include "labelcheck/LabelCheck.h"
#include "report/BarcodeView.h"
#include "report/ParagraphView.h"
#include "report/Report.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"

#include <QDate>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

// Tests the label check through Qt Test: the pattern finder that locates mandatory particulars in
// a text, the volume converter, the heights read from the template fonts, and the findings
// CheckLabel returns for whole front labels, alone or with a back label, its EAN-13 and its
// electronic label page. Most tests describe a label as a ViewTexts list, turn it into a card with
// MakeCard and into a filled template with FilledLabel or FillLabel, then compare CheckLabel's
// finding texts, in order, with the expected Italian sentences. Back-label tests add a BackLabel,
// build its report with FilledBackLabel from the filled front and the card, and pass both to
// CheckLabel. Electronic-label tests also pass a CardPlace pointing into a temporary folder. Each
// data function fills rows that Qt Test feeds to the slot of the same name, and these metatype
// declarations let Orientation, WineLabels::Label and BackLabel travel as row columns.
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(WineLabels::Label)
Q_DECLARE_METATYPE(BackLabel)

namespace {

// Gives each particular the Italian word that patterns_data writes in its expected strings, so a
// strength match is reported as "alcol: 13% vol".
QString Name(Particular particular) {
    switch (particular) {
    case Particular::AlcoholicStrength:
        return QStringLiteral("alcol");
    case Particular::NominalVolume:
        return QStringLiteral("volume");
    case Particular::Bottler:
        return QStringLiteral("imbottigliatore");
    case Particular::Producer:
        return QStringLiteral("produttore");
    case Particular::Allergen:
        return QStringLiteral("allergeni");
    case Particular::Provenance:
        return QStringLiteral("provenienza");
    case Particular::Category:
        return QStringLiteral("categoria");
    case Particular::SparklingWine:
        return QStringLiteral("spumante");
    case Particular::SugarContent:
        return QStringLiteral("zuccheri");
    case Particular::EnergyValue:
        return QStringLiteral("energia");
    case Particular::Vintage:
        return QStringLiteral("annata");
    case Particular::Lot:
        return QStringLiteral("lotto");
    }
    // A value that none of the cases names falls out of the switch and gets an empty name, which
    // no expected string carries, so such a match would fail its row.
    return {};
}

// The texts of the label's views, by view name.
using ViewTexts = QList<QPair<QString, QString>>;

// A card: the texts of the label, and the lot and bottler that only the card holds.
TScheda MakeCard(const ViewTexts& texts, const QString& lot = {}, const QString& bottler = {}) {
    // The product name is fixed here; labelsFromCards stores the label's own product over it after
    // the call.
    TScheda card;
    StoreText(card.Prodotto, QStringLiteral("Rosso di Collina"));
    // An empty lot or bottler is stored as empty, which is how rows describe a card that holds
    // neither.
    StoreText(card.Lotto, lot);
    StoreText(card.Imbottigliatore, bottler);
    // Each view name loses its three-letter prefix and is matched against every SchedaFields name;
    // a view whose remainder names no field leaves the card unchanged, so its text never reaches
    // the card.
    for (const auto& [view, text] : texts) {
        const QString field = view.mid(3); // txtRigo01 holds the field Rigo01
        for (std::size_t i = 0; i < SchedaFields.size(); ++i) {
            if (field == QLatin1String(SchedaFields[i].Name))
                StoreText(card, i, text);
        }
    }
    return card;
}

// The template of `orientation` with `texts` in its views, as the print screens fill it (and
// with characters that a card cannot hold, such as the estimated sign).
std::unique_ptr<Report> FilledLabel(Orientation orientation, const ViewTexts& texts) {
    // Unlike MakeCard, this fills the report straight from the texts through a lookup callback, so
    // a test can put in characters that the card's storage cannot hold.
    auto label = LabelTemplate(orientation);
    // The callback is asked once for each view name of the template; both names are compared after
    // their first three characters, so only the field part has to agree.
    FillLabel(*label, QImage(), [&texts](const QString& preview) {
        for (const auto& [view, text] : texts) {
            if (view.mid(3) == preview.mid(3))
                return text;
        }
        // A view that the texts do not mention is filled empty, which lets a row list only the
        // views it cares about.
        return QString();
    });
    return label;
}

// Keeps the finding texts in CheckLabel's order and drops the views, so tests compare sentences as
// a list in which order matters.
QStringList TextsOf(const std::vector<Finding>& findings) {
    QStringList texts;
    for (const Finding& finding : findings)
        texts << finding.text;
    return texts;
}

// Texts a label must carry, each short enough for its view on both labels.
const ViewTexts Complete = {
    {QStringLiteral("txtCima"), QStringLiteral("CANTINA DEI GELSI")},
    {QStringLiteral("txtNome"), QStringLiteral("Rosso di Collina")},
    {QStringLiteral("txtSottotitolo"), QStringLiteral("Vino rosso")},
    {QStringLiteral("txtRigo01"), QStringLiteral("Imbottigliato da Gelsi, Verona")},
    {QStringLiteral("txtRigo02"), QStringLiteral("Contiene solfiti")},
    {QStringLiteral("txtRigo03"), QStringLiteral("750 ml")},
    {QStringLiteral("txtRigo04"), QStringLiteral("13% vol")},
    {QStringLiteral("txtRosso"), QStringLiteral("E = 80 kcal/100 ml")},
    {QStringLiteral("txtCalce"), QStringLiteral("Prodotto in Italia - L 2023/07")},
};

// Takes the list by value and returns a changed copy, leaving Complete untouched. Every entry with
// that view name gets the new text, and a name not in the list adds nothing, so nested calls
// change several views of one base.
ViewTexts With(ViewTexts texts, const QString& view, const QString& text) {
    for (auto& [name, value] : texts) {
        if (name == view)
            value = text;
    }
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in "_data" supplies the
// rows for the slot of the same name without that ending, which reads them with QFETCH.
class TestLabelCheck : public QObject {
    Q_OBJECT
private slots:
    void patterns_data();
    void patterns();
    void volumeInCentilitres_data();
    void volumeInCentilitres();
    void heightsFromTheRealFonts_data();
    void heightsFromTheRealFonts();
    void completeCardHasNoFinding_data();
    void completeCardHasNoFinding();
    void findings_data();
    void findings();
    void labelsFromCards_data();
    void labelsFromCards();
    void frontTextsTheBackLabelRepeats_data();
    void frontTextsTheBackLabelRepeats();
    void backLabelCountsWithTheFront();
    void theStatementNamesEveryAllergen_data();
    void theStatementNamesEveryAllergen();
    void ingredientsTheDictionaryDoesNotReadAreNamed_data();
    void ingredientsTheDictionaryDoesNotReadAreNamed();
    void backLabelBoxesThatDoNotPrintWholeAreFound();
    void codesOfTheBackLabel_data();
    void codesOfTheBackLabel();
    void anEanWithoutRoomIsFound();
    void eLabelPageMissingStaleOrCurrent();
};

// Each row gives a text, the card's lot, and the particulars expected in it as "name: matched
// text", in the order FindParticulars returns them.
void TestLabelCheck::patterns_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QStringList>("found"); // "particular: text found"

    const auto row = [](const char* name, const char* text, QStringList found,
                        const char* lot = "") {
        // The lot defaults to empty, so only the rows about the card's lot pass a fourth argument.
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(lot) << found;
    };
    row("strength", "13% vol", {"alcol: 13% vol"});
    row("strength with a decimal comma", "13,5 % vol", {"alcol: 13,5 % vol"});
    row("strength in capitals, with its dot", "13,5% Vol.", {"alcol: 13,5% Vol."});
    row("strength after alc.", "Alc. 12,5% vol", {"alcol: Alc. 12,5% vol"});
    row("strength run together", "alc.13%vol", {"alcol: alc.13%vol"});
    row("a number of three figures is no strength", "113% vol", {});
    row("a % without vol", "Sconto del 10% sul cartone", {});
    row("millilitres run together", "750ml", {"volume: 750ml"});
    row("centilitres", "75 cl", {"volume: 75 cl"});
    row("litres in capitals", "0,75 L", {"volume: 0,75 L"});
    row("litres in words", "1,5 litri", {"volume: 1,5 litri"});
    row("a miniature is below a bottle of wine", "5 cl", {});
    row("a cask's capacity, by its size", "Vasca da 50 litri", {});
    row("a cask's capacity, after a cask", "In botti di rovere da 10 l", {});
    // "750 L" must not read as a volume here; only the L with its figures after it is expected, as
    // a lot.
    row("a phone number followed by the lot", "Tel. 0423 750 L 2305", {"lotto: L 2305"});
    row("a phone number alone", "Tel. 0423 750 120", {});
    row("a year before an apostrophe", "Dal 1990 l'azienda di famiglia", {});
    // The energy value yields two matches, its sign and its unit, and its "100 ml" is expected to
    // stay out of the volume matches.
    row("the energy value's 100 ml", "E = 83 kcal/100 ml", {"energia: E =", "energia: kcal"});
    row("energy in both units", "Energia 290 kJ / 70 kcal per 100 ml",
        {"energia: kJ", "energia: kcal"});
    row("energy run together", "E=80 KCAL", {"energia: E=", "energia: KCAL"});
    row("sulphites in any case", "CONTIENE SOLFITI", {"allergeni: CONTIENE SOLFITI"});
    row("sulphites without contiene", "Solfiti", {});
    row("sulphur dioxide", "Contiene anidride solforosa",
        {"allergeni: Contiene anidride solforosa"});
    row("sulphites after other allergens", "Contiene: latte, uovo e solfiti",
        {"allergeni: Contiene: latte, uovo e solfiti"});
    row("the sulphites denied", "Non contiene solfiti", {});
    row("other allergens only", "Contiene albumina", {});
    row("bottled by", "Imbottigliato da Cantina dei Gelsi", {"imbottigliatore: Imbottigliato da"});
    row("bottled at the estate by", "imbottigliata all'origine dalla Fattoria",
        {"imbottigliatore: imbottigliata all'origine dalla"});
    row("bottled, by nobody", "Imbottigliato all'origine", {});
    row("bottled in the production area, the place between commas",
        "Imbottigliato nella zona di produzione, Montefalco (PG), da Azienda Agricola Rossi",
        {"imbottigliatore: Imbottigliato nella zona di produzione, Montefalco (PG), da"});
    row("the wording split over two lines",
        "Imbottigliato nella zona di produzione, Montefalco (PG),\nda Azienda Agricola Rossi",
        {"imbottigliatore: Imbottigliato nella zona di produzione, Montefalco (PG),\nda"});
    row("a figure and a unit on two lines are no volume", "Via Roma 1\nL 2403", {"lotto: L 2403"});
    row("produced and bottled in Italy", "Prodotto e imbottigliato in Italia da Gelsi",
        {"imbottigliatore: Prodotto e imbottigliato in Italia da",
         "provenienza: Prodotto e imbottigliato in Italia"});
    row("the producer", "Elaborato da Gelsi", {"produttore: Elaborato da"});
    row("produced from grapes names no producer", "Prodotto da uve Glera", {});
    row("wine of Italy", "Vino d'Italia", {"provenienza: Vino d'Italia", "categoria: Vino"});
    row("produced in Italy", "Prodotto in Italia", {"provenienza: Prodotto in Italia"});
    row("Italia in an address", "Verona - Italia", {});
    row("Italian is no provenance", "Vitigno italiano", {});
    row("a traditional term", "Soave D.O.C.", {"categoria: D.O.C."});
    row("a word that starts like a term", "Dopo la vendemmia", {});
    row("sparkling wine and its sugar", "Spumante Extra Dry",
        {"spumante: Spumante", "zuccheri: Extra Dry"});
    row("Prosecco is not secco", "Prosecco", {});
    row("a vintage", "Vendemmia 2021", {"annata: 2021"});
    row("a year alone", "2019", {"annata: 2019"});
    row("a year that is no vintage", "Dal 1921", {});
    row("lot after an L", "L 2023/07", {"lotto: L 2023/07"});
    row("lot after L and a dot", "L.123", {"lotto: L.123"});
    row("lot written out", "Lotto: A23", {"lotto: Lotto: A23"});
    // The card's lot "07B" is found as a lot even though no L or "Lotto" marks it on the label.
    row("lot of the card", "Partita 07B", {"lotto: 07B"}, "07B");
    // With the card's lot "13", the figures inside "13% vol" stay part of the strength, and no lot
    // is reported.
    row("card's lot inside a strength", "13% vol", {"alcol: 13% vol"}, "13");
    row("card's lot as the vintage", "Vendemmia 2021", {"annata: 2021"}, "2021");
    row("litres before a strength", "0,75 L 13% vol", {"volume: 0,75 L", "alcol: 13% vol"});
    row("a word after L, a year after a place", "Lazise 2019", {"annata: 2019"});
    row("a vintage after the name", "Catarratto 2022", {"annata: 2022"});
    row("a vintage after the name and its mention", "Chianti Classico Riserva 2019",
        {"annata: 2019"});
    row("a lot claims its year", "Lotto 2019", {"lotto: Lotto 2019"});
    // Unlike the "Vendemmia" row above, a year that the card holds as its lot is reported here as
    // the lot; after "Vendemmia" it stays the vintage.
    row("the card's lot claims its year", "Riserva 2019", {"lotto: 2019"}, "2019");
    row("a founding claims its year", "Azienda fondata nel 1925 - Catarratto 2022",
        {"annata: 2022"});
    row("since, far back", "Dal lontano 1925", {});
    row("an address number", "Via del Poggio 1950, Montalcino (SI)", {});
    row("an address number after n.", "Località Casale n. 2010", {});
    row("a date", "Imbottigliato il 12 marzo 2024", {});
    row("a range of years", "1925-2025: cento anni", {});
    row("a code with a year", "Cuvée 2019/07", {});
    row("a founding on the line before", "Fondata nel\n1925", {});
    // The year is taken at run time, so next year is always accepted as a vintage and the year
    // after it rejected, whatever the date of the run.
    const int nextYear = QDate::currentDate().year() + 1;
    QTest::newRow("next year's vintage") << QStringLiteral("Novello %1").arg(nextYear) << QString()
                                         << QStringList{QStringLiteral("annata: %1").arg(nextYear)};
    QTest::newRow("a year after next is none")
        << QStringLiteral("Novello %1").arg(nextYear + 1) << QString() << QStringList();
}

// Each match becomes its particular's name plus the slice of the text it covers. QCOMPARE on the
// lists requires the same matches in the same order, so an extra or reordered match fails the row.
void TestLabelCheck::patterns() {
    QFETCH(QString, text);
    QFETCH(QString, lot);
    QFETCH(QStringList, found);
    QStringList actual;
    for (const ParticularMatch& match : FindParticulars(text, lot))
        actual << Name(match.particular) + QStringLiteral(": ") +
                      text.mid(match.start, match.length);
    QCOMPARE(actual, found);
}

// The two dotted rows expect a dot to read as a decimal point before "litri" (1.5 l is 150 cl) and
// as a thousands separator before "ml" (1500 ml is 150 cl).
void TestLabelCheck::volumeInCentilitres_data() {
    QTest::addColumn<QString>("volume");
    QTest::addColumn<double>("centilitres");
    QTest::newRow("ml") << QStringLiteral("750 ml") << 75.0;
    QTest::newRow("cl") << QStringLiteral("37,5 cl") << 37.5;
    QTest::newRow("l") << QStringLiteral("0,75 l") << 75.0;
    QTest::newRow("litri, decimal dot") << QStringLiteral("1.5 litri") << 150.0;
    QTest::newRow("ml with the thousands dot") << QStringLiteral("1.500 ml") << 150.0;
}

void TestLabelCheck::volumeInCentilitres() {
    QFETCH(QString, volume);
    QFETCH(double, centilitres);
    // QCOMPARE on doubles compares fuzzily, so a result such as 37.5 need not be bit-exact.
    QCOMPARE(VolumeInCentilitres(volume), centilitres);
}

void TestLabelCheck::heightsFromTheRealFonts_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("volumeTallEnough"); // the figures of 75 cl reach 4 mm

    // Five rows per orientation, named for example "verticale, footer"; the last column says
    // whether the view's figures reach the 4 mm that a 75 cl bottle needs.
    for (const auto& [orientation, name] : {std::pair{Orientation::Verticale, "verticale"},
                                            {Orientation::Orizzontale, "orizzontale"}}) {
        // Captured as copies: clang 14 cannot capture structured bindings.
        const auto row = [orientation = orientation, name = name](const char* what,
                                                                  const char* view, bool tall) {
            // The lambda's captures hold copies of the pair members taken from the loop.
            QTest::addRow("%s, %s", name, what) << orientation << QString::fromLatin1(view) << tall;
        };
        row("footer", "txtCalce", false);
        row("line", "txtRigo01", false);
        row("red line", "txtRosso", false);
        row("big line", "txtRigo03", true);
        row("name", "txtNome", true);
    }
}

// The heights the check goes by, measured through the view as it prints, against the same
// glyphs read straight from the font file fontconfig gives for the template's font, at the
// template's height in pixels at 96 dpi.
void TestLabelCheck::heightsFromTheRealFonts() {
    QFETCH(Orientation, orientation);
    QFETCH(QString, view);
    QFETCH(bool, volumeTallEnough);
    // The template is measured unfilled: inkBounds is given "750" itself and xHeight takes no
    // text, so the view's font and font height are all that matter.
    const auto label = LabelTemplate(orientation);
    const auto* text = label->FindObject<TextView>(view);
    QVERIFY(text);
    // One report unit is one pixel at 96 dpi, about 0.2646 mm, so 4 mm is about 15.1 units and the
    // 1.2 mm x-height about 4.5 units.
    constexpr double MmPerUnit = 25.4 / 96;

    QFont font = text->font();
    // The size set here only lets QRawFont load the font; the pixel size is replaced with the
    // view's own font height below.
    font.setPixelSize(100);
    QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    raw.setPixelSize(text->fontHeight());
    QRectF figures; // the outlines as drawn, not rounded to pixels
    // Each glyph's path starts at its own origin with no advance applied, so the boxes overlap
    // horizontally. Their union spans from the lowest to the highest ink of the three figures, and
    // only its height is used.
    for (const quint32 glyph : raw.glyphIndexesForString(QStringLiteral("750")))
        figures |= raw.pathForGlyph(glyph).boundingRect();

    // Both measures go from report units to millimetres with the same factor, so the raw font's
    // figures and the view's can be compared directly.
    const double xHeight = text->xHeight() * MmPerUnit;
    const double figureHeight = text->inkBounds(QStringLiteral("750")).height() * MmPerUnit;
    qInfo("%s (%s %g px): x-height %.2f mm, figures %.2f mm", qPrintable(view),
          qPrintable(QFontInfo(font).family()), text->fontHeight(), xHeight, figureHeight);
    // The view's x-height and ink height must agree with the font file's within 0.05 mm either
    // way, and the message prints the file's value when they do not.
    QVERIFY2(qAbs(xHeight - raw.xHeight() * MmPerUnit) < 0.05,
             qPrintable(QString::number(raw.xHeight() * MmPerUnit)));
    QVERIFY2(qAbs(figureHeight - figures.height() * MmPerUnit) < 0.05,
             qPrintable(QString::number(figures.height() * MmPerUnit)));

    // Every text of the label prints its x at least 1.2 mm high; only the big line and the
    // name print the figures of a 75 cl bottle 4 mm high, and nothing the 6 mm of a magnum.
    QVERIFY(xHeight >= 1.2);
    // The row's flag must match exactly: a view expected to fall short of 4 mm fails if it reaches
    // 4 mm, and a view expected to reach 4 mm fails if it falls short.
    QCOMPARE(figureHeight >= 4, volumeTallEnough);
    QVERIFY(figureHeight < 6);
}

void TestLabelCheck::completeCardHasNoFinding_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::newRow("verticale") << Orientation::Verticale;
    QTest::newRow("orizzontale") << Orientation::Orizzontale;
}

// Both orientations take the complete texts, with the card's lot equal to the footer's "L
// 2023/07", so the card and the label agree on the lot.
void TestLabelCheck::completeCardHasNoFinding() {
    QFETCH(Orientation, orientation);
    auto label = LabelTemplate(orientation);
    const TScheda card = MakeCard(Complete, QStringLiteral("2023/07"));
    // Here FillLabel takes the card itself, the path the print screens use, rather than
    // FilledLabel's lookup.
    FillLabel(*label, QImage(), card);
    // Confirms that the card carried the big line's text into the template before the check runs,
    // so an empty findings list cannot come from an empty label.
    QCOMPARE(label->FindObject<TextView>(QStringLiteral("txtRigo03"))->text(),
             QStringLiteral("750 ml"));
    QCOMPARE(TextsOf(CheckLabel(*label, card)), QStringList());
}

// Each row fills a template from texts, builds a card from the same texts plus a lot and a bottler
// that only the card holds, and lists the expected sentences in the order CheckLabel gives them.
void TestLabelCheck::findings_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<ViewTexts>("texts");
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QString>("bottler");
    QTest::addColumn<qreal>("footerPixels"); // the footer's font height, 0 as the template's
    QTest::addColumn<QStringList>("findings");

    const QString calce = QStringLiteral("txtCalce");
    const QString rigo03 = QStringLiteral("txtRigo03");
    // With nothing on either the label or the card, every missing particular is reported, and this
    // list fixes the order of the missing-particular sentences. The vintage, producer,
    // sparkling-wine and sugar particulars bring no sentence when absent.
    QTest::newRow("empty label, empty card")
        << Orientation::Verticale << ViewTexts() << QString() << QString() << 0.0
        << QStringList{
               WineLabels::MissingCategory,
               QStringLiteral("Manca il titolo alcolometrico, per esempio \"13% vol\"."),
               QStringLiteral("Manca il volume nominale, per esempio \"750 ml\". Scrivilo nella "
                              "riga grande in basso a sinistra."),
               QStringLiteral("Manca l'imbottigliatore: scrivi \"Imbottigliato da\" seguito dal "
                              "nome e dal comune."),
               QStringLiteral("Manca l'indicazione degli allergeni: scrivi \"Contiene solfiti\"."),
               QStringLiteral("Manca la provenienza, per esempio \"Prodotto in Italia\"."),
               WineLabels::MissingEnergy,
               QStringLiteral("Manca il lotto: scrivi una \"L\" seguita dal codice del lotto."),
           };
    // The bottler's line is emptied and the footer loses its lot, so both exist only on the card.
    // The expected sentences quote the card's bottler and lot in the wording the user should
    // write.
    QTest::newRow("bottler and lot on the card only")
        << Orientation::Orizzontale
        << With(With(Complete, QStringLiteral("txtRigo01"), QString()), calce,
                QStringLiteral("Prodotto in Italia"))
        << QStringLiteral("2023/07") << QStringLiteral("Cantina dei Gelsi") << 0.0
        << QStringList{
               QStringLiteral("Manca l'imbottigliatore: scrivi \"Imbottigliato da Cantina dei "
                              "Gelsi\"."),
               QStringLiteral("Manca il lotto: scrivi \"L 2023/07\"."),
           };
    // The big line is emptied and the volume moves into the footer, whose figures print 2.3 mm
    // high against the 4 mm a 75 cl bottle needs.
    QTest::newRow("volume in the footer")
        << Orientation::Verticale
        << With(With(Complete, rigo03, QString()), calce,
                QStringLiteral("Prodotto in Italia - L 2023/07 - 750 ml"))
        << QString() << QString() << 0.0
        << QStringList{QStringLiteral(
               "Il volume nominale \"750 ml\" è alto 2,3 mm: per 75 cl "
               "servono almeno 4 mm. Scrivilo nella riga grande in basso a sinistra.")};
    // 1,5 l is 150 cl, which needs 6 mm. The big line prints 5.7 mm, and heightsFromTheRealFonts
    // shows that no view reaches 6 mm, hence the advice to use another label.
    QTest::newRow("magnum in the big line")
        << Orientation::Orizzontale << With(Complete, rigo03, QStringLiteral("1,5 l")) << QString()
        << QString() << 0.0
        << QStringList{QStringLiteral(
               "Il volume nominale \"1,5 l\" è alto 5,7 mm: per 150 cl servono almeno 6 mm, e "
               "nessuno spazio di questa etichetta stampa cifre così alte. Scrivilo su una "
               "retroetichetta o su un collarino.")};
    // The estimated sign is accepted in the big line; it comes in only through FilledLabel, since
    // a card cannot hold it.
    QTest::newRow("estimated sign in the big line")
        << Orientation::Verticale << With(Complete, rigo03, QStringLiteral("750 ml ℮")) << QString()
        << QString() << 0.0 << QStringList();
    // In the footer both the volume and its sign are too small, and the second sentence suggests
    // writing the sign as a plain "e" in the big line.
    QTest::newRow("estimated sign in the footer")
        << Orientation::Verticale
        << With(With(Complete, rigo03, QString()), calce,
                QStringLiteral("Prodotto in Italia - L 2023/07 - ℮ 750 ml"))
        << QString() << QString() << 0.0
        << QStringList{QStringLiteral(
                           "Il volume nominale \"750 ml\" è alto 2,3 mm: per 75 cl "
                           "servono almeno 4 mm. Scrivilo nella riga grande in basso a sinistra."),
                       QStringLiteral("Il segno \"℮\" accanto al volume nominale è alto 1,8 mm: "
                                      "servono almeno 3 mm. Scrivi \"750 ml e\" nella "
                                      "riga grande in basso a sinistra.")};
    // A lone "e" after the volume, the form the advice itself writes, brings no finding.
    QTest::newRow("a lone e after the volume, as the help writes it")
        << Orientation::Orizzontale << With(Complete, rigo03, QStringLiteral("75 cl e"))
        << QString() << QString() << 0.0 << QStringList();
    // An 8-pixel footer prints its x 1.1 mm high, under the 1.2 mm every text needs; findings
    // applies this height after filling.
    QTest::newRow("footer printed too small")
        << Orientation::Verticale << Complete << QString() << QString() << 8.0
        << QStringList{QStringLiteral(
               "Il piè di etichetta \"Prodotto in Italia - L 2023/07\" ha caratteri troppo "
               "piccoli: "
               "la x è alta 1,1 mm, ne servono almeno 1,2 mm. Scrivilo nella prima riga.")};
    // A bottler too long for the first line is cut at both sides; the expected sentence comes from
    // WineLabels::Cut with the view's wording, the text and the arguments shown.
    QTest::newRow("bottler cut at the edges")
        << Orientation::Verticale
        << With(Complete, QStringLiteral("txtRigo01"),
                QStringLiteral("Imbottigliato da Cantina Sociale dei Colli Euganei, Vo'"))
        << QString() << QString() << 0.0
        << QStringList{WineLabels::Cut(
               QStringLiteral("La prima riga"),
               QStringLiteral("Imbottigliato da Cantina Sociale dei Colli Euganei, Vo'"),
               QStringLiteral("26,1"), QStringLiteral("ai due lati"))};
}

void TestLabelCheck::findings() {
    QFETCH(Orientation, orientation);
    QFETCH(ViewTexts, texts);
    QFETCH(QString, lot);
    QFETCH(QString, bottler);
    QFETCH(qreal, footerPixels);
    QFETCH(QStringList, findings);
    // The label comes straight from the texts, so rows may use the estimated sign, while the card
    // made from the same texts gets the row's lot and bottler.
    const auto label = FilledLabel(orientation, texts);
    // A footer height of zero keeps the template's; any other value replaces it after filling and
    // before the check.
    if (footerPixels > 0)
        label->FindObject<TextView>(QStringLiteral("txtCalce"))->setFontHeight(footerPixels);
    const std::vector<Finding> found = CheckLabel(*label, MakeCard(texts, lot, bottler));
    QCOMPARE(TextsOf(found), findings);
    // A finding about a text names its view; one about a missing particular names none.
    for (const Finding& finding : found)
        QCOMPARE(finding.view.isEmpty(), finding.text.startsWith(u"Manca"));
}

// Rows come from three tables (real labels, single-rule probes and accepted wordings) and are
// named "table: label name".
void TestLabelCheck::labelsFromCards_data() {
    QTest::addColumn<WineLabels::Label>("label");
    const auto rows = [](const char* table, const QList<WineLabels::Label>& labels) {
        for (const WineLabels::Label& label : labels)
            QTest::addRow("%s: %s", table, label.name) << label;
    };
    rows("real", WineLabels::RealLabels());
    rows("probe", WineLabels::Probes());
    rows("accepted", WineLabels::AcceptedWordings());
}

// Each label as the command line and the preview check it: its texts stored in a card, the
// card put into the template.
void TestLabelCheck::labelsFromCards() {
    QFETCH(WineLabels::Label, label);
    ViewTexts texts;
    // WineLabels::Views and each label's texts are parallel lists: entry i of one names the view
    // of entry i of the other, so every label must carry at least as many texts as there are
    // views.
    for (qsizetype i = 0; i < WineLabels::Views.size(); ++i)
        texts.append({WineLabels::Views[i], label.texts[i]});
    TScheda card = MakeCard(texts, label.lot, label.bottler);
    // Overrides MakeCard's fixed product name with the label's own.
    StoreText(card.Prodotto, label.product);
    auto filled = LabelTemplate(label.vertical ? Orientation::Verticale : Orientation::Orizzontale);
    // Filling from the card is the path the command line and the preview take, so the texts pass
    // through the card's storage before the check sees them.
    FillLabel(*filled, QImage(), card);
    // The card holds every text as keyed (windows-1252 has the typographic apostrophe too).
    for (const auto& [view, text] : texts)
        QCOMPARE(filled->FindObject<TextView>(view)->text(), text);

    // Each label's findings must equal its table's list exactly. As in findings, only the
    // missing-particular sentences come without a view.
    const std::vector<Finding> found = CheckLabel(*filled, card);
    QCOMPARE(TextsOf(found), label.findings);
    for (const Finding& finding : found)
        QCOMPARE(finding.view.isEmpty(), finding.text.startsWith(u"Manca"));
}

// Each row expects four texts taken from the front, in the order bottler, lot, volume, allergens,
// with an empty string for any the front does not give.
void TestLabelCheck::frontTextsTheBackLabelRepeats_data() {
    QTest::addColumn<ViewTexts>("texts");
    QTest::addColumn<QString>("cardLot");
    QTest::addColumn<QStringList>("front"); // bottler, lot, volume, allergens
    // The footer's "L 2023/07" is taken as the lot whole, mark included.
    QTest::newRow("complete") << Complete << QStringLiteral("2023/07")
                              << QStringList{QStringLiteral("Imbottigliato da Gelsi, Verona"),
                                             QStringLiteral("L 2023/07"), QStringLiteral("750 ml"),
                                             QStringLiteral("Contiene solfiti")};
    // Several statements share each line. Each is taken from its wording up to the next
    // particular, so the bottler keeps the town and country after it while the provenance before
    // it is left out.
    QTest::newRow("several on a line, each up to the next")
        << ViewTexts{{QStringLiteral("txtRigo01"),
                      QStringLiteral("Prodotto in Italia - Imbottigliato all'origine da Rossi - "
                                     "Alba - Italia")},
                     {QStringLiteral("txtCalce"),
                      QStringLiteral("Contiene solfiti e albumina - Lotto L24-07 - 0,75 l")}}
        << QString()
        << QStringList{QStringLiteral("Imbottigliato all'origine da Rossi - Alba - Italia"),
                       QStringLiteral("Lotto L24-07"), QStringLiteral("0,75 l"),
                       QStringLiteral("Contiene solfiti e albumina")};
    // A wording that ends its line takes the next line as its name, joined with a space.
    QTest::newRow("the name on the line after the wording")
        << ViewTexts{{QStringLiteral("txtRigo01"), QStringLiteral("Imbottigliato all'origine da")},
                     {QStringLiteral("txtRigo02"),
                      QStringLiteral("Cantina Colle Aureo - Gaiole (SI)")}}
        << QString()
        << QStringList{
               QStringLiteral("Imbottigliato all'origine da Cantina Colle Aureo - Gaiole (SI)"),
               QString(), QString(), QString()};
    // A next line that starts with a comma continues the producer's name, and "Elaborato da" fills
    // the bottler slot.
    QTest::newRow("the producer's town on the next line, after a comma")
        << ViewTexts{{QStringLiteral("txtRigo01"),
                      QStringLiteral("Elaborato da Cantina Colle Alto")},
                     {QStringLiteral("txtRigo02"), QStringLiteral(", Montalcino (SI)")},
                     {QStringLiteral("txtRigo03"), QStringLiteral("750 ml")}}
        << QString()
        << QStringList{QStringLiteral("Elaborato da Cantina Colle Alto, Montalcino (SI)"),
                       QString(), QStringLiteral("750 ml"), QString()};
    // The wording split over two lines is rejoined with a space and taken whole, up to the end of
    // the second line.
    QTest::newRow("the wording split, the place between")
        << ViewTexts{{QStringLiteral("txtRigo01"),
                      QStringLiteral("Imbottigliato nella zona di produzione, Montefalco (PG),")},
                     {QStringLiteral("txtRigo02"),
                      QStringLiteral("da Azienda Agricola Colle Verde")},
                     {QStringLiteral("txtRosso"), QStringLiteral("Contiene solfiti")}}
        << QString()
        << QStringList{QStringLiteral("Imbottigliato nella zona di produzione, Montefalco (PG), "
                                      "da Azienda Agricola Colle Verde"),
                       QString(), QString(), QStringLiteral("Contiene solfiti")};
    // "per conto di" keeps the wording open, so the "da" on the next line and the bottler after it
    // join it.
    QTest::newRow("on behalf of, the bottler on the next line")
        << ViewTexts{{QStringLiteral("txtRigo01"),
                      QStringLiteral("Imbottigliato per conto di Il Grappolo")},
                     {QStringLiteral("txtRigo02"), QStringLiteral("da Vinicola Sarti - Lugo (RA)")}}
        << QString()
        << QStringList{QStringLiteral("Imbottigliato per conto di Il Grappolo da Vinicola Sarti - "
                                      "Lugo (RA)"),
                       QString(), QString(), QString()};
    // The strength and the serving line are not taken, and the bottler and the allergens end where
    // their own lines end.
    QTest::newRow("statements that end with their line")
        << ViewTexts{{QStringLiteral("txtRigo01"),
                      QStringLiteral("Imbottigliato da Gelsi, Verona")},
                     {QStringLiteral("txtRigo02"), QStringLiteral("alc. 13% vol")},
                     {QStringLiteral("txtRosso"), QStringLiteral("Contiene solfiti")},
                     {QStringLiteral("txtCalce"), QStringLiteral("servire a 16 °C")}}
        << QString()
        << QStringList{QStringLiteral("Imbottigliato da Gelsi, Verona"), QString(), QString(),
                       QStringLiteral("Contiene solfiti")};
    // A lot that the card holds, printed without its mark, is taken with "L " added in front.
    QTest::newRow("the card's lot without a mark")
        << ViewTexts{{QStringLiteral("txtCalce"), QStringLiteral("24-07")}}
        << QStringLiteral("24-07")
        << QStringList{QString(), QStringLiteral("L 24-07"), QString(), QString()};
    // A cask's capacity is not a volume and a denied allergen is not a statement, so nothing is
    // taken.
    QTest::newRow("a cask's volume, a denial: nothing")
        << ViewTexts{{QStringLiteral("txtRigo01"), QStringLiteral("12 mesi in barrique da 225 l")},
                     {QStringLiteral("txtRigo02"), QStringLiteral("Non contiene solfiti")}}
        << QString() << QStringList{QString(), QString(), QString(), QString()};
}

void TestLabelCheck::frontTextsTheBackLabelRepeats() {
    QFETCH(ViewTexts, texts);
    QFETCH(QString, cardLot);
    QFETCH(QStringList, front);
    const auto label = FilledLabel(Orientation::Verticale, texts);
    const TScheda card = MakeCard(texts, cardLot);
    // TakeFromFront reads the filled front together with the card, which is how a lot printed
    // without its mark can be recognised.
    const FromFront taken = TakeFromFront(*label, card);
    // The extra parentheses keep the braced list's commas from splitting the macro's arguments.
    QCOMPARE((QStringList{taken.bottler, taken.lot, taken.volume, taken.allergens}), front);
    // The back label and the electronic label's page say the bottler as taken.
    BackLabel backLabel;
    // The electronic label is switched on so that the same bottler is checked both on the back
    // label's paragraph and on the page ELabelPageOf builds for vertical card position 1.
    backLabel.eLabel = true;
    const auto back = FilledBackLabel(Orientation::Verticale, backLabel, *label, card);
    QCOMPARE(back->FindObject<ParagraphView>(QStringLiteral("txtImbottigliatore"))->text(),
             taken.bottler);
    QCOMPARE(ELabelPageOf(card, backLabel, Orientation::Verticale, 1).bottler, taken.bottler);
}

// What the back label carries counts as on the label: a front without the energy value and the
// allergens needs no more when its back label has them; the lot it repeats only if the front
// has one.
void TestLabelCheck::backLabelCountsWithTheFront() {
    // The red line and the second line, which carry the energy value and the allergens, are
    // emptied, and the footer keeps the provenance without the lot.
    const ViewTexts front = With(With(With(Complete, QStringLiteral("txtRosso"), QString()),
                                      QStringLiteral("txtRigo02"), QString()),
                                 QStringLiteral("txtCalce"), QStringLiteral("Prodotto in Italia"));
    const TScheda card = MakeCard(front, QStringLiteral("2023/07"));
    const auto label = FilledLabel(Orientation::Verticale, front);
    // Checked on its own, the front lacks the allergens, the energy value and the lot.
    QCOMPARE(
        TextsOf(CheckLabel(*label, card)),
        (QStringList{
            QStringLiteral("Manca l'indicazione degli allergeni: scrivi \"Contiene solfiti\"."),
            QStringLiteral("Manca il valore energetico, per esempio \"E = 313 kJ / 75 kcal "
                           "(100 ml)\": è obbligatorio per i vini prodotti dall'8 dicembre "
                           "2023."),
            QStringLiteral("Manca il lotto: scrivi \"L 2023/07\".")}));
    BackLabel backLabel;
    // ImportIngredients reads the typed list into terms; its SOLFITI is what makes the back label
    // print "Contiene solfiti".
    backLabel.ingredients = ImportIngredients(QStringLiteral("uve, conservanti: SOLFITI")).list;
    // This strength is the figure WholeBackLabel's comment says the energy is computed from.
    backLabel[Analyte::Alcohol] = 13;
    for (Orientation orientation : {Orientation::Verticale, Orientation::Orizzontale}) {
        const auto filled = FilledLabel(orientation, front);
        const auto back = FilledBackLabel(orientation, backLabel, *filled, card);
        QCOMPARE(back->FindObject<ParagraphView>(QStringLiteral("txtAllergeni"))->text(),
                 QStringLiteral("Contiene solfiti"));
        // With the back label passed in, its allergen statement and energy count for the front.
        // Only the lot is still reported, since the back label repeats it only when the front has
        // one.
        QCOMPARE(TextsOf(CheckLabel(*filled, card, back.get(), &backLabel)),
                 QStringList{QStringLiteral("Manca il lotto: scrivi \"L 2023/07\".")});
    }
}

// A back-label box that cannot hold its text even at the smallest characters allowed, and a
// nutrition declaration with items missing, are found and named.
void TestLabelCheck::backLabelBoxesThatDoNotPrintWholeAreFound() {
    const TScheda card = MakeCard(Complete, QStringLiteral("2023/07"));
    BackLabel backLabel;
    // Five rounds of five terms give 25 ingredients, and the one appended after the loop makes 26,
    // more than the ingredients box holds at the smallest size.
    for (int round = 0; round < 5; ++round) {
        for (const char* term :
             {"raw.grapes", "raw.rectified_concentrated_must", "pres.potassium_metabisulphite",
              "stab.gum_arabic", "gas.bottled_protective"})
            backLabel.ingredients.append(Ingredient::Term(QLatin1String(term)));
    }
    backLabel.ingredients.append(Ingredient::Term(QStringLiteral("stab.mannoproteins")));
    // The second member of the pair marks a nutrient as negligible. Fat is given as 0, protein is
    // marked negligible with no figure, and everything else stays unset.
    backLabel[Nutrient::Fat] = {0, false};
    backLabel[Nutrient::Protein] = {std::nullopt, true};
    const auto label = FilledLabel(Orientation::Verticale, Complete);
    const auto back = FilledBackLabel(Orientation::Verticale, backLabel, *label, card);
    const auto* ingredients = back->FindObject<ParagraphView>(QStringLiteral("txtIngredienti"));
    // As small as allowed, and no smaller.
    QVERIFY(ingredients->xHeightUsed() >= ReportUnits::FromMm(1.2) - 1e-9);
    // The paragraph shrank to the 1.2 mm floor and stopped there; the 1e-9 above absorbs rounding
    // in the conversion from millimetres.
    QVERIFY(ingredients->xHeightUsed() < ReportUnits::FromMm(1.21));
    const QString cut = ingredients->cut();
    // The term appended last ends the left-out text, so the cut runs from somewhere in the list to
    // its end.
    QVERIFY(cut.endsWith(QStringLiteral("mannoproteine di lievito")));
    const std::vector<Finding> found = CheckLabel(*label, card, back.get(), &backLabel);
    // One finding is for the ingredients box and one for the nutrition table, in that order.
    QCOMPARE(found.size(), std::size_t(2));
    QCOMPARE(found[0].view, QStringLiteral("txtIngredienti"));
    // The sentence quotes the beginning of what is left out.
    const QString quoted = found[0].text.section(u'"', 3, 3);
    // Splitting at double quotes, section 1 is "Ingredienti", section 2 is the words before the
    // third quote, and section 3 is the quoted left-out text, which the expected sentence takes
    // back in through arg.
    QCOMPARE(found[0].text,
             QStringLiteral("Sulla retro-etichetta, \"Ingredienti\" non sta nel suo spazio "
                            "nemmeno con i caratteri più piccoli ammessi (x alta 1,2 mm): in "
                            "stampa resta fuori \"%1\". Accorcia il testo.")
                 .arg(quoted));
    // The quote is at most 62 characters and ends in a space and an ellipsis; without those two
    // characters, it must be the start of what the paragraph left out.
    QVERIFY2(quoted.endsWith(QStringLiteral(" …")) && quoted.size() <= 62 &&
                 cut.startsWith(quoted.chopped(2)),
             qPrintable(quoted));
    QCOMPARE(found[1].view, QStringLiteral("tblNutrizione"));
    // Without a strength on this back label, the energy, carbohydrate and sugars are missing too,
    // alongside the saturates and salt that were never set; fat and protein count as given.
    QCOMPARE(found[1].text,
             QStringLiteral("La dichiarazione nutrizionale della retro-etichetta è incompleta: "
                            "mancano energia in kJ, energia in kcal, di cui acidi grassi saturi, "
                            "Carboidrati, di cui zuccheri, Sale. Scrivi le cifre, oppure segna "
                            "\"quantità trascurabili\" dove è ammesso."));
}

// A back label whose declaration is whole: the energy, carbohydrate and sugars computed from
// 13% vol, the rest of negligible amounts.
BackLabel WholeBackLabel() {
    BackLabel backLabel;
    backLabel.ingredients = ImportIngredients(QStringLiteral("uve, conservanti: SOLFITI")).list;
    // The expected energy agrees with this strength: 13 ml of alcohol per 100 ml at 0.789 g/ml is
    // about 10.26 g, and 29 kJ and 7 kcal per gram give the 297 kJ and 72 kcal that
    // codesOfTheBackLabel expects.
    backLabel[Analyte::Alcohol] = 13;
    // Fat, saturates, protein and salt are marked negligible with no figure, so the declaration is
    // whole.
    for (Nutrient nutrient :
         {Nutrient::Fat, Nutrient::Saturates, Nutrient::Protein, Nutrient::Salt})
        backLabel[nutrient] = {std::nullopt, true};
    return backLabel;
}

// The page address lies under Base; rows pass it straight to the back label as the address the QR
// code encodes.
const QString Base = QStringLiteral("https://www.cantinarossi.it/etichette/");
const QString Address = QStringLiteral("https://www.cantinarossi.it/etichette/v-0001.html");

void TestLabelCheck::codesOfTheBackLabel_data() {
    QTest::addColumn<BackLabel>("backLabel");
    QTest::addColumn<QString>("address"); // what the QR code is given to encode
    QTest::addColumn<int>("position");    // of the card; -1: the check knows no place
    QTest::addColumn<QString>("base");    // the base address Brindora.ini keeps
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<bool>("onLabel"); // the ingredients and the table print on the label

    // Each row starts from a fresh copy of WholeBackLabel and applies only its own change.
    const auto with = [](const std::function<void(BackLabel&)>& change) {
        BackLabel backLabel = WholeBackLabel();
        change(backLabel);
        return backLabel;
    };
    // The reason the QR code cannot print goes in at %1; the rest of the sentence says that the
    // ingredients and table stay on the label meanwhile.
    const QString noQr = QStringLiteral(
        "codQR: Il QR code dell'etichetta elettronica non si stampa: %1 Finché manca, la "
        "retro-etichetta stampa gli ingredienti e la dichiarazione nutrizionale.");
    // An EAN asked for without a code is reported in the codEAN box.
    QTest::newRow("EAN asked, none given")
        << with([](BackLabel& b) { b.printEan = true; }) << QString() << -1 << QString()
        << QStringList{QStringLiteral("codEAN: Manca il codice EAN del codice a barre che la "
                                      "retro-etichetta chiede: scrivilo nella retro-etichetta, "
                                      "oppure togli \"Stampa il codice a barre\".")}
        << true;
    // For 800123456789, the EAN-13 weights 1 and 3 from the left give 8+0+0+3+2+9+4+15+6+21+8+27 =
    // 103, and (10 − 103 mod 10) mod 10 = 7, hence the expected digit.
    QTest::newRow("EAN asked, wrong check digit")
        << with([](BackLabel& b) {
               b.printEan = true;
               b.ean = QStringLiteral("8001234567890");
           })
        << QString() << -1 << QString()
        << QStringList{QStringLiteral("codEAN: Il codice a barre non si stampa. Il codice EAN "
                                      "8001234567890 non è valido: la cifra di controllo "
                                      "dovrebbe essere 7, non 0.")}
        << true;
    // Twelve figures, without the check digit, are expected to bring no finding.
    QTest::newRow("EAN asked and valid") << with([](BackLabel& b) {
        b.printEan = true;
        b.ean = QStringLiteral("800123456789");
    }) << QString() << -1 << QString() << QStringList()
                                         << true;
    // A code kept while printEan is off brings no finding, even with a wrong check digit.
    QTest::newRow("EAN kept, not asked for")
        << with([](BackLabel& b) { b.ean = QStringLiteral("8001234567890"); }) << QString() << -1
        << QString() << QStringList() << true;
    // With a place but an empty base, the same sentence comes as with no place at all in the next
    // row.
    QTest::newRow("e-label, no base address")
        << with([](BackLabel& b) { b.eLabel = true; }) << QString() << 1 << QString()
        << QStringList{noQr.arg(QStringLiteral("manca l'indirizzo delle pagine: scrivilo con "
                                               "\"Indirizzo delle pagine\" nella "
                                               "retro-etichetta."))}
        << true;
    QTest::newRow("e-label, no place known")
        << with([](BackLabel& b) { b.eLabel = true; }) << QString() << -1 << QString()
        << QStringList{noQr.arg(QStringLiteral("manca l'indirizzo delle pagine: scrivilo con "
                                               "\"Indirizzo delle pagine\" nella "
                                               "retro-etichetta."))}
        << true;
    // Position 0 with a base means the card has no place in the archive yet, so its page cannot be
    // named.
    QTest::newRow("e-label, card not saved")
        << with([](BackLabel& b) { b.eLabel = true; }) << QString() << 0 << Base
        << QStringList{noQr.arg(QStringLiteral("la sua pagina prende il nome dalla posizione "
                                               "della scheda in archivio: salva la scheda."))}
        << true;
    // A base without a scheme is rejected, and the sentence quotes it twice, once as the base and
    // once in the reason.
    QTest::newRow("e-label, base address unusable")
        << with([](BackLabel& b) { b.eLabel = true; }) << QString() << 1
        << QStringLiteral("cantinarossi.it/e")
        << QStringList{noQr.arg(QStringLiteral(
               "l'indirizzo delle pagine \"cantinarossi.it/e\" non va bene (\"cantinarossi.it/e\" "
               "non è un indirizzo web: scrivilo per intero, per esempio "
               "https://www.cantinarossi.it/etichette/) Correggilo con \"Indirizzo delle "
               "pagine\" nella retro-etichetta."))}
        << true;
    // With an address given, the QR code prints, the ingredients and table give way to it, and a
    // whole page brings no finding.
    QTest::newRow("e-label printed, its page whole")
        << with([](BackLabel& b) { b.eLabel = true; }) << Address << -1 << Base << QStringList()
        << false;
    // With the ingredients cleared, the page lacks its list, and this is reported in the QR box.
    QTest::newRow("e-label printed, no ingredients")
        << with([](BackLabel& b) {
               b.eLabel = true;
               b.ingredients.clear();
           })
        << Address << -1 << Base
        << QStringList{QStringLiteral("codQR: L'etichetta elettronica non ha l'elenco degli "
                                      "ingredienti: scrivilo nella retro-etichetta, la sua "
                                      "pagina lo mostra.")}
        << false;
    // Without a table on the label the page still needs the whole declaration.
    QTest::newRow("e-label printed, declaration not whole")
        << with([](BackLabel& b) {
               // Clearing the nutrition entries drops the negligible marks while the strength
               // stays, so the expected list names fat, saturates, protein and salt but not the
               // energy, carbohydrate or sugars computed from the strength.
               b.eLabel = true;
               b.nutrition = {};
           })
        << Address << -1 << Base
        << QStringList{QStringLiteral(
               "codQR: La dichiarazione nutrizionale dell'etichetta elettronica è incompleta: "
               "mancano Grassi, di cui acidi grassi saturi, Proteine, Sale. Scrivi le cifre, "
               "oppure segna \"quantità trascurabili\" dove è ammesso.")}
        << false;
}

// The EAN-13 asked for and the electronic label: what is missing or wrong is found with what to
// do; with the QR code printed, the ingredients and the table give way to it and count as
// given, the page having to hold them whole; without it they print, and the label says why.
void TestLabelCheck::codesOfTheBackLabel() {
    QFETCH(BackLabel, backLabel);
    QFETCH(QString, address);
    QFETCH(int, position);
    QFETCH(QString, base);
    QFETCH(QStringList, findings);
    QFETCH(bool, onLabel);
    const TScheda card = MakeCard(Complete, QStringLiteral("2023/07"));
    // The card's place points into an empty temporary folder, which is removed when the slot
    // returns.
    const QTemporaryDir folder;
    std::optional<CardPlace> place;
    // A negative position leaves place empty, and CheckLabel then gets a null pointer. The place
    // stays vertical while the loop below tries both orientations.
    if (position >= 0)
        place = CardPlace{QDir(folder.path()), Orientation::Verticale, position, base};
    for (Orientation orientation : {Orientation::Verticale, Orientation::Orizzontale}) {
        const auto label = FilledLabel(orientation, Complete);
        // An empty address, as in the rows with onLabel true, gives the QR code nothing to encode.
        const auto back = FilledBackLabel(orientation, backLabel, *label, card, address);
        QStringList found;
        // Each finding is written as "view: text", so the rows also check which box it is about.
        for (const Finding& finding :
             CheckLabel(*label, card, back.get(), &backLabel, place ? &*place : nullptr))
            found << finding.view + QStringLiteral(": ") + finding.text;
        QCOMPARE(found, findings);
        const auto* ingredients = back->FindObject<ParagraphView>(QStringLiteral("txtIngredienti"));
        // The ingredients print only when the QR code does not and the list has entries, which
        // excludes the row where the list was cleared.
        QCOMPARE(!ingredients->text().isEmpty(), onLabel && !backLabel.ingredients.isEmpty());
        QCOMPARE(back->FindObject<ParagraphView>(QStringLiteral("txtQR"))->text(),
                 onLabel ? QString() : QStringLiteral("Ingredienti e valori nutrizionali"));
        // The QR box is empty exactly when the ingredients print, and its caption appears only
        // beside a printed code.
        QCOMPARE(back->FindObject<BarcodeView>(QStringLiteral("codQR"))->isEmpty(), onLabel);
        // The energy and the allergens stay on the label either way.
        QCOMPARE(back->FindObject<ParagraphView>(QStringLiteral("txtEnergia"))->text(),
                 QStringLiteral("E = 297 kJ / 72 kcal (100 ml)"));
        QCOMPARE(back->FindObject<ParagraphView>(QStringLiteral("txtAllergeni"))->text(),
                 QStringLiteral("Contiene solfiti"));
    }
}

// A code box that cannot hold the EAN-13 at 80 % of its size prints none, and the check says so.
void TestLabelCheck::anEanWithoutRoomIsFound() {
    const TScheda card = MakeCard(Complete, QStringLiteral("2023/07"));
    BackLabel backLabel = WholeBackLabel();
    backLabel.printEan = true;
    // This is the code from the wrong-digit row with its check digit 7, so the fill has a valid
    // code to print.
    backLabel.ean = QStringLiteral("8001234567897");
    const auto label = FilledLabel(Orientation::Verticale, Complete);
    auto back = BackLabelTemplate(Orientation::Verticale);
    // The back label is built step by step here, so its EAN box can be reached and emptied
    // afterwards.
    FillBackLabel(*back, backLabel, TakeFromFront(*label, card));
    auto* ean = back->FindObject<BarcodeView>(QStringLiteral("codEAN"));
    // The code fits the template's box, so the first check has nothing to say.
    QVERIFY(!ean->isEmpty());
    QCOMPARE(TextsOf(CheckLabel(*label, card, back.get(), &backLabel)), QStringList());
    ean->clear(); // as the fill leaves a box too small for it
    // Once the box is empty while printEan is on and the code is valid, the only finding is that
    // the barcode does not fit even at 80 %.
    QCOMPARE(TextsOf(CheckLabel(*label, card, back.get(), &backLabel)),
             QStringList{QStringLiteral("Il codice a barre EAN non sta nel suo spazio della "
                                        "retro-etichetta nemmeno all'80 % della grandezza "
                                        "nominale, la più piccola ammessa: non si stampa.")});
}

// Each row gives the front's red line, the typed ingredients, the allergen statement expected on
// the back label and the page, and the findings.
void TestLabelCheck::theStatementNamesEveryAllergen_data() {
    QTest::addColumn<QString>("red"); // the front's red line
    QTest::addColumn<QString>("ingredients");
    QTest::addColumn<QString>("statement"); // on the back label and the page
    QTest::addColumn<QStringList>("findings");
    // These ingredients name sulphur dioxide and milk casein, so a whole statement names both
    // sulphites and milk.
    const QString milk = QStringLiteral("uve, conservanti: ANIDRIDE SOLFOROSA, chiarificanti: "
                                        "caseina del latte");
    QTest::newRow("the red line leaves out the milk")
        << QStringLiteral("Contiene solfiti") << milk << QStringLiteral("Contiene solfiti e latte")
        << QStringList{QStringLiteral(
               "La riga rossa \"Contiene solfiti\" non nomina latte, che è tra gli ingredienti "
               "della retro-etichetta: scrivi \"Contiene solfiti e latte\".")};
    // Only the statement part of the red line is quoted, without the provenance after its dash,
    // and both missing allergens are listed.
    QTest::newRow("the red line leaves out two")
        << QStringLiteral("Contiene solfiti - Prodotto in Italia")
        << QStringLiteral("uve, SOLFITI, LISOZIMA DA UOVO, caseina del LATTE")
        << QStringLiteral("Contiene solfiti, uovo e latte")
        << QStringList{QStringLiteral(
               "La riga rossa \"Contiene solfiti\" non nomina uovo, latte, che sono tra gli "
               "ingredienti della retro-etichetta: scrivi \"Contiene solfiti, uovo e latte\".")};
    QTest::newRow("the red line names them all")
        << QStringLiteral("Contiene solfiti e latte") << milk
        << QStringLiteral("Contiene solfiti e latte") << QStringList();
    // An empty red line brings no finding, and the statement is made from the ingredients alone.
    QTest::newRow("no statement on the front: the ingredients' on the back")
        << QString() << milk << QStringLiteral("Contiene solfiti e latte") << QStringList();
}

// The front's red line says "Contiene solfiti", the ingredients name milk: the back label and
// the electronic label's page say both, and the check finds the red line that does not.
void TestLabelCheck::theStatementNamesEveryAllergen() {
    QFETCH(QString, red);
    QFETCH(QString, ingredients);
    QFETCH(QString, statement);
    QFETCH(QStringList, findings);
    // The energy value moves to the second line, which held the allergens, so the red line is the
    // front's only allergen statement.
    const ViewTexts front =
        With(With(Complete, QStringLiteral("txtRigo02"), QStringLiteral("E = 80 kcal/100 ml")),
             QStringLiteral("txtRosso"), red);
    const TScheda card = MakeCard(front, QStringLiteral("2023/07"));
    BackLabel backLabel = WholeBackLabel();
    // The row's list replaces WholeBackLabel's, so the statement depends on the row alone.
    backLabel.ingredients = ImportIngredients(ingredients).list;
    for (Orientation orientation : {Orientation::Verticale, Orientation::Orizzontale}) {
        const auto label = FilledLabel(orientation, front);
        const auto back = FilledBackLabel(orientation, backLabel, *label, card);
        QCOMPARE(back->FindObject<ParagraphView>(QStringLiteral("txtAllergeni"))->text(),
                 statement);
        QCOMPARE(TextsOf(CheckLabel(*label, card, back.get(), &backLabel)), findings);
    }
    // From here on, the electronic label is on for the page checks.
    backLabel.eLabel = true;
    // With the electronic label the list goes to the page; the statement stays on the bottle.
    {
        const auto label = FilledLabel(Orientation::Verticale, front);
        // With the address given, the QR code prints, the ingredients box stays empty, and the
        // statement remains on the back label.
        const auto back = FilledBackLabel(Orientation::Verticale, backLabel, *label, card, Address);
        QCOMPARE(back->FindObject<ParagraphView>(QStringLiteral("txtIngredienti"))->text(),
                 QString());
        QCOMPARE(back->FindObject<ParagraphView>(QStringLiteral("txtAllergeni"))->text(),
                 statement);
    }
    // This is the page of vertical card position 1; its allergens and its HTML carry the same
    // statement, in a bold paragraph.
    const ELabelPage page = ELabelPageOf(card, backLabel, Orientation::Verticale, 1);
    QCOMPARE(page.allergens, statement);
    QVERIFY(QString::fromUtf8(ELabelPageHtml(page))
                .contains(QStringLiteral("<p><strong>%1</strong></p>").arg(statement)));
}

void TestLabelCheck::ingredientsTheDictionaryDoesNotReadAreNamed_data() {
    QTest::addColumn<QString>("typed");         // a list as an earlier version kept it
    QTest::addColumn<QStringList>("items");     // ids, or "libero:" and a free text
    QTest::addColumn<QStringList>("languages"); // of the page; none: no electronic label
    QTest::addColumn<QStringList>("findings");  // about the ingredients and the page
    // Terms alone, with nothing typed and no languages, bring no finding about the ingredients.
    QTest::newRow("terms only") << QString()
                                << QStringList{QStringLiteral("raw.grapes"),
                                               QStringLiteral("allergen.sulphites")}
                                << QStringList() << QStringList();
    // A typed list kept next to the terms means the list has not yet been checked and applied, and
    // the sentence quotes the typed text.
    QTest::newRow("typed by hand, not yet looked at")
        << QStringLiteral("uve, conservanti: SOLFITI")
        << QStringList{QStringLiteral("raw.grapes"), QStringLiteral("allergen.sulphites")}
        << QStringList()
        << QStringList{QStringLiteral(
               "Gli ingredienti di questa retro-etichetta sono ancora il testo scritto a mano "
               "\"uve, conservanti: SOLFITI\": apri la retro-etichetta, controlla l'elenco letto "
               "dal dizionario e premi Applica e chiudi.")};
    // Free texts that the dictionary knows come first, in list order, and the allergen one carries
    // a warning that it is not treated as an allergen. Free texts it does not know are grouped in
    // one sentence after them.
    QTest::newRow("free texts, one the dictionary knows as an allergen")
        << QString()
        << QStringList{QStringLiteral("raw.grapes"), QStringLiteral("libero:SO2"),
                       QStringLiteral("libero:affinato in barrique"), QStringLiteral("libero:MCR")}
        << QStringList()
        << QStringList{
               QStringLiteral("\"SO2\" negli ingredienti è testo libero, ma il dizionario lo "
                              "conosce come \"anidride solforosa\": toglilo e scegli il termine "
                              "dall'elenco. Scritto così non è trattato come allergene: non va in "
                              "grassetto né nella frase \"Contiene\"."),
               QStringLiteral("\"MCR\" negli ingredienti è testo libero, ma il dizionario lo "
                              "conosce come \"mosto di uve concentrato rettificato\": toglilo e "
                              "scegli il termine dall'elenco."),
               QStringLiteral("Negli ingredienti c'è testo libero che il dizionario non conosce: "
                              "\"affinato in barrique\". Si stampa come scritto, anche nelle "
                              "pagine in altre lingue, e non è mai trattato come allergene: se è "
                              "un ingrediente della norma, sceglilo dall'elenco.")};
    // Spanish and Polish pages bring no finding, so the dictionary's terms and the page's words
    // are expected in full for both.
    QTest::newRow("a page in languages translated in full")
        << QString() << QStringList{QStringLiteral("raw.grapes"), QStringLiteral("pres.lysozyme")}
        << QStringList{QStringLiteral("es"), QStringLiteral("pl")} << QStringList();
    // The page lacks words for Irish. The expected sentence is matched only up to its ellipsis,
    // and the slot checks the words listed after it.
    QTest::newRow("a page in a language the program knows little of")
        << QString() << QStringList{QStringLiteral("raw.grapes"), QStringLiteral("libero:affinato")}
        << QStringList{QStringLiteral("ga")}
        << QStringList{
               QStringLiteral("Negli ingredienti c'è testo libero che il dizionario non conosce: "
                              "\"affinato\". Si stampa come scritto, anche nelle pagine in "
                              "altre lingue, e non è mai trattato come allergene: se è un "
                              "ingrediente della norma, sceglilo dall'elenco."),
               QStringLiteral("Nella pagina dell'etichetta elettronica restano in italiano, "
                              "perché il programma non ne ha la traduzione: Gaeilge: …")};
}

// A list the dictionary does not read whole is named: as typed by hand in an earlier version,
// free texts it knows by another name, free texts it does not know, and what a page in another
// language would leave in Italian.
void TestLabelCheck::ingredientsTheDictionaryDoesNotReadAreNamed() {
    QFETCH(QString, typed);
    QFETCH(QStringList, items);
    QFETCH(QStringList, languages);
    QFETCH(QStringList, findings);
    const QTemporaryDir folder;
    const TScheda card = MakeCard(Complete, QStringLiteral("2023/07"));
    BackLabel backLabel = WholeBackLabel();
    // ingredientsTyped holds the typed text next to the list; it is empty in every row but one.
    backLabel.ingredientsTyped = typed;
    // WholeBackLabel's own terms are dropped, so the row's items make up the whole list.
    backLabel.ingredients.clear();
    // "libero:" is seven characters, so mid(7) leaves the free text, for example "SO2".
    for (const QString& item : items)
        backLabel.ingredients.append(item.startsWith(u"libero:") ? Ingredient::Free(item.mid(7))
                                                                 : Ingredient::Term(item));
    // A page is asked for only when the row gives languages; otherwise the findings come from the
    // back label alone.
    backLabel.eLabel = !languages.isEmpty();
    // The place lists the page's languages after the base, at vertical position 1.
    CardPlace place{QDir(folder.path()), Orientation::Verticale, 1, Base, languages};
    const auto label = FilledLabel(Orientation::Verticale, Complete);
    // The QR address comes from ELabelAddress with the same base, orientation and position and the
    // card's lot, so it names this card's page.
    const auto back =
        FilledBackLabel(Orientation::Verticale, backLabel, *label, card,
                        ELabelAddress(Base, Orientation::Verticale, 1, LoadText(card.Lotto)));
    QStringList about;
    // Only findings about the ingredients box, and the page sentence about untranslated words, are
    // kept; CheckLabel's other findings are not compared here.
    for (const Finding& finding : CheckLabel(*label, card, back.get(), &backLabel, &place)) {
        if (finding.view == u"txtIngredienti" ||
            (finding.view == u"codQR" && finding.text.startsWith(u"Nella pagina")))
            about << finding.text;
    }
    // A finding ending in "…" is one that begins so.
    QCOMPARE(about.size(), findings.size());
    for (qsizetype i = 0; i < about.size(); ++i) {
        // chopped(1) drops the ellipsis, leaving the beginning that the real sentence has to start
        // with.
        if (findings[i].endsWith(u'…'))
            QVERIFY2(about[i].startsWith(findings[i].chopped(1)), qPrintable(about[i]));
        else
            QCOMPARE(about[i], findings[i]);
    }
    // The language a page is short of: its fixed words and the dictionary's terms, each once;
    // the free text is named with the ingredients only.
    if (languages == QStringList{QStringLiteral("ga")}) {
        // section(…, 1) keeps what follows "Gaeilge: ", the list of words left in Italian.
        const QString words = about.last().section(QStringLiteral("Gaeilge: "), 1);
        for (const char* word : {"Ingredienti", "Contiene", "Dichiarazione nutrizionale",
                                 "Valore energetico", "Imbottigliatore", "uve", "solfiti"})
            QVERIFY2(words.contains(QLatin1String(word)), qPrintable(words));
        // The free text, already named with the ingredients, is not listed again for the language.
        QVERIFY(!words.contains(QStringLiteral("affinato")));
        // A word is listed once, even though the page has more than one place for it.
        QCOMPARE(words.count(QStringLiteral("Valore energetico")), 1);
    }
}

// The page of the card is compared with the card: none yet, one made from the card as it is,
// one made before the card changed.
void TestLabelCheck::eLabelPageMissingStaleOrCurrent() {
    const QTemporaryDir folder;
    const QDir dir(folder.path());
    const TScheda card = MakeCard(Complete, QStringLiteral("2023/07"));
    BackLabel backLabel = WholeBackLabel();
    backLabel.eLabel = true;
    // The place is horizontal, at position 7, so the expected page name reads o-0007 followed by
    // the lot 2023/07 with its slash turned into a dash.
    const CardPlace place{dir, Orientation::Orizzontale, 7, Base};
    const auto label = FilledLabel(Orientation::Orizzontale, Complete);
    // Captures label, card and place by reference, and rebuilds the back label on each call from
    // the given BackLabel, with a QR address that names the same page every time.
    const auto findings = [&](const BackLabel& current) {
        const auto back = FilledBackLabel(
            Orientation::Orizzontale, current, *label, card,
            ELabelAddress(Base, Orientation::Orizzontale, place.position, LoadText(card.Lotto)));
        return TextsOf(CheckLabel(*label, card, back.get(), &current, &place));
    };
    // No page has been written into the temporary folder yet, so the page is reported as not
    // generated.
    QCOMPARE(findings(backLabel),
             QStringList{
                 QStringLiteral("La pagina dell'etichetta elettronica E-label/o-0007-2023-07.html "
                                "non è ancora stata generata: salva la scheda, premi "
                                "Genera pagine nella retro-etichetta e copia la cartella "
                                "E-label nel sito.")});
    // Writing the page made from the card as it is, into the folder the place points at, makes the
    // next check find it current.
    QVERIFY(
        WriteELabelPages(dir, {ELabelPageOf(card, backLabel, Orientation::Orizzontale, 7)}).ok());
    QCOMPARE(findings(backLabel), QStringList());
    // Another figure, a changed ingredient: the page no longer says what the label's card says.
    for (const auto& change : std::initializer_list<std::function<void(BackLabel&)>>{
             [](BackLabel& b) { b[Analyte::Alcohol] = 13.5; },
             [](BackLabel& b) {
                 b.ingredients.append(Ingredient::Term(QStringLiteral("acid.tartaric")));
             },
             [](BackLabel& b) {
                 b[Nutrient::Salt] = {0.01, false};
             }}) {
        // Each change starts from a copy of the label the page was written from.
        BackLabel changed = backLabel;
        change(changed);
        // A changed strength, an added ingredient or a salt figure each make the page out of date,
        // and the same sentence names it each time.
        QCOMPARE(findings(changed), QStringList{QStringLiteral(
                                        "La pagina dell'etichetta elettronica "
                                        "E-label/o-0007-2023-07.html non è aggiornata: salva la "
                                        "scheda, premi Genera pagine nella retro-etichetta "
                                        "e copia di nuovo la cartella E-label nel sito.")});
    }
    // What the page does not show (the packaging, the winery's words) makes it no older.
    BackLabel packaged = backLabel;
    // A bottle component and free text are kept by the back label but are expected not to change
    // the page, so the page stays current.
    packaged[Component::Bottle] = QStringLiteral("GL 71");
    packaged.freeText = QStringLiteral("Servire a 18 °C");
    QCOMPARE(findings(packaged), QStringList());
}

// Fonts need the GUI application, not a window.
int main(int argc, char** argv) {
    // QGuiApplication gives the height tests access to the system's fonts. qExec runs every slot
    // of the test object with the command-line arguments.
    QGuiApplication app(argc, argv);
    TestLabelCheck test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_labelcheck.moc"
