#include "CheckRules.h"
#include "design/LabelTemplate.h"
#include "report/Report.h"
#include "report/TextView.h"

#include <algorithm>
#include <cmath>
#include <functional>

// How high the printed particulars stand, and whether a text fits its box.

namespace Check {
namespace {

// The figures of the nominal volume at least 6 mm high above 100 cl, 4 mm above 20 cl up to
// 100 cl, 3 mm above 5 cl up to 20 cl, 2 mm up to 5 cl: Directive 76/211/EEC Annex I point 3.1
// (the rule for the net quantity of prepackages).
double MinFigureHeightMm(double centilitres) {
    if (centilitres > 100)
        return 6;
    if (centilitres > 20)
        return 4;
    if (centilitres > 5)
        return 3;
    return 2;
}
// The estimated sign next to the volume at least 3 mm high: Directive 76/211/EEC Annex I
// point 3.3. A card cannot store the sign (windows-1252 has no ℮), so the help and the advice
// write it as a lone "e".
constexpr double MinEstimatedSignMm = 3;
constexpr QChar EstimatedSign(0x212E); // ℮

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

// How wide a text may print in a view before the view's edges cut it, in report units: a
// centred text spreads over the inner gap on both sides, an aligned one only on the far side.
qreal Room(const TextView& view) {
    const qreal width = view.geometry().width();
    return view.horizontalAlignment() & Qt::AlignHCenter ? width : width - TextView::InsetX;
}

// A measured height that falls short of `required`, in mm with one decimal: rounded down where
// rounding would reach the figure required, so the sentence never says 4,0 mm is too little.
QString ShortHeight(double mm, double required) {
    double shown = std::round(mm * 10) / 10;
    if (shown >= required)
        shown = std::floor(mm * 10) / 10;
    return Italian().toString(shown, 'f', 1);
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

} // namespace

std::optional<Finding> SmallCharacters(const Report& label, const TextView& view,
                                       const QString& noun) {
    const double xHeight = Mm(view.xHeight());
    if (xHeight >= MinXHeightMm)
        return std::nullopt;
    const QString name = view.name();
    const QString text = view.text();
    return Finding{
        name, Translated("%1 \"%2\" ha caratteri troppo piccoli: la x è alta %3 mm, ne "
                         "servono almeno %4 mm.")
                      .arg(noun, text, ShortHeight(xHeight, MinXHeightMm), Figure(MinXHeightMm)) +
                  Suggestion(label, LinesFirst, name, text, MinXHeightMm,
                             [](const TextView& v) { return Mm(v.xHeight()); })};
}

void CheckFigures(const Report& label, const TextView& view, const ParticularMatch& match,
                  std::vector<Finding>& findings) {
    if (match.particular != Particular::NominalVolume)
        return;
    const QString name = view.name();
    const QString text = view.text();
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
                .arg(words, ShortHeight(height, required), Figure(centilitres), Figure(required));
        // A magnum's 6 mm is more than any text of the label prints: the volume goes on a
        // label of its own.
        if (Tallest(label, figures) < required)
            advice += Translated(", e nessuno spazio di questa etichetta stampa cifre così "
                                 "alte. Scrivilo su una retroetichetta o su un collarino.");
        else
            advice += u'.' + Suggestion(label, TallestFirst, name, words, required, figures);
        findings.push_back({name, advice});
    }
    const QString sign = EstimatedSignBeside(text, match);
    if (sign.isEmpty())
        return;
    const auto signHeight = [&sign](const TextView& v) {
        return Mm(v.inkBounds(sign).height());
    };
    if (const double height = signHeight(view); height < MinEstimatedSignMm) {
        // The card cannot store "℮": the advice writes the "e" the help speaks of.
        const QString withSign = words + QStringLiteral(" e");
        QString advice =
            Translated("Il segno \"%1\" accanto al volume nominale è alto %2 "
                       "mm: servono almeno %3 mm.")
                .arg(sign, ShortHeight(height, MinEstimatedSignMm), Figure(MinEstimatedSignMm));
        if (const Place* place =
                PlaceFor(label, TallestFirst, name, withSign, MinEstimatedSignMm, signHeight))
            advice += u' ' + Translated("Scrivi \"%1\" %2.").arg(withSign, Translated(place->in));
        findings.push_back({name, advice});
    }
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
                       .arg(noun, text, Italian().toString(shown, 'f', 1), Translated(side)),
                   true};
}

QString VolumeSuggestion(const Report& label, const QString& example) {
    return Suggestion(
        label, TallestFirst, {}, example, MinFigureHeightMm(VolumeInCentilitres(example)),
        [&example](const TextView& v) { return Mm(v.inkBounds(Digits(example)).height()); });
}

QString Noun(const QString& view) {
    const Place* place = PlaceOf(view);
    return place ? Translated(place->noun) : view;
}

} // namespace Check
