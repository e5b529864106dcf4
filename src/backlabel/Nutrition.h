#pragma once

#include "BackLabel.h"

#include <QString>
#include <QStringList>
#include <optional>

/// Energy conversion factors of Reg. (EU) No 1169/2011, Annex XIV, per gram.
struct EnergyFactor {
    double kJ;
    double kcal;
};
inline constexpr EnergyFactor AlcoholFactor{29, 7};
inline constexpr EnergyFactor CarbohydrateFactor{17, 4};
inline constexpr EnergyFactor OrganicAcidFactor{13, 3};
inline constexpr EnergyFactor PolyolFactor{10, 2.4};
/// Grams of ethanol in a millilitre.
inline constexpr double EthanolDensity = 0.789;

/// What the analysis gives per 100 ml, not rounded: ethanol from the strength, sugar, total
/// acidity (for the organic acids) and glycerol (a polyol) from grams per litre; the energy of
/// all four with the factors above, the kcal with the kcal factors (not kJ / 4.184); the
/// carbohydrate as sugar and glycerol together (polyols count as carbohydrate, Annex I
/// points 7 and 9), the sugars as the sugar alone. Acidity and glycerol not given count nothing.
struct ComputedNutrition {
    double ethanolGrams = 0;
    double kJ = 0;
    double kcal = 0;
    double carbohydrate = 0;
    double sugars = 0;
};

/// The analysis worked out; nothing without the alcoholic strength.
std::optional<ComputedNutrition> ComputeNutrition(const BackLabel& backLabel);

/// The amount that prints for `nutrient`: the user's own figure; for the energy, the
/// carbohydrate and the sugars, the computed one when the user gave none. Nothing for an item
/// given as "quantità trascurabili" or not given.
Amount AmountOnLabel(const BackLabel& backLabel, Nutrient nutrient);

/// Whether the amount that prints for `nutrient` is the computed one.
bool IsComputed(const BackLabel& backLabel, Nutrient nutrient);

/// `amount` as the declaration prints it, rounded as the Commission's guidance on tolerances
/// and rounding (December 2012) says, with a decimal comma and the unit: energy to the whole
/// kJ or kcal ("312 kJ"); fat, carbohydrate, sugars and protein to the gram from 10 g, to
/// 0.1 g above 0.5 g, "<0,5 g" up to 0.5 g; saturates to the gram from 10 g, to 0.1 g above
/// 0.1 g, "<0,1 g" up to 0.1 g; salt to 0.1 g from 1 g, to 0.01 g above 0.0125 g, "<0,01 g"
/// up to 0.0125 g. Nought prints "0 g".
QString NutrientFigure(Nutrient nutrient, double amount);

/// The row's name in the declaration: "Valore energetico", "Grassi", "di cui acidi grassi
/// saturi", "Carboidrati", "di cui zuccheri", "Proteine", "Sale".
QString NutrientName(Nutrient nutrient);

/// "E = 312 kJ / 75 kcal (100 ml)", or empty unless both figures are known.
QString EnergyStatement(const BackLabel& backLabel);

/// Whether the back label carries a nutrition declaration: any item besides the energy given.
bool HasNutritionTable(const BackLabel& backLabel);

/// The items of the declaration neither given nor computed, by name, when it has a table or
/// `whole` asks for all of it (the page of an electronic label).
QStringList MissingNutrients(const BackLabel& backLabel, bool whole = false);

/// "Contiene quantità trascurabili di grassi, acidi grassi saturi, proteine e sale.", for the
/// items given so; empty when there are none (Reg. (EU) No 1169/2011 art. 34(5)).
QString NegligibleStatement(const BackLabel& backLabel);

/// "a", "a e b", "a, b e c", with `lastJoin` (" e ") before the last.
QString ListOf(const QStringList& items, const QString& lastJoin);

/// A figure typed by the user, Italian style ("13,5"; a period counts as the comma); nothing
/// when the text is empty or is no figure of nought or more.
Amount ReadTypedAmount(const QString& text);
/// Whether `text` is empty or a figure ReadTypedAmount reads.
bool IsTypedAmount(const QString& text);
/// `amount` as the user types it, with a decimal comma ("13,5"); empty for nothing.
QString TypedAmount(const Amount& amount);
