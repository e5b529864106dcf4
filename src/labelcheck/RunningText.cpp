#include "CheckRules.h"
#include "design/LabelTemplate.h"
#include "report/Report.h"
#include "report/TextView.h"

#include <algorithm>

// A label's lines read as running text: the check finds a wording split over two lines, and
// the back label and the electronic label's page repeat a statement whole.

namespace Check {
namespace {

// A line that ends in the middle of a statement: after a comma, a dash, an opening bracket or a
// word that leads on to the rest.
const QRegularExpression EndsLeadingOn(
    QStringLiteral(R"((?:[,:;(/&–-]|\b(?:da|dal|dalla|dall['’]|di|del|della|e|ed|in|nella|nel)"
                   R"(|per|per\s+conto\s+di|presso|a))\s*$)"),
    PatternOptions);
// A line that goes on with the one before it: a comma or a closing bracket first.
const QRegularExpression BeginsGoingOn(QStringLiteral(R"(^\s*[,;.)])"));
// ... or a word in small letters ("da Azienda Agricola Rossi").
const QRegularExpression BeginsSmall(QStringLiteral(R"(^\s*\p{Ll})"),
                                     QRegularExpression::UseUnicodePropertiesOption);
// What follows a statement on its line: "Contiene solfiti - 750 ml".
const QRegularExpression Separator(QStringLiteral(R"(\s+[-–|·•]\s+)"));

// The particulars that begin a statement of their own, so a line that begins with one does not
// go on with the line before it. A name may begin with a category's word ("Vini Rossi").
bool BeginsStatement(Particular particular) {
    return particular != Particular::Category && particular != Particular::SparklingWine &&
           particular != Particular::SugarContent;
}

} // namespace

QList<RunningText::Piece> RunningText::PiecesIn(qsizetype line,
                                                const QList<ParticularMatch>& matches) const {
    const Line& at = lines[line];
    QList<Piece> pieces;
    for (const ParticularMatch& match : matches) {
        const qsizetype start = std::max(match.start, at.start);
        const qsizetype end = std::min(match.start + match.length, at.start + at.length);
        if (end > start)
            pieces.append(
                {{match.particular, start - at.start, end - start}, match.start >= at.start});
    }
    return pieces;
}

qsizetype RunningText::LineAt(qsizetype at) const {
    qsizetype line = 0;
    while (line + 1 < lines.size() && lines[line + 1].start <= at)
        ++line;
    return line;
}

RunningText FrontText(const Report& label) {
    RunningText running;
    for (const LabelText& pair : LabelTexts) {
        const auto* view = label.FindObject<TextView>(QLatin1String(pair.View));
        if (!view || view->text().trimmed().isEmpty())
            continue;
        if (!running.text.isEmpty())
            running.text += u'\n';
        running.lines.append({view, running.text.size(), view->text().size()});
        running.text += view->text();
    }
    return running;
}

RunningText OneText(const QString& text, const TextView* view) {
    return {text, {{view, 0, text.size()}}};
}

QString StatementAt(const RunningText& running, const QList<ParticularMatch>& matches,
                    const ParticularMatch& match, bool toSeparator) {
    const auto lineText = [&running](qsizetype line) {
        const RunningText::Line& at = running.lines[line];
        return running.text.mid(at.start, at.length);
    };
    const qsizetype wordingEnd = match.start + match.length;
    qsizetype line = running.LineAt(match.start);
    QString statement;
    qsizetype from = match.start - running.lines[line].start;
    for (;;) {
        const RunningText::Line& at = running.lines[line];
        QString piece = lineText(line).mid(from);
        // The wording's own end, where the rest of its line may begin with a separator.
        const qsizetype after = std::max<qsizetype>(wordingEnd - at.start - from, 0);
        if (toSeparator) {
            if (const qsizetype stop = piece.indexOf(Separator, after); stop >= 0) {
                piece.truncate(stop);
                return (statement + piece).trimmed();
            }
        }
        statement += piece;
        if (line + 1 >= running.lines.size())
            break;
        const QString next = lineText(line + 1);
        const qsizetype nextStart = running.lines[line + 1].start;
        const qsizetype lineEnd = at.start + at.length;
        const bool within = wordingEnd > lineEnd;
        const bool wordingAlone =
            wordingEnd >= at.start && wordingEnd <= lineEnd &&
            running.text.mid(wordingEnd, lineEnd - wordingEnd).trimmed().isEmpty();
        const bool nextOwn =
            std::any_of(matches.begin(), matches.end(), [&](const ParticularMatch& other) {
                return BeginsStatement(other.particular) && other.start >= nextStart &&
                       running.text.mid(nextStart, other.start - nextStart).trimmed().isEmpty();
            });
        // A statement that stops at a separator is a short one ("Contiene solfiti"): it goes on
        // only where its line plainly breaks it.
        const bool goesOn =
            within || BeginsGoingOn.match(next).hasMatch() ||
            (!nextOwn && (EndsLeadingOn.match(piece).hasMatch() ||
                          (!toSeparator && (wordingAlone || BeginsSmall.match(next).hasMatch()))));
        if (!goesOn)
            break;
        statement = statement.trimmed();
        if (!BeginsGoingOn.match(next).hasMatch())
            statement += u' ';
        ++line;
        from = 0;
        while (from < next.size() && next[from].isSpace())
            ++from;
    }
    return statement.trimmed();
}

} // namespace Check
