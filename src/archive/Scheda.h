#pragma once

#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

/// A length-prefixed single-byte text of capacity C: one length byte, then room for C bytes.
template <int C> struct ShortString {
    static constexpr int Capacity = C;
    std::uint8_t Length = 0;
    char Text[C] = {};
};

/// The label card: the 2735-byte archive record, twenty text fields and nothing else.
struct TScheda {
    ShortString<50> Prodotto;
    ShortString<50> Imbottigliatore;
    ShortString<50> Lotto;
    ShortString<15> Prezzo;
    ShortString<100> Cima;
    ShortString<50> Nome;
    ShortString<50> Sottotitolo;
    ShortString<100> Rigo01;
    ShortString<100> Rigo02;
    ShortString<100> Rigo03;
    ShortString<100> Rigo04;
    ShortString<100> Rosso;
    ShortString<100> Calce;
    ShortString<250> Note;
    ShortString<250> File01;
    ShortString<250> File02;
    ShortString<250> File03;
    ShortString<250> Desc01;
    ShortString<250> Desc02;
    ShortString<250> Desc03;

    static constexpr int Size = 2735;
};

// The layout is the file format: every field at the offset archives already use.
static_assert(sizeof(TScheda) == TScheda::Size);
static_assert(alignof(TScheda) == 1);
static_assert(offsetof(TScheda, Imbottigliatore) == 51);
static_assert(offsetof(TScheda, Lotto) == 102);
static_assert(offsetof(TScheda, Prezzo) == 153);
static_assert(offsetof(TScheda, Cima) == 169);
static_assert(offsetof(TScheda, Nome) == 270);
static_assert(offsetof(TScheda, Sottotitolo) == 321);
static_assert(offsetof(TScheda, Rigo01) == 372);
static_assert(offsetof(TScheda, Rigo02) == 473);
static_assert(offsetof(TScheda, Rigo03) == 574);
static_assert(offsetof(TScheda, Rigo04) == 675);
static_assert(offsetof(TScheda, Rosso) == 776);
static_assert(offsetof(TScheda, Calce) == 877);
static_assert(offsetof(TScheda, Note) == 978);
static_assert(offsetof(TScheda, File01) == 1229);
static_assert(offsetof(TScheda, File02) == 1480);
static_assert(offsetof(TScheda, File03) == 1731);
static_assert(offsetof(TScheda, Desc01) == 1982);
static_assert(offsetof(TScheda, Desc02) == 2233);
static_assert(offsetof(TScheda, Desc03) == 2484);

/// One field of the card as the screens see it: its record name, capacity and offset.
struct SchedaField {
    const char* Name;
    int Capacity;
    int Offset;
};

/// The twenty fields in record order.
inline constexpr std::array<SchedaField, 20> SchedaFields = {{
    {"Prodotto", 50, 0},      {"Imbottigliatore", 50, 51}, {"Lotto", 50, 102},
    {"Prezzo", 15, 153},      {"Cima", 100, 169},          {"Nome", 50, 270},
    {"Sottotitolo", 50, 321}, {"Rigo01", 100, 372},        {"Rigo02", 100, 473},
    {"Rigo03", 100, 574},     {"Rigo04", 100, 675},        {"Rosso", 100, 776},
    {"Calce", 100, 877},      {"Note", 250, 978},          {"File01", 250, 1229},
    {"File02", 250, 1480},    {"File03", 250, 1731},       {"Desc01", 250, 1982},
    {"Desc02", 250, 2233},    {"Desc03", 250, 2484},
}};

/// Removes every leading and trailing character of code U+0000 to U+0020.
QString TrimText(const QString& text);

/// Screen text to field bytes: trimmed, at most 255 UTF-16 units, windows-1252 with "?" for
/// a character the code page lacks, then cut to the capacity.
QByteArray StoreText(const QString& text, int capacity);

/// Field bytes (the text after the length byte) back to trimmed screen text.
QString LoadText(const char* bytes, int length);

/// The field bytes that LoadText decodes: trimmed, still in the code page (one byte for each
/// character of the text).
QByteArrayView TrimmedBytes(const char* bytes, int length);

/// Writes field number `index` (0-based, record order) of the card.
void StoreText(TScheda& card, std::size_t index, const QString& text);

/// True when field number `index` keeps the whole of `text`: StoreText cuts nothing from it.
bool FitsField(std::size_t index, const QString& text);

/// Reads field number `index` of the card. A length byte larger than the field's capacity
/// (a damaged record) is read as the capacity.
QString LoadText(const TScheda& card, std::size_t index);

template <int C> void StoreText(ShortString<C>& field, const QString& text) {
    const QByteArray bytes = StoreText(text, C);
    field.Length = static_cast<std::uint8_t>(bytes.size());
    std::fill(std::copy(bytes.begin(), bytes.end(), field.Text), field.Text + C, '\0');
}

template <int C> QString LoadText(const ShortString<C>& field) {
    return LoadText(field.Text, field.Length < C ? field.Length : C);
}

template <int C> QByteArrayView TrimmedBytes(const ShortString<C>& field) {
    return TrimmedBytes(field.Text, field.Length < C ? field.Length : C);
}
