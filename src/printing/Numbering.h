#pragma once

#include "report/PreparedPage.h"

#include <QDate>
#include <QString>
#include <memory>

/// What the placeholders of a label's texts print as, for one bottle. A label's texts (a
/// design's fixed texts and the card's lines alike) may hold:
///
///     {numero}     the bottle's number            153
///     {numero:4}   the same, zero-padded to 4     0153
///     {totale}     the bottles of the lot         3.000
///     {lotto}      the card's lot                 L 24/118
///     {annata}     the vintage the label writes   2021
///     {data}       the day of the print           17/12/2026
///
/// Anything else in braces prints as typed.
struct BottleValues {
    int number = 0;
    int total = 0;
    QString lot;
    QString vintage;
    QDate date;
};

/// Which placeholders a label's texts hold.
struct Placeholders {
    bool number = false;
    bool total = false;
    bool any = false;

    Placeholders& operator|=(const Placeholders& other) {
        number |= other.number;
        total |= other.total;
        any |= other.any;
        return *this;
    }
};
Placeholders PlaceholdersIn(const QString& text);
/// Those of every text view of a prepared label.
Placeholders PlaceholdersIn(const PreparedPage& label);
/// Those of a card's labels as they print, front and back; either may be null (not printed).
Placeholders PlaceholdersIn(const PreparedPage* front, const PreparedPage* back);

/// `text` with its placeholders filled; a number, total or date not given (0, invalid) leaves
/// its placeholder as typed.
QString FillPlaceholders(const QString& text, const BottleValues& values);

/// The label with the placeholders of its text views filled, the views without any shared with
/// it; the label itself when it has none.
std::shared_ptr<const PreparedPage>
FillPlaceholders(const std::shared_ptr<const PreparedPage>& label, const BottleValues& values);
