#include "Crypt.h"

#include <QList>

namespace {

quint16 NextKey(quint16 key, quint8 cipher, const CryptKeys& keys) {
    // The cipher byte, not the plain one, feeds the key, so unscrambling needs no look-ahead.
    return quint16((quint32(cipher) + key) * keys.Multiplier + keys.Addend);
}

// Only ASCII hexadecimal digits: no sign, no blank, no other script's digits.
int HexValue(QChar digit) {
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

} // namespace

QString Crypt::Scramble(const QString& password, const CryptKeys& keys) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    QString digits;
    digits.reserve(password.size() * 2);
    quint16 key = keys.StartKey;
    for (const QChar character : password) {
        const quint8 cipher = quint8(character.unicode() & 0xFF) ^ quint8(key >> 8);
        digits += QLatin1Char(Digits[cipher >> 4]);
        digits += QLatin1Char(Digits[cipher & 0x0F]);
        key = NextKey(key, cipher, keys);
    }
    return digits;
}

QString Crypt::Unscramble(const QString& digits, const CryptKeys& keys) {
    const qsizetype pairs = digits.size() / 2;
    QList<quint8> cipher(pairs);
    for (qsizetype i = 0; i < pairs; ++i) {
        const int high = HexValue(digits[2 * i]);
        const int low = HexValue(digits[2 * i + 1]);
        if (high < 0 || low < 0) // the digits themselves stay out of the message: a secret
            throw CryptError("stored password: pair " + std::to_string(i + 1) +
                             " is not hexadecimal");
        cipher[i] = quint8(high * 16 + low);
    }
    QString password;
    password.reserve(pairs);
    quint16 key = keys.StartKey;
    for (const quint8 byte : cipher) {
        password += QChar(char16_t(byte ^ quint8(key >> 8)));
        key = NextKey(key, byte, keys);
    }
    return password;
}
