#pragma once

#include <QString>
#include <QStringView>

/// An EAN-13 as the user typed it, checked by GS1's rule.
struct EanCheck {
    QString digits;         ///< the 13 digits (the check digit added to 12); empty when none
    QString error;          ///< why the text is no EAN-13, in Italian; empty when it is one
    bool completed = false; ///< 12 digits were given and the check digit was added
};

/// Checks an EAN-13 typed as 12 digits (the check digit is computed and added) or 13 (the last
/// must be the check digit): anything else, a blank too, is told, never dropped.
EanCheck CheckEan(const QString& typed);

/// GS1's check digit of 12 digits: from the right, weights 3 and 1 alternately, and the digit
/// that takes the sum to a multiple of ten.
int EanCheckDigit(QStringView twelveDigits);
