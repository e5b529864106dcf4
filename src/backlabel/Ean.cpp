#include "Ean.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Ean", text);
}

} // namespace

int EanCheckDigit(QStringView twelveDigits) {
    int sum = 0;
    for (qsizetype i = 0; i < twelveDigits.size(); ++i) {
        const int digit = twelveDigits[i].unicode() - u'0';
        // The rightmost of the twelve weighs 3.
        sum += (twelveDigits.size() - i) % 2 == 1 ? 3 * digit : digit;
    }
    return (10 - sum % 10) % 10;
}

EanCheck CheckEan(const QString& typed) {
    EanCheck check;
    if (typed.isEmpty()) {
        check.error = Tr("Manca il codice EAN.");
        return check;
    }
    for (const QChar c : typed) {
        // Only ASCII digits: QChar::isDigit would let Arabic-Indic and other digits through.
        if (c >= u'0' && c <= u'9')
            continue;
        check.error = c.isSpace()
                          ? Tr("Il codice EAN contiene uno spazio: scrivi solo le cifre, di "
                               "seguito.")
                          : Tr("Il codice EAN contiene \"%1\", che non è una cifra: scrivi solo "
                               "le 12 o 13 cifre.")
                                .arg(c);
        return check;
    }
    if (typed.size() != 12 && typed.size() != 13) {
        check.error = Tr("Il codice EAN ha %1 cifre: ne servono 13, oppure 12 e la cifra di "
                         "controllo viene calcolata.")
                          .arg(typed.size());
        return check;
    }
    const int expected = EanCheckDigit(QStringView(typed).left(12));
    if (typed.size() == 13 && typed[12].unicode() - u'0' != expected) {
        check.error = Tr("Il codice EAN %1 non è valido: la cifra di controllo dovrebbe essere "
                         "%2, non %3.")
                          .arg(typed)
                          .arg(expected)
                          .arg(typed[12]);
        return check;
    }
    check.completed = typed.size() == 12;
    check.digits = typed.left(12) + QChar(u'0' + expected);
    return check;
}
