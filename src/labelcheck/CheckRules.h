#pragma once

// What the files of the label check share. Each family of rules keeps its own file, with what
// each rule looks for, where the rules ask for it and what the check says: the particulars
// (CheckParticulars.cpp, one table), the heights and widths of the printed texts
// (CheckHeights.cpp), the back label with its codes (CheckBackLabel.cpp) and organic wine
// (CheckOrganic.cpp). LabelCheck.cpp reads the labels (RunningText.cpp) and asks each family.

#include "LabelCheck.h"

#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Report;
class TextView;

namespace Check {

// --- The words and figures of the findings

/// `text` in the check's translation context.
QString Translated(const char* text);
const QLocale& Italian();
/// A figure as the sentences write it: "1,2", "75".
QString Figure(double value);
/// A number as labels write it, "13,5" or "13.5", read without the process locale.
double Number(QString text);
/// The digits of a text, in their order.
QString Digits(const QString& text);
/// The beginning of a long text, for a sentence that quotes it: whole words, then "…".
QString Beginning(const QString& text);
/// Report units in mm.
double Mm(qreal units);

/// The options every pattern of the check is made with: letter case does not count.
inline constexpr QRegularExpression::PatternOptions PatternOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// --- The particulars

/// What the check has read of a label once every text of it is read.
struct Reading {
    const Report& label;
    const TScheda& card;
    QList<Particular> found;
    int vintage = 0;   ///< the latest vintage the label writes; 0 for none
    QStringList texts; ///< every text read, as read
    bool has(Particular particular) const { return found.contains(particular); }
};

/// One rule of the particulars: what it looks for in a text, where the rules ask for it, and,
/// for a particular a label must carry, when it must and what the check says when it lacks it.
struct ParticularRule {
    Particular particular;
    const char* source;
    /// What it looks for: every match of the pattern is the particular. Null where `find` is.
    const QRegularExpression* pattern;
    /// What it looks for where a pattern alone does not say it: adds what it finds in `text`
    /// to `found`, which holds what the rules before it found. `lot` is the card's lot.
    void (*find)(const QString& text, const QString& lot, QList<ParticularMatch>& found);
    /// Whether the label lacks it; null: when the label does not carry it.
    bool (*lacking)(const Reading& reading);
    /// The finding when it lacks it; null for a particular asked of no label on its own.
    QString (*missing)(const Reading& reading);

    /// Adds the particulars it finds in `text` to `found`.
    void Find(const QString& text, const QString& lot, QList<ParticularMatch>& found) const;
    /// Whether a label so read lacks it.
    bool Lacking(const Reading& reading) const;
};

/// The rules in the order their findings are given.
const std::vector<ParticularRule>& ParticularRules();

/// A particular written in a form the rules do not allow (a strength in tenths), or none.
std::optional<Finding> WrongForm(const QString& view, const QString& text,
                                 const ParticularMatch& match);

/// An allergen statement that leaves out an allergen the back label's `ingredients` name;
/// `noun` names the text it stands in.
std::optional<Finding> AllergensLeftOut(const QString& view, const QString& noun,
                                        const QString& statement,
                                        const IngredientList& ingredients);

/// How the card's lot goes on the label: as it is when the card already marks it ("L24-07",
/// "Lotto 7"), after an "L" otherwise.
QString LotToWrite(const QString& lot);

// --- Organic wine

/// What a label that calls the wine organic lacks of what the rules then ask, given all the
/// texts of its labels.
void CheckOrganic(const QStringList& texts, std::vector<Finding>& findings);

// --- Texts read as running text

/// Texts read as one running text, as a reader reads the label: a wording may begin on one line
/// and go on in the next ("Elaborato da Cantina Colle Alto" / ", Montalcino (SI)").
struct RunningText {
    struct Line {
        const TextView* view; ///< null for a text of no view
        qsizetype start;      ///< where its text begins in `text`
        qsizetype length;
    };
    /// A piece of a particular that stands in one line, where it stands there.
    struct Piece {
        ParticularMatch inLine; ///< start and length within the line's text
        bool startsHere;        ///< whether the particular begins in this line
    };

    QString text; ///< the texts that print, one a line, joined by "\n"
    QList<Line> lines;

    /// The pieces of `matches` (of `text`) that stand in line `line`, in their order.
    QList<Piece> PiecesIn(qsizetype line, const QList<ParticularMatch>& matches) const;
    /// The line in which `at` stands.
    qsizetype LineAt(qsizetype at) const;
};

/// The front's nine texts (LabelTexts) that print, in their order.
RunningText FrontText(const Report& label);
/// One text, alone.
RunningText OneText(const QString& text, const TextView* view = nullptr);

/// The statement that begins with the particular `match` of `running`: up to the end of its
/// line, or with `toSeparator` up to whatever the line writes next ("Contiene solfiti" of
/// "Contiene solfiti - 750 ml"). It goes on in the next line where the line ends in the middle
/// of it: within the wording, right after it, or after a comma, a dash or a word that leads on
/// ("da", "e", "di"); or where the next line begins with a comma, or with a small letter and
/// no particular of its own ("da Azienda Agricola Rossi"). `matches` are those of `running`.
/// The lines are joined with a space, or with nothing before a comma.
QString StatementAt(const RunningText& running, const QList<ParticularMatch>& matches,
                    const ParticularMatch& match, bool toSeparator);

// --- Heights and widths

/// Every mandatory particular in characters whose x-height is at least 1.2 mm, whatever the size
/// of the container: DR art. 40, x-height as in FIC Annex IV.
inline constexpr double MinXHeightMm = 1.2;

/// Whether `view`, which holds a particular, prints its characters too small.
std::optional<Finding> SmallCharacters(const Report& label, const TextView& view,
                                       const QString& noun);
/// Whether the figures of a nominal volume `match` of `view`, or the estimated sign beside
/// them, print too small.
void CheckFigures(const Report& label, const TextView& view, const ParticularMatch& match,
                  std::vector<Finding>& findings);
/// Whether `view` prints its text wider than its box, and the box's edges cut it.
std::optional<Finding> CutText(const TextView& view, const QString& noun);
/// " Scrivilo nella riga grande in basso a sinistra.": where the volume `example` would print
/// tall enough, or nothing.
QString VolumeSuggestion(const Report& label, const QString& example);
/// The name of a text view of the front as the findings use it ("La riga rossa"), or the
/// view's own name.
QString Noun(const QString& view);

// --- Where the texts stand

/// Each text of the front that prints outside the label or within 2 mm of its edge, or with
/// less than 3:1 contrast (WCAG) against what lies under it: the paper, a band, the design's
/// artwork.
void CheckPlacement(const Report& label, std::vector<Finding>& findings);

// --- The back label and its codes

/// What the back label's boxes and codes lack: each box that does not print whole, a
/// nutrition declaration with items missing, an EAN-13 asked for that does not print, the QR
/// code of the electronic label and what its page must hold. `examine` reads a text view of
/// the back label as those of the front are read; `note` takes the particulars of a paragraph
/// or a table.
void CheckBackLabel(
    const Report& back, const BackLabel* backLabel, const TScheda& card, const CardPlace* place,
    const std::function<void(const TextView& view, const QString& noun)>& examine,
    const std::function<void(const QString& view, const QString& noun, const QString& text)>& note,
    std::vector<Finding>& findings);

} // namespace Check
