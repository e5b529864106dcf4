#pragma once

#include "archive/Scheda.h"

/// The card the append worker writes for `name`: the name as product, every other field filled
/// with the name over and over, so a torn card or one mixed from two writes shows.
inline TScheda WorkerCard(const QString& name) {
    TScheda card;
    StoreText(card.Prodotto, name);
    for (std::size_t f = 1; f < SchedaFields.size(); ++f)
        StoreText(card, f, name.repeated(SchedaFields[f].Capacity / name.size()));
    return card;
}
