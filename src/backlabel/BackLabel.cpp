#include "BackLabel.h"

#include "Ingredients.h"
#include "archive/WholeWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QString Retro = QStringLiteral("Retro");
const QString Analisi = QStringLiteral("Analisi");
const QString Nutrizione = QStringLiteral("Nutrizione");
const QString Imballaggio = QStringLiteral("Imballaggio");
const QString Codici = QStringLiteral("Codici");
const QString IngredientiSection = QStringLiteral("Ingredienti");
const QString ModelloSection = QStringLiteral("Modello");
const QString FreeMark = QStringLiteral("libero:");
const QString Negligible = QStringLiteral("trascurabile");
// The sections this version reads, in the order it writes them.
const QStringList KnownSections{
    Retro, Analisi, Nutrizione, Imballaggio, Codici, IngredientiSection, ModelloSection};

const char* const AnalyteKeys[AnalyteCount] = {"Alcol", "Zuccheri", "Acidita", "Glicerolo"};
const char* const NutrientKeys[NutrientCount] = {"EnergiaKJ",   "EnergiaKcal", "Grassi",   "Saturi",
                                                 "Carboidrati", "Zuccheri",    "Proteine", "Sale"};
const char* const ComponentKeys[ComponentCount] = {"Bottiglia", "Tappo", "Capsula", "Gabbietta",
                                                   "Etichetta"};

template <std::size_t N> int IndexOf(const char* const (&keys)[N], const QString& key) {
    for (std::size_t i = 0; i < N; ++i) {
        if (key == QLatin1String(keys[i]))
            return int(i);
    }
    return -1;
}

// A line break or a backslash in a text would end the line or read as an escape; nothing else
// is escaped, so that earlier versions read the file as they always did. A carriage return
// inside a text stays as it is: only one at the end of a line is taken for its end, and a
// text, being trimmed, never ends with one.
QString Escaped(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else
            escaped += c;
    }
    return escaped;
}

QString Unescaped(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            ++i;
            text += value[i] == u'n' ? QChar(u'\n') : value[i];
        } else {
            text += value[i];
        }
    }
    return text;
}

// Numbers are written with a decimal point whatever the locale, as short as they read back.
QString NumberText(const Amount& amount) {
    return amount ? QString::number(*amount, 'f', QLocale::FloatingPointShortest) : QString();
}

// An empty value is "not given"; anything else must be a number of nought or more, written
// with a decimal point, and nothing after it.
bool ReadNumber(const QString& value, Amount& amount) {
    if (value.isEmpty()) {
        amount.reset();
        return true;
    }
    const QByteArray bytes = value.toLatin1();
    double number = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(),
                                              number, std::chars_format::fixed);
    if (error != std::errc() || end != bytes.constData() + bytes.size() || !std::isfinite(number) ||
        number < 0)
        return false;
    amount = number == 0 ? 0.0 : number; // "-0" is 0
    return true;
}

// A switch is 1 or 0; empty is off.
bool ReadSwitch(const QString& value, bool& on) {
    if (value != u"1" && value != u"0" && !value.isEmpty())
        return false;
    on = value == u"1";
    return true;
}

bool ReadNutrient(Nutrient nutrient, const QString& value, NutrientValue& read) {
    if (value == Negligible) {
        read = {std::nullopt, true};
        return MayBeNegligible(nutrient);
    }
    read.negligible = false;
    return ReadNumber(value, read.amount);
}

// The ingredients as a file holds them: the text every version reads, and the list of this
// one, `VoceN` by its number.
struct IngredientKeys {
    QString typed;
    QMap<int, QString> items;
    bool itemsDoubled = false;
};

// Takes one key of a known section; false when its value cannot be read.
bool TakeKey(BackLabel& backLabel, IngredientKeys& ingredients, const QString& section,
             const QString& key, const QString& value) {
    if (section == Retro) {
        // Trimmed once more: an escape at either end (a "\ uve" or "\n" in the file) leaves
        // no blank there.
        if (key == u"Ingredienti") {
            ingredients.typed = Unescaped(value).trimmed();
            return true;
        }
        if (key == u"TestoLibero") {
            backLabel.freeText = Unescaped(value).trimmed();
            return true;
        }
    } else if (section == Analisi) {
        if (const int i = IndexOf(AnalyteKeys, key); i >= 0)
            return ReadNumber(value, backLabel.analysis[std::size_t(i)]);
    } else if (section == Nutrizione) {
        if (const int i = IndexOf(NutrientKeys, key); i >= 0)
            return ReadNutrient(Nutrient(i), value, backLabel.nutrition[std::size_t(i)]);
    } else if (section == Imballaggio) {
        if (const int i = IndexOf(ComponentKeys, key); i >= 0) {
            backLabel.packaging[std::size_t(i)] = value;
            return true;
        }
    } else if (section == Codici) {
        if (key == u"EAN") {
            backLabel.ean = value;
            return true;
        }
        if (key == u"StampaEAN")
            return ReadSwitch(value, backLabel.printEan);
        if (key == u"ELabel")
            return ReadSwitch(value, backLabel.eLabel);
        if (key == u"Bottiglie") {
            bool ok = false;
            const int bottles = value.toInt(&ok);
            if (!ok || bottles < 0)
                return false;
            backLabel.bottles = bottles;
            return true;
        }
    } else if (section == ModelloSection && key == u"Nome") {
        backLabel.design = value;
        return true;
    } else if (section == IngredientiSection && key.startsWith(u"Voce")) {
        bool number = false;
        const int n = key.mid(4).toInt(&number);
        if (number && n > 0) {
            ingredients.itemsDoubled |= ingredients.items.contains(n);
            ingredients.items.insert(n, Unescaped(value).trimmed());
            return true;
        }
    }
    // A section or key of another version: kept as it is.
    backLabel.other.append({section, key, value});
    return true;
}

// The sections in the order the file is written: the known ones, then those of other versions
// in the order they first came.
QStringList SectionOrder(const QList<OtherLine>& other) {
    QStringList order = KnownSections;
    for (const OtherLine& line : other) {
        if (!order.contains(line.section))
            order.append(line.section);
    }
    return order;
}

// The list kept in the file when it still says what the text every version reads says; else
// (an earlier version changed the text, or the list has a term this version does not know)
// the text, read into a list and marked as typed by hand.
void TakeIngredients(BackLabel& backLabel, const IngredientKeys& keys) {
    IngredientList list;
    bool whole = !keys.itemsDoubled;
    for (const QString& value : keys.items) {
        if (value.startsWith(FreeMark))
            list.append(Ingredient::Free(value.mid(FreeMark.size()).trimmed()));
        else if (IngredientDictionary::Wine().term(value))
            list.append(Ingredient::Term(value));
        else
            whole = false;
    }
    if (whole && LegacyIngredientsText(list) == keys.typed) {
        backLabel.ingredients = list;
        return;
    }
    backLabel.ingredients = ImportIngredients(keys.typed).list;
    // A text that reads as a list which writes it back the same needs no second look.
    if (LegacyIngredientsText(backLabel.ingredients) != keys.typed)
        backLabel.ingredientsTyped = keys.typed;
}

} // namespace

bool MayBeNegligible(Nutrient nutrient) {
    return nutrient == Nutrient::Fat || nutrient == Nutrient::Saturates ||
           nutrient == Nutrient::Protein || nutrient == Nutrient::Salt;
}

bool BackLabel::isEmpty() const {
    if (!ingredients.isEmpty() || !ingredientsTyped.isEmpty() || !freeText.isEmpty())
        return false;
    for (const Amount& amount : analysis) {
        if (amount)
            return false;
    }
    for (const NutrientValue& value : nutrition) {
        if (value.given())
            return false;
    }
    for (const QString& code : packaging) {
        if (!code.isEmpty())
            return false;
    }
    return ean.isEmpty() && !printEan && !eLabel;
}

QString BackLabelFolder(Orientation orientation) {
    return orientation == Orientation::Verticale ? QStringLiteral("Retro_Etichette_Verticali")
                                                 : QStringLiteral("Retro_Etichette_Orizzontali");
}

QString BackLabelPath(const QDir& programFolder, Orientation orientation, int position) {
    return programFolder.filePath(BackLabelFolder(orientation) +
                                  QStringLiteral("/Retro_%1.ini").arg(position));
}

BackLabelRead ReadBackLabel(QIODevice& device) {
    const std::optional<QString> text = IniTextOf(device.readAll());
    if (!text)
        return {{}, BackLabelFile::Damaged};

    BackLabel backLabel;
    IngredientKeys ingredients;
    QString section;
    for (QString line : text->split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (section.isEmpty() || equals <= 0)
            return {{}, BackLabelFile::Damaged};
        if (!TakeKey(backLabel, ingredients, section, line.left(equals).trimmed(),
                     line.mid(equals + 1).trimmed()))
            return {{}, BackLabelFile::Damaged};
    }
    TakeIngredients(backLabel, ingredients);
    // Lines of other versions in the order they will be written, so that what is written reads
    // back as the same back label.
    const QStringList order = SectionOrder(backLabel.other);
    std::stable_sort(backLabel.other.begin(), backLabel.other.end(),
                     [&order](const OtherLine& a, const OtherLine& b) {
                         return order.indexOf(a.section) < order.indexOf(b.section);
                     });
    return {backLabel, BackLabelFile::Read};
}

BackLabelRead ReadBackLabel(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, BackLabelFile::Damaged};
    BackLabelRead read = ReadBackLabel(file);
    if (file.error() != QFileDevice::NoError)
        return {{}, BackLabelFile::Damaged};
    return read;
}

QByteArray BackLabelText(const BackLabel& backLabel) {
    QByteArray out;
    out += "[Retro]\n";
    // A list still as typed by hand stays so until the user has seen what it reads as.
    const bool typed = !backLabel.ingredientsTyped.isEmpty();
    WriteIniLine(
        out, "Ingredienti",
        Escaped(typed ? backLabel.ingredientsTyped : LegacyIngredientsText(backLabel.ingredients)));
    WriteIniLine(out, "TestoLibero", Escaped(backLabel.freeText));
    WriteOtherLines(out, backLabel.other, Retro);
    out += "\n[Analisi]\n";
    for (std::size_t i = 0; i < AnalyteCount; ++i)
        WriteIniLine(out, AnalyteKeys[i], NumberText(backLabel.analysis[i]));
    WriteOtherLines(out, backLabel.other, Analisi);
    out += "\n[Nutrizione]\n";
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        const NutrientValue& value = backLabel.nutrition[i];
        WriteIniLine(out, NutrientKeys[i],
                     value.negligible ? Negligible : NumberText(value.amount));
    }
    WriteOtherLines(out, backLabel.other, Nutrizione);
    out += "\n[Imballaggio]\n";
    for (std::size_t i = 0; i < ComponentCount; ++i)
        WriteIniLine(out, ComponentKeys[i], backLabel.packaging[i]);
    WriteOtherLines(out, backLabel.other, Imballaggio);
    // Files of cards without codes stay as they were before the codes came.
    const bool otherCodes =
        std::any_of(backLabel.other.begin(), backLabel.other.end(),
                    [](const OtherLine& line) { return line.section == Codici; });
    if (!backLabel.ean.isEmpty() || backLabel.printEan || backLabel.eLabel ||
        backLabel.bottles > 0 || otherCodes) {
        out += "\n[Codici]\n";
        WriteIniLine(out, "EAN", backLabel.ean);
        WriteIniLine(out, "StampaEAN",
                     backLabel.printEan ? QStringLiteral("1") : QStringLiteral("0"));
        WriteIniLine(out, "ELabel", backLabel.eLabel ? QStringLiteral("1") : QStringLiteral("0"));
        if (backLabel.bottles > 0)
            WriteIniLine(out, "Bottiglie", QString::number(backLabel.bottles));
        WriteOtherLines(out, backLabel.other, Codici);
    }
    const bool otherItems =
        std::any_of(backLabel.other.begin(), backLabel.other.end(),
                    [](const OtherLine& line) { return line.section == IngredientiSection; });
    if ((!typed && !backLabel.ingredients.isEmpty()) || otherItems) {
        out += "\n[Ingredienti]\n";
        for (qsizetype i = 0; !typed && i < backLabel.ingredients.size(); ++i) {
            const Ingredient& item = backLabel.ingredients.at(i);
            WriteIniLine(out, QStringLiteral("Voce%1").arg(i + 1).toUtf8().constData(),
                         item.isFree() ? FreeMark + Escaped(item.text) : item.term);
        }
        WriteOtherLines(out, backLabel.other, IngredientiSection);
    }
    const bool otherDesign =
        std::any_of(backLabel.other.begin(), backLabel.other.end(),
                    [](const OtherLine& line) { return line.section == ModelloSection; });
    if (!backLabel.design.isEmpty() || otherDesign) {
        out += "\n[Modello]\n";
        if (!backLabel.design.isEmpty())
            WriteIniLine(out, "Nome", backLabel.design);
        WriteOtherLines(out, backLabel.other, ModelloSection);
    }
    // Sections of later versions, in the order they were read.
    const QStringList order = SectionOrder(backLabel.other);
    for (qsizetype i = KnownSections.size(); i < order.size(); ++i) {
        out += "\n[" + order[i].toUtf8() + "]\n";
        WriteOtherLines(out, backLabel.other, order[i]);
    }
    return out;
}

bool WriteBackLabel(const QDir& programFolder, Orientation orientation, int position,
                    const BackLabel& backLabel, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!programFolder.mkpath(BackLabelFolder(orientation)))
        return fail(QCoreApplication::translate("BackLabel", "la cartella %1 non si può creare")
                        .arg(QDir::toNativeSeparators(
                            programFolder.filePath(BackLabelFolder(orientation)))));
    QSaveFile file(BackLabelPath(programFolder, orientation, position));
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Left uncommitted, the new content goes with the QSaveFile and the old file stays.
    if (!WriteWhole(file, BackLabelText(backLabel)) || !CommitWhole(file))
        return fail(file.errorString());
    return true;
}
