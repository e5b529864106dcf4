#include "CardLine.h"

#include "archive/AnsiText.h"

namespace {

// The field's bytes padded with spaces or cut to `width`. Widths count characters, and every
// character of the code page is one byte and one UTF-16 unit, so bytes count the same.
void AppendFitted(QByteArray& line, QByteArrayView field, qsizetype width) {
    const qsizetype kept = std::min(field.size(), width);
    line.append(field.first(kept));
    line.append(width - kept, ' ');
}

} // namespace

void AppendCardLine(QByteArray& line, const TScheda& card) {
    AppendFitted(line, TrimmedBytes(card.Prodotto), 30);
    line.append("  ");
    AppendFitted(line, TrimmedBytes(card.Imbottigliatore), 28);
    line.append("  Lotto: ");
    AppendFitted(line, TrimmedBytes(card.Lotto), 20);
    static const QByteArray price = ToAnsi(u"  Prezzo: \u20ac ");
    line.append(price);
    AppendFitted(line, TrimmedBytes(card.Prezzo), 15);
    line.append("  Note: ");
    line.append(TrimmedBytes(card.Note));
}

QString CardLine(const TScheda& card) {
    QByteArray line;
    AppendCardLine(line, card);
    return FromAnsi(line);
}

QString LowerAscii(const QString& text) {
    QString lowered = text;
    for (QChar& c : lowered) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lowered;
}
