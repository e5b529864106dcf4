#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

bool IsAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool IsAscii(QByteArrayView bytes) {
    // No early exit: the loop vectorises, and texts are short.
    unsigned char any = 0;
    for (char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

} // namespace

QByteArray ToAnsi(QStringView text) {
    if (IsAscii(text))
        return text.toLatin1();

    QStringEncoder encoder(AnsiCodePage, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;

    // The converter marks a missing character with a control byte, not "?": encode one code
    // point at a time so each missing one can be told apart from a real control character.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        QStringEncoder single(AnsiCodePage, QStringConverter::Flag::Stateless);
        const QByteArray piece = single.encode(text.mid(i, width));
        bytes += (single.hasError() || piece.size() != 1) ? QByteArray("?") : piece;
        i += width;
    }
    return bytes;
}

QString FromAnsi(QByteArrayView bytes) {
    // Most label texts are plain ASCII, which every code page of the family decodes alike.
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder decoder(AnsiCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}
