#pragma once

#include "archive/Scheda.h"
#include "backlabel/BackLabel.h"
#include "backlabel/ELabel.h"
#include "printing/BackLabelTemplate.h"

#include <QDir>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class Report;

/// A particular that a wine label must carry, or that decides what it must carry.
enum class Particular {
    AlcoholicStrength, ///< "13% vol", "alc. 13,5 % vol"
    NominalVolume,     ///< "750 ml", "75 cl", "0,75 l", "1,5 litri"; not a cask's capacity
    Bottler,           ///< "imbottigliato da", "imbottigliatore:", "bottled by"
    Producer,          ///< "elaborato da", "spumantizzato da", "prodotto da": sparkling wine only
    Allergen,          ///< "contiene solfiti", "contains sulphites"; never "non contiene"
    Provenance,        ///< "prodotto in Italia", "vino d'Italia", "product of Italy"
    Category,          ///< "vino", "DOC", "DOCG", "IGT", "denominazione di origine"
    SparklingWine,     ///< "spumante", "Franciacorta", "metodo classico": asks for a sugar term
    SugarContent,      ///< "brut", "extra dry", "dosaggio zero", "dolce"
    EnergyValue,       ///< "kcal", "kJ", "E =", "E="
    Vintage, ///< "Vendemmia 2021", "Annata 2019", or a year from 1900 to next year standing as a
             ///< word that no lot, address, date or founding claims: "Catarratto 2022"
    Lot,     ///< the card's lot as a word of its own, or "L" followed by a code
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

/// The vintage the card's label texts write ("Vendemmia 2021", or a year standing alone), the
/// latest when they write more than one; empty when none.
QString CardVintage(const TScheda& card);

/// The volume a nominal-volume text stands for, in centilitres ("0,75 l" is 75).
double VolumeInCentilitres(const QString& volume);

/// Something the label lacks, writes in a form the rules do not allow, or prints too small or
/// too wide: one Italian sentence (or two, the second saying what to do).
struct Finding {
    QString view; ///< the label's text view it is about; empty for a particular the label lacks
    QString text;
    bool cut = false; ///< a text wider than its box, which the box's edges cut in print
};

/// Where a card is kept, for what the check reads beside it: the page of its electronic label.
struct CardPlace {
    QDir programFolder;
    Orientation orientation = Orientation::Verticale;
    int position = 0;   ///< 0: the card is not in the archive yet
    QString eLabelBase; ///< the base address of the pages, as Brindora.ini keeps it
    /// The languages of the pages besides Italian, as Brindora.ini keeps them.
    QStringList eLabelLanguages = DefaultELabelLanguages();
};

/// Checks a filled label template (its nine texts: `txtCima` ... `txtCalce`) against the EU
/// rules for wine labels: which mandatory particulars its texts lack or give in a form the
/// rules do not allow, which of them print too small in the fonts the template gives them,
/// and which texts print wider than their box. The front's texts are read as running text, in
/// their order, so a wording may run over a line's end. `card` gives the lot, and the bottler
/// the advice names. An organic wine is asked for its control body's code and the place of
/// farming. An empty list means nothing was found. Advice, not a legal opinion.
/// With the card's filled back label `back` (BackLabelTemplate) and its data `backLabel`,
/// a particular counts wherever either label carries it, and the back label's boxes are
/// checked as well: a text that does not fit even at the smallest characters, a nutrition
/// declaration that lacks items, an allergen statement that leaves out an allergen of the
/// ingredients; an EAN-13 asked for that is missing, wrong or finds no room at
/// 80 % of its size. With the electronic label on, its QR code and caption printed count for
/// the ingredients and the nutrition declaration, which its page must then hold in full; a QR
/// code that cannot be printed is told with why, and with `place`, a page that is missing or
/// was made from other data than the card's (ELabelPageOf).
std::vector<Finding> CheckLabel(const Report& label, const TScheda& card,
                                const Report* back = nullptr, const BackLabel* backLabel = nullptr,
                                const CardPlace* place = nullptr);

/// What the back label repeats of the filled front `label`: the first bottler statement (from
/// its wording on, as it runs on into the next lines), lot, volume and allergen statement its
/// texts carry, as written there; a lot the card's lot matches without a mark is written after
/// an "L".
FromFront TakeFromFront(const Report& label, const TScheda& card);

/// The back label of `card` filled from `backLabel` and the filled front `label`, its QR code
/// (with the electronic label on) encoding `eLabelAddress` (ELabelAddress).
std::unique_ptr<Report> FilledBackLabel(Orientation orientation, const BackLabel& backLabel,
                                        const Report& label, const TScheda& card,
                                        const QString& eLabelAddress = {});

/// What a filled back label `back`, made from `backLabel`, prints short of what the law asks
/// of it: a list of ingredients, allergen statement, energy or nutrition declaration that does
/// not fit even at the smallest characters allowed (its end left out of the print), and the QR
/// code of the electronic label that cannot be printed. One Italian sentence each; empty when
/// it prints whole.
QStringList BackLabelShortcomings(const Report& back, const BackLabel& backLabel);
