#pragma once

#include "Ingredients.h"
#include "archive/IniText.h"
#include "archive/Orientation.h"

#include <QDir>
#include <QIODevice>
#include <QList>
#include <QString>
#include <array>
#include <optional>

/// A figure of the back label; empty when the user gave none.
using Amount = std::optional<double>;

/// What the winery knows from its analysis of the wine, in the units the cellar uses.
enum class Analyte {
    Alcohol,  ///< % vol: `[Analisi] Alcol`
    Sugar,    ///< residual sugar, g/l: `Zuccheri`
    Acidity,  ///< total acidity, g/l: `Acidita`
    Glycerol, ///< g/l: `Glicerolo`
};
inline constexpr std::size_t AnalyteCount = 4;

/// The items of the nutrition declaration per 100 ml, in the order they print.
enum class Nutrient { EnergyKJ, EnergyKcal, Fat, Saturates, Carbohydrate, Sugars, Protein, Salt };
inline constexpr std::size_t NutrientCount = 8;

/// An item of the nutrition declaration as the user gave it: a figure, "quantità trascurabili"
/// (fat, saturates, protein and salt only), or nothing.
struct NutrientValue {
    Amount amount;
    bool negligible = false;

    bool given() const { return amount.has_value() || negligible; }
    friend bool operator==(const NutrientValue&, const NutrientValue&) = default;
};

/// Whether "quantità trascurabili" may stand for `nutrient`.
bool MayBeNegligible(Nutrient nutrient);

/// The separable parts of the packaging, each with its material code.
enum class Component { Bottle, Closure, Capsule, Cage, Label };
inline constexpr std::size_t ComponentCount = 5;

/// What the back label of a card says beyond the card's own texts: ingredients, the analysis
/// the energy is worked out from, the nutrition declaration, the packaging's material codes and
/// the winery's own words. Texts are kept trimmed.
struct BackLabel {
    IngredientList ingredients; ///< in the order they print
    /// The ingredients as a file of an earlier version kept them, typed by hand, which
    /// `ingredients` was read from (ImportIngredients); empty once the user has seen the list.
    QString ingredientsTyped;
    QString freeText; ///< the winery's words, the serving temperature; may hold line breaks
    std::array<Amount, AnalyteCount> analysis{};
    std::array<NutrientValue, NutrientCount> nutrition{};
    std::array<QString, ComponentCount> packaging{}; ///< material codes ("GL 71"); empty: none
    QString ean;           ///< the EAN-13 as typed: 12 or 13 digits; empty: none
    bool printEan = false; ///< the barcode is asked for on the back label
    bool eLabel = false; ///< the electronic label: a QR code to a page of ingredients and nutrition
    int bottles =
        0; ///< the bottles of the card's lot, which numbered labels write ({totale}); 0: not given
    /// The label design the card prints in, by name; empty: the standard design. It lives here,
    /// in the card's own file, so that the archive's record keeps its layout.
    QString design;
    QList<OtherLine> other;

    const Amount& operator[](Analyte analyte) const { return analysis[std::size_t(analyte)]; }
    Amount& operator[](Analyte analyte) { return analysis[std::size_t(analyte)]; }
    const NutrientValue& operator[](Nutrient nutrient) const {
        return nutrition[std::size_t(nutrient)];
    }
    NutrientValue& operator[](Nutrient nutrient) { return nutrition[std::size_t(nutrient)]; }
    const QString& operator[](Component component) const {
        return packaging[std::size_t(component)];
    }
    QString& operator[](Component component) { return packaging[std::size_t(component)]; }

    /// Nothing to print on the back: nothing given at all (the design and lines of other
    /// versions aside).
    bool isEmpty() const;
    friend bool operator==(const BackLabel&, const BackLabel&) = default;
};

/// How a back-label file was found.
enum class BackLabelFile { Missing, Read, Damaged };

/// A back label read from its file.
struct BackLabelRead {
    BackLabel backLabel; ///< empty unless the file was read
    BackLabelFile file = BackLabelFile::Missing;
};

/// The back-label folder of an orientation: `Retro_Etichette_Verticali` or
/// `Retro_Etichette_Orizzontali`.
QString BackLabelFolder(Orientation orientation);

/// The back-label file of the card at `position`: `Retro_<position>.ini` in that folder.
QString BackLabelPath(const QDir& programFolder, Orientation orientation, int position);

/// Reads a back-label file: UTF-8 INI text, sections `[Retro]`, `[Analisi]`, `[Nutrizione]`,
/// `[Imballaggio]`, `[Codici]` (`EAN`, `StampaEAN` and `ELabel`, the last two 0 or 1) and
/// `[Ingredienti]` (`Voce1`, `Voce2`…: a term of the dictionary by its id, or `libero:` and a
/// free text; `[Retro] Ingredienti` keeps the list's text for earlier versions) and `[Modello]`
/// (`Nome`: the card's label design),
/// numbers with a decimal point, an empty value for "not given", `trascurabile` for "quantità
/// trascurabili", and in texts `\n` for a line break and `\\` for a backslash (texts are
/// trimmed once unescaped). Lines end with LF or CR LF; blanks around keys and values do not
/// count. A file that is not UTF-8, holds a line that is no section, key or comment, or a
/// number or switch that reads as none is damaged: nothing of it is taken. Whatever reads is
/// written back by BackLabelText so that it reads as the same back label.
BackLabelRead ReadBackLabel(QIODevice& device);
BackLabelRead ReadBackLabel(const QString& path);

/// The file's text: every key of the four sections in their order; `[Codici]` with its three
/// keys only when it holds something, so a back label without codes is written as before they
/// existed; `[Ingredienti]` when there is a list and it is no longer as typed by hand;
/// `[Modello]` when the card has a design of its own; then
/// what `other` keeps, each line under its section. Only what the reader would
/// take otherwise is escaped, so earlier versions read the file as before.
QByteArray BackLabelText(const BackLabel& backLabel);

/// Writes the back label of the card at `position`, creating the folder; the old file is
/// replaced only once the new one is whole on the disk. False when anything failed, with the
/// reason in `error`.
bool WriteBackLabel(const QDir& programFolder, Orientation orientation, int position,
                    const BackLabel& backLabel, QString* error = nullptr);
