#pragma once

#include "archive/Scheda.h"

#include <QList>
#include <QString>
#include <vector>

class Report;

/// A particular that a wine label must carry.
enum class Particular {
    AlcoholicStrength, ///< "13% vol", "alc. 13,5 % vol"
    NominalVolume,     ///< "750 ml", "75 cl", "0,75 l", "1,5 litri"
    Bottler,           ///< "imbottigliato da", "imbottigliata da"
    Allergen,          ///< "contiene solfiti", "solfiti", "anidride solforosa"
    Provenance,        ///< "Italia", "prodotto in", "vino d'Italia"
    EnergyValue,       ///< "kcal", "kJ", "E =", "E="
    Lot,               ///< the card's lot as a word of its own, or "L" followed by a code
};

/// Where a particular stands in a text.
struct ParticularMatch {
    Particular particular;
    qsizetype start;
    qsizetype length;
};

/// The particulars found in one printed text, in the order they stand in it; letter case does
/// not count. `lot` is the card's lot (trimmed; empty when it has none).
QList<ParticularMatch> FindParticulars(const QString& text, const QString& lot = {});

/// The volume a nominal-volume text stands for, in centilitres ("0,75 l" is 75).
double VolumeInCentilitres(const QString& volume);

/// Something the label lacks or prints too small: one Italian sentence (or two, the second
/// saying where it would do).
struct Finding {
    QString view; ///< the label's text view it is about; empty for a particular the label lacks
    QString text;
};

/// Checks a filled label template (its nine texts: `txtCima` ... `txtCalce`) against the EU
/// rules for wine labels: which mandatory particulars its texts lack, and which of them print
/// too small in the fonts the template gives them. `card` gives the lot, and the bottler the
/// advice names. An empty list means nothing was found. Advice, not a legal opinion.
std::vector<Finding> CheckLabel(const Report& label, const TScheda& card);

/// The label of `card`: its texts put into the template's views as print and preview do.
void FillLabelFromCard(Report& label, const TScheda& card);
