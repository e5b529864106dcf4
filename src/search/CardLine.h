#pragma once

#include "archive/Scheda.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Archive;

/// `text` fitted to `width` characters (UTF-16 units): padded with spaces or cut.
QString Fit(const QString& text, int width);

/// The fixed-width line that stands for a card in the search list and the printed summary:
/// product (30), two spaces, bottler (28), "  Lotto: ", lot (20), "  Prezzo: € ", price (15),
/// "  Note: " and the whole note. Every field is read trimmed.
QString CardLine(const TScheda& card);

/// The letters A-Z made a-z; nothing else changes case.
QString LowerAscii(const QString& text);

/// The order of the search list: character by character after A-Z are made a-z, by UTF-16 code
/// unit; a text comes before its own continuations.
bool CardLineLess(const QString& a, const QString& b);

/// One press of the search button over `lines` (in list order). `selected` is the selected
/// line (the first when none was); `key` and `lastKey` are already through LowerAscii. A new key
/// looks from the first line on; the same key again from the line after the selected one,
/// round to the selected one itself. Gives the line to select, or nothing when no line holds
/// the key (an empty key is in no line).
std::optional<int> FindNext(const QStringList& lines, int selected, const QString& key,
                            const QString& lastKey);

/// Reads `archive` to its end and hands over, in file order, every card whose line equals
/// `line` once both are trimmed (cards whose listed fields agree give the same line; the last
/// one handed over is the one a user gets). Throws FileError.
void CardsWithLine(Archive& archive, const QString& line,
                   const std::function<void(int position, const TScheda& card)>& found);
