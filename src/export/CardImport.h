#pragma once

#include "TableFile.h"
#include "archive/Orientation.h"
#include "archive/Scheda.h"
#include "backlabel/BackLabel.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// What a column of an imported table may fill: a field of the card or of its back label.
enum class ImportField {
    None = -1,
    // The card's fields, in record order (SchedaFields), but the attachments'.
    Prodotto,
    Imbottigliatore,
    Lotto,
    Prezzo,
    Cima,
    Nome,
    Sottotitolo,
    Rigo01,
    Rigo02,
    Rigo03,
    Rigo04,
    Rosso,
    Calce,
    Note,
    // The back label's.
    Ingredienti,
    TestoLibero,
    Alcol,
    Zuccheri,
    Acidita,
    Glicerolo,
    Ean,
    Bottiglia,
    Tappo,
    Capsula,
    Gabbietta,
    Etichetta,
    Bottiglie,
};
inline constexpr int ImportFieldCount = int(ImportField::Bottiglie) + 1;

/// The name a field goes by on the screens ("Prodotto", "Riga 1 (in cima)", "Alcol % vol").
QString ImportFieldCaption(ImportField field);

/// What a card and its back label hold in `field`, as the screens show it: a figure with a
/// decimal comma, the ingredients as they print (or as typed, until seen), empty for none.
QString ImportFieldText(const TScheda& card, const BackLabel& backLabel, ImportField field);

/// The field each column of a table's first row names, by its name in Italian or English or a
/// usual other name ("Vino", "Denominazione" and "Nome" are the product, "Cantina" the bottler,
/// "€" the price, "Etichetta rigo 1" the export's first label line...); letter case, accents,
/// blanks and punctuation do not count. A field named by two columns goes to the first.
std::vector<ImportField> MatchColumns(const QStringList& header);

/// An amount as a price list writes it: "12.50 €", "€ 12,5", "1.250,00", "1,250.00", "12";
/// nothing for any other text.
std::optional<double> PriceAmount(const QString& text);

/// What to do with a row that cannot go in as it is.
struct ImportChoices {
    /// A text longer than its field: cut to the field (true), or the row left out.
    bool cutTooLong = true;
    /// A card with the product and lot of one already in the archive (or of an earlier row):
    /// added all the same (true), or left out.
    bool addDuplicates = false;
};

/// Something of a row that does not go in as it is, in Italian.
struct ImportNote {
    int row = 0; ///< the table's row, 1 the header
    QString text;
    bool leftOut = false; ///< the row is left out for it
};

/// A card the import adds, with its back label when the table gives any of it.
struct ImportedCard {
    int row = 0;
    TScheda card{};
    BackLabel backLabel;
    bool hasBackLabel = false;
};

/// What an import will do, worked out before anything is written.
struct ImportPlan {
    std::vector<ImportedCard> cards;
    std::vector<ImportNote> notes;
    int rows = 0;    ///< data rows of the table
    int leftOut = 0; ///< of them, left out
};

/// Takes the table's rows after the first as cards, each column into the field `columns`
/// gives it. A text is stored as the editor stores it: trimmed, in windows-1252 (a character
/// it lacks becomes "?", and is told), within its field's length; a price must be an amount
/// ("12.50 €", "12,5", "1.250,00") and is stored as the editor writes it ("12,50"); figures of
/// the analysis are read with a decimal comma or point; an EAN is checked. `existing` are the
/// archive's cards, for duplicates.
ImportPlan PlanImport(const TableRead& table, const std::vector<ImportField>& columns,
                      const std::vector<TScheda>& existing, const ImportChoices& choices);

/// The report of a plan, line by line, in Italian: how many cards go in, then each note.
QStringList ImportReport(const ImportPlan& plan, const QString& archiveFile);

/// Appends the plan's cards to the archive of `orientation` in one go, under its write lock,
/// with their back labels. All of them or none: a failure part way leaves the archive, and the
/// back labels, as they were, and throws FileError. Returns the first new card's position.
int ApplyImport(const QDir& programFolder, Orientation orientation, const ImportPlan& plan);
