#include "Nutrition.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QLocale& Italian() {
    static const QLocale locale = [] {
        QLocale italian(QLocale::Italian, QLocale::Italy);
        italian.setNumberOptions(QLocale::OmitGroupSeparator);
        return italian;
    }();
    return locale;
}

QString Tr(const char* text) {
    return QCoreApplication::translate("Nutrition", text);
}

// Rounded to a multiple of `step`, halves away from nought; the tiny nudge keeps 1.05 (stored
// as 1.0499...) from rounding down.
double RoundedTo(double value, double step) {
    return std::round(value / step + 1e-9) * step;
}

QString Grams(double value, int decimals) {
    return Italian().toString(value, 'f', decimals) + QStringLiteral(" g");
}

// Per 100 ml from grams per litre; nothing given counts nothing.
double PerHundredMl(const Amount& gramsPerLitre) {
    return gramsPerLitre.value_or(0) / 10;
}

bool Computable(Nutrient nutrient) {
    return nutrient == Nutrient::EnergyKJ || nutrient == Nutrient::EnergyKcal ||
           nutrient == Nutrient::Carbohydrate || nutrient == Nutrient::Sugars;
}

const char* const Names[NutrientCount] = {
    QT_TRANSLATE_NOOP("Nutrition", "Valore energetico"),
    QT_TRANSLATE_NOOP("Nutrition", "Valore energetico"),
    QT_TRANSLATE_NOOP("Nutrition", "Grassi"),
    QT_TRANSLATE_NOOP("Nutrition", "di cui acidi grassi saturi"),
    QT_TRANSLATE_NOOP("Nutrition", "Carboidrati"),
    QT_TRANSLATE_NOOP("Nutrition", "di cui zuccheri"),
    QT_TRANSLATE_NOOP("Nutrition", "Proteine"),
    QT_TRANSLATE_NOOP("Nutrition", "Sale"),
};

// As the negligible sentence names them.
const char* const NegligibleNames[NutrientCount] = {
    nullptr,
    nullptr,
    QT_TRANSLATE_NOOP("Nutrition", "grassi"),
    QT_TRANSLATE_NOOP("Nutrition", "acidi grassi saturi"),
    nullptr,
    nullptr,
    QT_TRANSLATE_NOOP("Nutrition", "proteine"),
    QT_TRANSLATE_NOOP("Nutrition", "sale"),
};

} // namespace

std::optional<ComputedNutrition> ComputeNutrition(const BackLabel& backLabel) {
    const Amount& strength = backLabel[Analyte::Alcohol];
    if (!strength)
        return std::nullopt;
    ComputedNutrition computed;
    // % vol is millilitres of ethanol in 100 ml of wine.
    computed.ethanolGrams = *strength * EthanolDensity;
    const double sugar = PerHundredMl(backLabel[Analyte::Sugar]);
    const double acids = PerHundredMl(backLabel[Analyte::Acidity]);
    const double glycerol = PerHundredMl(backLabel[Analyte::Glycerol]);
    computed.kJ = computed.ethanolGrams * AlcoholFactor.kJ + sugar * CarbohydrateFactor.kJ +
                  acids * OrganicAcidFactor.kJ + glycerol * PolyolFactor.kJ;
    computed.kcal = computed.ethanolGrams * AlcoholFactor.kcal + sugar * CarbohydrateFactor.kcal +
                    acids * OrganicAcidFactor.kcal + glycerol * PolyolFactor.kcal;
    computed.carbohydrate = sugar + glycerol;
    computed.sugars = sugar;
    return computed;
}

bool IsComputed(const BackLabel& backLabel, Nutrient nutrient) {
    return Computable(nutrient) && !backLabel[nutrient].given() &&
           ComputeNutrition(backLabel).has_value();
}

Amount AmountOnLabel(const BackLabel& backLabel, Nutrient nutrient) {
    const NutrientValue& given = backLabel[nutrient];
    if (given.given())
        return given.amount;
    if (!Computable(nutrient))
        return std::nullopt;
    const std::optional<ComputedNutrition> computed = ComputeNutrition(backLabel);
    if (!computed)
        return std::nullopt;
    switch (nutrient) {
    case Nutrient::EnergyKJ:
        return computed->kJ;
    case Nutrient::EnergyKcal:
        return computed->kcal;
    case Nutrient::Carbohydrate:
        return computed->carbohydrate;
    case Nutrient::Sugars:
        return computed->sugars;
    default:
        return std::nullopt;
    }
}

QString NutrientFigure(Nutrient nutrient, double amount) {
    switch (nutrient) {
    case Nutrient::EnergyKJ:
        return Italian().toString(RoundedTo(amount, 1), 'f', 0) + QStringLiteral(" kJ");
    case Nutrient::EnergyKcal:
        return Italian().toString(RoundedTo(amount, 1), 'f', 0) + QStringLiteral(" kcal");
    case Nutrient::Saturates:
        if (amount <= 0)
            return Grams(0, 0);
        if (amount >= 10)
            return Grams(RoundedTo(amount, 1), 0);
        if (amount > 0.1)
            return Grams(RoundedTo(amount, 0.1), 1);
        return QStringLiteral("<") + Grams(0.1, 1);
    case Nutrient::Salt:
        if (amount <= 0)
            return Grams(0, 0);
        if (amount >= 1)
            return Grams(RoundedTo(amount, 0.1), 1);
        if (amount > 0.0125)
            return Grams(RoundedTo(amount, 0.01), 2);
        return QStringLiteral("<") + Grams(0.01, 2);
    default: // fat, carbohydrate, sugars, protein
        if (amount <= 0)
            return Grams(0, 0);
        if (amount >= 10)
            return Grams(RoundedTo(amount, 1), 0);
        if (amount > 0.5)
            return Grams(RoundedTo(amount, 0.1), 1);
        return QStringLiteral("<") + Grams(0.5, 1);
    }
}

QString NutrientName(Nutrient nutrient) {
    return Tr(Names[std::size_t(nutrient)]);
}

QString EnergyStatement(const BackLabel& backLabel) {
    const Amount kJ = AmountOnLabel(backLabel, Nutrient::EnergyKJ);
    const Amount kcal = AmountOnLabel(backLabel, Nutrient::EnergyKcal);
    if (!kJ || !kcal)
        return {};
    return Tr("E = %1 / %2 (100 ml)")
        .arg(NutrientFigure(Nutrient::EnergyKJ, *kJ), NutrientFigure(Nutrient::EnergyKcal, *kcal));
}

bool HasNutritionTable(const BackLabel& backLabel) {
    for (std::size_t i = std::size_t(Nutrient::Fat); i < NutrientCount; ++i) {
        if (backLabel.nutrition[i].given())
            return true;
    }
    return false;
}

QStringList MissingNutrients(const BackLabel& backLabel, bool whole) {
    QStringList missing;
    if (!whole && !HasNutritionTable(backLabel))
        return missing;
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        const auto nutrient = Nutrient(i);
        if (!backLabel[nutrient].negligible && !AmountOnLabel(backLabel, nutrient)) {
            const QString name = nutrient == Nutrient::EnergyKJ     ? Tr("energia in kJ")
                                 : nutrient == Nutrient::EnergyKcal ? Tr("energia in kcal")
                                                                    : NutrientName(nutrient);
            missing.append(name);
        }
    }
    return missing;
}

QString NegligibleStatement(const BackLabel& backLabel) {
    QStringList items;
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        if (backLabel.nutrition[i].negligible && NegligibleNames[i])
            items.append(Tr(NegligibleNames[i]));
    }
    if (items.isEmpty())
        return {};
    return Tr("Contiene quantità trascurabili di %1.").arg(ListOf(items, Tr(" e ")));
}

QString ListOf(const QStringList& items, const QString& lastJoin) {
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + lastJoin + items.last();
}

Amount ReadTypedAmount(const QString& text) {
    const QString trimmed = text.trimmed();
    static const QRegularExpression figure(QStringLiteral(R"(^\d+(?:[.,]\d*)?$|^[.,]\d+$)"));
    if (!figure.match(trimmed).hasMatch())
        return std::nullopt;
    QByteArray bytes = trimmed.toLatin1().replace(',', '.');
    if (bytes.endsWith('.'))
        bytes.chop(1);
    if (bytes.startsWith('.'))
        bytes.prepend('0');
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(),
                                              value, std::chars_format::fixed);
    if (error != std::errc() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

bool IsTypedAmount(const QString& text) {
    return text.trimmed().isEmpty() || ReadTypedAmount(text).has_value();
}

QString TypedAmount(const Amount& amount) {
    if (!amount)
        return {};
    return Italian().toString(*amount, 'f', QLocale::FloatingPointShortest);
}
