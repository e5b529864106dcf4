#include "Scheda.h"

#include "AnsiText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int MaxFieldLength = 255; // what one length byte can count

bool IsTrimmed(char16_t c) {
    return c <= 0x20;
}

} // namespace

QString TrimText(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmed(text[begin].unicode()))
        ++begin;
    while (end > begin && IsTrimmed(text[end - 1].unicode()))
        --end;
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

QByteArray StoreText(const QString& text, int capacity) {
    QByteArray bytes = ToAnsi(QStringView(TrimText(text)).left(MaxFieldLength));
    bytes.truncate(std::min({MaxFieldLength, capacity}));
    return bytes;
}

QString LoadText(const char* bytes, int length) {
    const QByteArrayView text = TrimmedBytes(bytes, length);
    return text.isEmpty() ? QString() : FromAnsi(text);
}

QByteArrayView TrimmedBytes(const char* bytes, int length) {
    // Bytes 0x00-0x20 are exactly the characters U+0000-U+0020 in the code page, so trimming
    // the bytes before decoding gives the same text with less work.
    int begin = 0;
    int end = length;
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 0x20)
        --end;
    return QByteArrayView(bytes + begin, end - begin);
}

void StoreText(TScheda& card, std::size_t index, const QString& text) {
    const SchedaField& field = SchedaFields.at(index);
    const QByteArray bytes = StoreText(text, field.Capacity);
    auto* raw = reinterpret_cast<char*>(&card) + field.Offset;
    raw[0] = static_cast<char>(bytes.size());
    std::memcpy(raw + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The bytes after the text are never read; zeros keep a rewritten card free of old text.
    std::memset(raw + 1 + bytes.size(), 0, static_cast<std::size_t>(field.Capacity - bytes.size()));
}

bool FitsField(std::size_t index, const QString& text) {
    const QString trimmed = TrimText(text);
    return trimmed.size() <= MaxFieldLength &&
           ToAnsi(trimmed).size() <= SchedaFields.at(index).Capacity;
}

QString LoadText(const TScheda& card, std::size_t index) {
    const SchedaField& field = SchedaFields.at(index);
    const auto* raw = reinterpret_cast<const char*>(&card) + field.Offset;
    const int length = static_cast<unsigned char>(raw[0]);
    return LoadText(raw + 1, std::min(length, field.Capacity));
}
