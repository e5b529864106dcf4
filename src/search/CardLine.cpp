#include "CardLine.h"

#include "archive/Archive.h"

#include <algorithm>

namespace {

bool Holds(const QString& line, const QString& key) {
    return !key.isEmpty() && LowerAscii(line).contains(key);
}

char16_t LowerAsciiUnit(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

QString Fit(const QString& text, int width) {
    return (text + QString(width, u' ')).left(width);
}

QString CardLine(const TScheda& card) {
    return Fit(LoadText(card.Prodotto), 30) + QStringLiteral("  ") +
           Fit(LoadText(card.Imbottigliatore), 28) + QStringLiteral("  Lotto: ") +
           Fit(LoadText(card.Lotto), 20) + QStringLiteral("  Prezzo: \u20ac ") +
           Fit(LoadText(card.Prezzo), 15) + QStringLiteral("  Note: ") + LoadText(card.Note);
}

QString LowerAscii(const QString& text) {
    QString lowered = text;
    for (QChar& c : lowered)
        c = QChar(LowerAsciiUnit(c.unicode()));
    return lowered;
}

bool CardLineLess(const QString& a, const QString& b) {
    return std::lexicographical_compare(
        a.cbegin(), a.cend(), b.cbegin(), b.cend(),
        [](QChar x, QChar y) { return LowerAsciiUnit(x.unicode()) < LowerAsciiUnit(y.unicode()); });
}

std::optional<int> FindNext(const QStringList& lines, int selected, const QString& key,
                            const QString& lastKey) {
    if (lines.isEmpty())
        return std::nullopt;
    const int count = static_cast<int>(lines.size());
    const bool newKey = key != lastKey;
    const int start = newKey ? 0 : std::clamp(selected, 0, count - 1);
    if (newKey && Holds(lines.first(), key))
        return 0;
    int i = start;
    do {
        i = (i + 1) % count;
        if (Holds(lines[i], key))
            return i;
    } while (i != start);
    return std::nullopt;
}

void CardsWithLine(Archive& archive, const QString& line,
                   const std::function<void(int position, const TScheda& card)>& found) {
    const QString wanted = TrimText(line);
    archive.ReadAllCards([&](int position, const TScheda& card) {
        if (TrimText(CardLine(card)) == wanted)
            found(position, card);
    });
}
