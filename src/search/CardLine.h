#pragma once

#include "archive/Scheda.h"

#include <QByteArray>
#include <QString>

/// Appends the fixed-width line that stands for a card in the search list and the printed
/// summary, in the archive's code page (one byte for each character): product (30), two
/// spaces, bottler (28), "  Lotto: ", lot (20), "  Prezzo: € ", price (15), "  Note: " and the
/// whole note. Every field is read trimmed; a field is padded with spaces or cut to its width.
void AppendCardLine(QByteArray& line, const TScheda& card);

/// The same line as text.
QString CardLine(const TScheda& card);

/// The letters A-Z made a-z; nothing else changes case.
QString LowerAscii(const QString& text);
