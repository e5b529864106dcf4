#include "CheckRules.h"
#include "design/LabelTemplate.h"
#include "report/Report.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"

#include <QCoreApplication>

// The check reads the front's texts, then the back label's, and asks each family of rules
// (CheckRules.h) what the label lacks or prints wrong.

namespace Check {

QString Translated(const char* text) {
    return QCoreApplication::translate("LabelCheck", text);
}

const QLocale& Italian() {
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

QString Figure(double value) {
    return Italian().toString(value, 'f', QLocale::FloatingPointShortest);
}

double Number(QString text) {
    return QLocale::c().toDouble(text.replace(u',', u'.'));
}

QString Digits(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits;
}

QString Beginning(const QString& text) {
    constexpr qsizetype Longest = 60;
    if (text.size() <= Longest)
        return text;
    QString start = text.left(Longest);
    if (const qsizetype space = start.lastIndexOf(u' '); space > 0)
        start.truncate(space);
    return start + QStringLiteral(" …");
}

double Mm(qreal units) {
    return ReportUnits::ToMm(units);
}

} // namespace Check

std::vector<Finding> CheckLabel(const Report& label, const TScheda& card, const Report* back,
                                const BackLabel* backLabel, const CardPlace* place) {
    using namespace Check;
    const QString lot = LoadText(card.Lotto);
    Reading reading{label, card, {}, 0, {}};
    std::vector<Finding> onTexts;

    const IngredientList ingredients = backLabel ? backLabel->ingredients : IngredientList();

    // A particular found in a printed text, what its wording says of the vintage, and whether
    // it is written as the rules ask.
    const auto note = [&](const QString& name, const QString& noun, const RunningText& running,
                          const QList<ParticularMatch>& matches, const ParticularMatch& match) {
        reading.found.append(match.particular);
        if (match.particular == Particular::Vintage)
            reading.vintage =
                std::max(reading.vintage, running.text.mid(match.start, match.length).toInt());
        if (const auto wrong = WrongForm(name, running.text, match))
            onTexts.push_back(*wrong);
        if (match.particular == Particular::Allergen) {
            if (const auto leftOut = AllergensLeftOut(
                    name, noun, StatementAt(running, matches, match, true), ingredients))
                onTexts.push_back(*leftOut);
        }
    };

    // Text views read as running text: their particulars, their heights, and whether each
    // prints wider than its box. A particular is noted once, for the view it begins in.
    const auto examine = [&](const RunningText& running,
                             const std::function<QString(const QString& view)>& nounOf) {
        reading.texts.append(running.text);
        const QList<ParticularMatch> matches = FindParticulars(running.text, lot);
        for (qsizetype line = 0; line < running.lines.size(); ++line) {
            const TextView& view = *running.lines[line].view;
            const QString noun = nounOf(view.name());
            const QList<RunningText::Piece> pieces = running.PiecesIn(line, matches);
            if (!pieces.isEmpty()) {
                if (const auto small = SmallCharacters(label, view, noun))
                    onTexts.push_back(*small);
            }
            // Whatever it holds: a name or a designation cut in print is as bad as a particular.
            if (const auto cut = CutText(view, noun))
                onTexts.push_back(*cut);
            for (const RunningText::Piece& piece : pieces) {
                if (piece.startsHere) {
                    const auto whole = std::find_if(
                        matches.begin(), matches.end(), [&](const ParticularMatch& match) {
                            return match.particular == piece.inLine.particular &&
                                   match.start == running.lines[line].start + piece.inLine.start;
                        });
                    note(view.name(), noun, running, matches, *whole);
                }
                CheckFigures(label, view, piece.inLine, onTexts);
            }
        }
    };

    examine(FrontText(label), Noun);
    CheckPlacement(label, onTexts);
    if (back)
        CheckBackLabel(
            *back, backLabel, card, place,
            [&](const TextView& view, const QString& noun) {
                examine(OneText(view.text(), &view), [&noun](const QString&) { return noun; });
            },
            [&](const QString& name, const QString& noun, const QString& text) {
                reading.texts.append(text);
                const RunningText running = OneText(text);
                const QList<ParticularMatch> matches = FindParticulars(text, lot);
                for (const ParticularMatch& match : matches)
                    note(name, noun, running, matches, match);
            },
            onTexts);

    // What the label lacks first, then what its texts print wrong.
    std::vector<Finding> findings;
    for (const ParticularRule& rule : ParticularRules()) {
        if (rule.Lacking(reading))
            findings.push_back({QString(), rule.missing(reading)});
    }
    CheckOrganic(reading.texts, findings);
    findings.insert(findings.end(), onTexts.begin(), onTexts.end());
    return findings;
}

FromFront TakeFromFront(const Report& label, const TScheda& card) {
    const Check::RunningText running = Check::FrontText(label);
    const QList<ParticularMatch> matches = FindParticulars(running.text, LoadText(card.Lotto));
    FromFront front;
    for (const ParticularMatch& match : matches) {
        const QString words = running.text.mid(match.start, match.length);
        switch (match.particular) {
        case Particular::Bottler:
        case Particular::Producer:
            // The wording with the name and the place after it, as the statement runs on.
            if (front.bottler.isEmpty())
                front.bottler = Check::StatementAt(running, matches, match, false);
            break;
        case Particular::Lot:
            if (front.lot.isEmpty())
                front.lot = Check::LotToWrite(words);
            break;
        case Particular::NominalVolume:
            if (front.volume.isEmpty())
                front.volume = words;
            break;
        case Particular::Allergen:
            if (front.allergens.isEmpty())
                front.allergens = Check::StatementAt(running, matches, match, true);
            break;
        default:
            break;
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

QString CardVintage(const TScheda& card) {
    const QString lot = LoadText(card.Lotto);
    int vintage = 0;
    for (const QString& text :
         {LoadText(card.Cima), LoadText(card.Nome), LoadText(card.Sottotitolo),
          LoadText(card.Rigo01), LoadText(card.Rigo02), LoadText(card.Rigo03),
          LoadText(card.Rigo04), LoadText(card.Rosso), LoadText(card.Calce)}) {
        for (const ParticularMatch& match : FindParticulars(text, lot)) {
            if (match.particular == Particular::Vintage)
                vintage = std::max(vintage, text.mid(match.start, match.length).toInt());
        }
    }
    return vintage > 0 ? QString::number(vintage) : QString();
}
