#include "IniText.h"

#include <QStringDecoder>

std::optional<QString> IniTextOf(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

void WriteIniLine(QByteArray& out, const char* key, const QString& value) {
    out += key;
    out += '=';
    out += value.toUtf8();
    out += '\n';
}

void WriteOtherLines(QByteArray& out, const QList<OtherLine>& other, const QString& section) {
    for (const OtherLine& line : other) {
        if (line.section != section)
            continue;
        out += line.key.isEmpty() ? QByteArray(" ") : line.key.toUtf8();
        out += '=' + line.value.toUtf8() + '\n';
    }
}
