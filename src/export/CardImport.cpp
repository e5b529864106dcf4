#include "CardImport.h"

#include "archive/AnsiText.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/Logo.h"
#include "archive/Withdrawn.h"
#include "backlabel/Ean.h"
#include "backlabel/Ingredients.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("CardImport", text);
}

struct FieldNames {
    ImportField field;
    const char* caption;
    // Names a column may go by, as Normalised() leaves them.
    std::initializer_list<const char*> names;
};

// The packaging's materials go by their full names only: a column "Bottiglia" or "Etichetta"
// is as likely the bottle's size or the label's text.
const FieldNames Fields[] = {
    {ImportField::Prodotto,
     QT_TRANSLATE_NOOP("CardImport", "Prodotto"),
     {"prodotto", "product", "vino", "wine", "denominazione", "nome", "nomevino", "winename",
      "nomeprodotto", "articolo"}},
    {ImportField::Imbottigliatore,
     QT_TRANSLATE_NOOP("CardImport", "Imbottigliatore"),
     {"imbottigliatore", "bottler", "bottledby", "imbottigliatoda", "produttore", "producer",
      "cantina", "winery", "azienda", "fattoria"}},
    {ImportField::Lotto,
     QT_TRANSLATE_NOOP("CardImport", "Lotto"),
     {"lotto", "lot", "batch", "nlotto", "numerolotto", "lotno", "lotnumber", "codicelotto"}},
    {ImportField::Prezzo,
     QT_TRANSLATE_NOOP("CardImport", "Prezzo"),
     {"prezzo", "price", "euro", "eur", "prezzoeuro", "prezzoeur", "prezzodivendita", "prezzoivato",
      "prezzounitario", "priceeur", "costo"}},
    {ImportField::Cima,
     QT_TRANSLATE_NOOP("CardImport", "Etichetta rigo 1"),
     {"etichettarigo1", "cima"}},
    {ImportField::Nome,
     QT_TRANSLATE_NOOP("CardImport", "Etichetta rigo 2"),
     {"etichettarigo2", "nomeinetichetta"}},
    {ImportField::Sottotitolo,
     QT_TRANSLATE_NOOP("CardImport", "Etichetta rigo 4"),
     {"etichettarigo4", "sottotitolo", "subtitle"}},
    {ImportField::Rigo01,
     QT_TRANSLATE_NOOP("CardImport", "Etichetta rigo 5"),
     {"etichettarigo5", "rigo01", "rigo1"}},
    {ImportField::Rigo02,
     QT_TRANSLATE_NOOP("CardImport", "Etichetta rigo 6"),
     {"etichettarigo6", "rigo02", "rigo2"}},
    {ImportField::Rigo03,
     QT_TRANSLATE_NOOP("CardImport", "Etichetta rigo 7"),
     {"etichettarigo7", "rigo03", "rigo3"}},
    {ImportField::Rigo04,
     QT_TRANSLATE_NOOP("CardImport", "Etichetta rigo 8"),
     {"etichettarigo8", "rigo04", "rigo4"}},
    {ImportField::Rosso,
     QT_TRANSLATE_NOOP("CardImport", "Etichetta rigo 3"),
     {"etichettarigo3", "rosso", "rigarossa"}},
    {ImportField::Calce,
     QT_TRANSLATE_NOOP("CardImport", "Etichetta rigo 9"),
     {"etichettarigo9", "calce", "piede"}},
    {ImportField::Note,
     QT_TRANSLATE_NOOP("CardImport", "Note"),
     {"note", "notes", "annotazioni", "osservazioni"}},
    {ImportField::Ingredienti,
     QT_TRANSLATE_NOOP("CardImport", "Ingredienti"),
     {"ingredienti", "ingredients", "elencoingredienti"}},
    {ImportField::TestoLibero,
     QT_TRANSLATE_NOOP("CardImport", "Testo libero"),
     {"testolibero", "freetext", "testoretro", "testoretroetichetta"}},
    {ImportField::Alcol,
     QT_TRANSLATE_NOOP("CardImport", "Alcol % vol"),
     {"alcol", "alcool", "alcohol", "alcolvol", "alcoolvol", "alcoholvol", "vol",
      "titoloalcolometrico", "titoloalcolometricovolumico", "gradazione", "gradazionealcolica",
      "abv"}},
    {ImportField::Zuccheri,
     QT_TRANSLATE_NOOP("CardImport", "Zuccheri g/l"),
     {"zuccheri", "zuccheriresidui", "residuozuccherino", "sugar", "sugars", "residualsugar"}},
    {ImportField::Acidita,
     QT_TRANSLATE_NOOP("CardImport", "Acidità totale g/l"),
     {"acidita", "aciditatotale", "acidity", "totalacidity"}},
    {ImportField::Glicerolo,
     QT_TRANSLATE_NOOP("CardImport", "Glicerolo g/l"),
     {"glicerolo", "glicerina", "glycerol", "glycerine"}},
    {ImportField::Ean,
     QT_TRANSLATE_NOOP("CardImport", "EAN"),
     {"ean", "ean13", "codiceean", "barcode", "codiceabarre", "gtin", "gtin13"}},
    {ImportField::Bottiglia,
     QT_TRANSLATE_NOOP("CardImport", "Materiale bottiglia"),
     {"materialebottiglia", "bottlematerial"}},
    {ImportField::Tappo,
     QT_TRANSLATE_NOOP("CardImport", "Materiale tappo"),
     {"materialetappo", "closurematerial"}},
    {ImportField::Capsula,
     QT_TRANSLATE_NOOP("CardImport", "Materiale capsula"),
     {"materialecapsula", "capsulematerial"}},
    {ImportField::Gabbietta,
     QT_TRANSLATE_NOOP("CardImport", "Materiale gabbietta"),
     {"materialegabbietta", "cagematerial"}},
    {ImportField::Etichetta,
     QT_TRANSLATE_NOOP("CardImport", "Materiale etichetta"),
     {"materialeetichetta", "labelmaterial"}},
    {ImportField::Bottiglie,
     QT_TRANSLATE_NOOP("CardImport", "Bottiglie del lotto"),
     {"bottiglie", "bottles", "bottigliedellotto", "nbottiglie", "numerobottiglie", "quantita",
      "quantity"}},
};

const FieldNames& NamesOf(ImportField field) {
    return *std::find_if(std::begin(Fields), std::end(Fields),
                         [field](const FieldNames& names) { return names.field == field; });
}

// A column's name as compared: what stands in brackets (a unit) dropped, accents and letter
// case aside, "€" read as "euro", only letters and digits kept.
QString Normalised(const QString& name) {
    static const QRegularExpression Brackets(QStringLiteral("\\([^)]*\\)|\\[[^]]*\\]"));
    QString bare = name;
    bare.remove(Brackets);
    if (bare.trimmed().isEmpty())
        bare = name; // "(g/l)" alone stays what it is
    bare.replace(QChar(0x20AC), QStringLiteral("euro"));
    QString kept;
    for (const QChar c : bare.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            kept += c.toLower();
    }
    return kept;
}

bool IsCardField(ImportField field) {
    return int(field) <= int(ImportField::Note);
}

// The card's field of an import field, in record order.
std::size_t CardIndex(ImportField field) {
    return std::size_t(field);
}

// A figure of the analysis: a decimal comma or point, nothing else.
std::optional<double> Figure(const QString& text) {
    QString bare = text.trimmed();
    bare.replace(u',', u'.');
    if (!QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)?$")).match(bare).hasMatch())
        return std::nullopt;
    return bare.toDouble();
}

QString Key(const QString& product, const QString& lot) {
    return product.trimmed().toLower() + u'\n' + lot.trimmed().toLower();
}

} // namespace

std::optional<double> PriceAmount(const QString& text) {
    QString bare = text;
    bare.remove(QChar(0x20AC));
    bare.remove(QRegularExpression(QStringLiteral("(?i)\\beur(o)?\\b")));
    bare.remove(QRegularExpression(QStringLiteral("\\s")));
    if (bare.isEmpty() ||
        !QRegularExpression(QStringLiteral("^\\d[\\d.,]*$")).match(bare).hasMatch())
        return std::nullopt;
    const qsizetype comma = bare.lastIndexOf(u',');
    const qsizetype point = bare.lastIndexOf(u'.');
    QString c;
    const auto grouped = [](const QString& whole, QChar separator) {
        // Thousands in groups of three: "1.250" or "12.345.678".
        const QStringList groups = whole.split(separator);
        for (qsizetype i = 1; i < groups.size(); ++i) {
            if (groups[i].size() != 3)
                return false;
        }
        return !groups.front().isEmpty() && groups.front().size() <= 3;
    };
    if (comma >= 0 && point >= 0) {
        // The later one is the decimal separator, the other groups thousands.
        const QChar decimal = comma > point ? QChar(u',') : QChar(u'.');
        const QChar group = comma > point ? QChar(u'.') : QChar(u',');
        const QString whole = bare.left(std::max(comma, point));
        const QString fraction = bare.mid(std::max(comma, point) + 1);
        if (fraction.contains(group) || whole.count(decimal) > 0 || !grouped(whole, group))
            return std::nullopt;
        c = QString(whole).remove(group) + u'.' + fraction;
    } else if (comma >= 0 || point >= 0) {
        // One kind of separator: a comma is decimal ("12,5"), and so is a point unless it
        // groups thousands ("12.50" but "1.250"); several of one kind group thousands.
        const QChar separator = comma >= 0 ? QChar(u',') : QChar(u'.');
        const QStringList parts = bare.split(separator);
        if (parts.size() == 2 && !parts[1].isEmpty() && (separator == u',' || parts[1].size() != 3))
            c = parts[0] + u'.' + parts[1];
        else if (grouped(bare, separator))
            c = QString(bare).remove(separator);
        else
            return std::nullopt;
    } else {
        c = bare;
    }
    const QByteArray bytes = c.toLatin1();
    double value = 0;
    const auto [end, error] =
        std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (error != std::errc() || end != bytes.constData() + bytes.size() || !std::isfinite(value) ||
        value >= 1e12)
        return std::nullopt;
    return value;
}

QString ImportFieldText(const TScheda& card, const BackLabel& back, ImportField field) {
    if (field == ImportField::None)
        return {};
    if (IsCardField(field))
        return LoadText(card, CardIndex(field));
    switch (field) {
    case ImportField::Ingredienti:
        return back.ingredientsTyped.isEmpty() ? LegacyIngredientsText(back.ingredients)
                                               : back.ingredientsTyped;
    case ImportField::TestoLibero:
        return back.freeText;
    case ImportField::Alcol:
    case ImportField::Zuccheri:
    case ImportField::Acidita:
    case ImportField::Glicerolo: {
        const Amount& amount = back.analysis[std::size_t(int(field) - int(ImportField::Alcol))];
        return amount ? QString::number(*amount, 'g', 10).replace(u'.', u',') : QString();
    }
    case ImportField::Ean:
        return back.ean;
    case ImportField::Bottiglie:
        return back.bottles > 0 ? QString::number(back.bottles) : QString();
    default:
        return back.packaging[std::size_t(int(field) - int(ImportField::Bottiglia))];
    }
}

QString ImportFieldCaption(ImportField field) {
    if (field == ImportField::None)
        return Tr("(non importare)");
    return QCoreApplication::translate("CardImport", NamesOf(field).caption);
}

std::vector<ImportField> MatchColumns(const QStringList& header) {
    QHash<QString, ImportField> byName;
    for (const FieldNames& names : Fields) {
        byName.insert(Normalised(QCoreApplication::translate("CardImport", names.caption)),
                      names.field);
        for (const char* name : names.names)
            byName.insert(QLatin1String(name), names.field);
    }
    std::vector<ImportField> columns;
    std::vector<bool> taken(ImportFieldCount, false);
    for (const QString& name : header) {
        const ImportField field = byName.value(Normalised(name), ImportField::None);
        if (field != ImportField::None && !taken[std::size_t(field)]) {
            taken[std::size_t(field)] = true;
            columns.push_back(field);
        } else {
            columns.push_back(ImportField::None);
        }
    }
    return columns;
}

ImportPlan PlanImport(const TableRead& table, const std::vector<ImportField>& columns,
                      const std::vector<TScheda>& existing, const ImportChoices& choices) {
    ImportPlan plan;
    QHash<QString, QString> seen; // product and lot: where they are already
    for (std::size_t i = 0; i < existing.size(); ++i)
        seen.insert(Key(LoadText(existing[i].Prodotto), LoadText(existing[i].Lotto)),
                    Tr("della scheda %1 dell'archivio").arg(i + 1));
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const QStringList& cells = table.rows[r];
        // The row as the spreadsheet numbers it, blank rows before it counted.
        const int row = r < table.rowNumbers.size() ? table.rowNumbers[r] : int(r) + 1;
        ++plan.rows;
        ImportedCard imported;
        imported.row = row;
        std::vector<ImportNote> notes;
        bool leftOut = false;
        bool anything = false;
        const auto note = [&](ImportField field, const QString& text, bool out = false) {
            notes.push_back(
                {row, Tr("Riga %1, %2: %3").arg(row).arg(ImportFieldCaption(field), text), out});
            leftOut |= out;
        };
        for (std::size_t c = 0; c < columns.size() && c < std::size_t(cells.size()); ++c) {
            const ImportField field = columns[c];
            const QString text = TrimText(cells[qsizetype(c)]);
            if (field == ImportField::None || text.isEmpty())
                continue;
            anything = true;
            if (field == ImportField::Prezzo) {
                const std::optional<double> amount = PriceAmount(text);
                if (!amount) {
                    note(field, Tr("\"%1\" non è un importo: la riga resta fuori.").arg(text),
                         true);
                    continue;
                }
                const QString stored = QString::number(*amount, 'f', 2).replace(u'.', u',');
                // A price in tenths of a cent is rounded to the cent, and said.
                if (std::abs(*amount * 100 - std::round(*amount * 100)) > 1e-6)
                    note(field, Tr("%1 arrotondato a %2.").arg(text, stored));
                StoreText(imported.card, CardIndex(field), stored);
                continue;
            }
            if (IsCardField(field)) {
                const std::size_t index = CardIndex(field);
                // The card's fields are lines of the label: a cell's line breaks become blanks.
                static const QRegularExpression Breaks(QStringLiteral("\\s*[\r\n]+\\s*"));
                QString line = text;
                if (line.contains(Breaks)) {
                    line.replace(Breaks, QStringLiteral(" "));
                    note(field, Tr("gli a capo diventano spazi."));
                }
                const QStringList missing = Unstorable(line);
                if (!missing.isEmpty())
                    note(field, Tr("i caratteri %1 non possono essere archiviati e diventano "
                                   "\"?\".")
                                    .arg(missing.join(u' ')));
                QString stored = line;
                const int capacity = SchedaFields[index].Capacity;
                if (!FitsField(index, stored)) {
                    if (!choices.cutTooLong) {
                        note(field,
                             Tr("testo troppo lungo (%1 caratteri, ne entrano %2): la riga resta "
                                "fuori.")
                                 .arg(line.size())
                                 .arg(capacity),
                             true);
                        continue;
                    }
                    while (!stored.isEmpty() && !FitsField(index, stored))
                        stored.chop(1);
                    note(field, Tr("testo troppo lungo (%1 caratteri, ne entrano %2): tagliato "
                                   "a \"%3\".")
                                    .arg(line.size())
                                    .arg(capacity)
                                    .arg(stored));
                }
                StoreText(imported.card, index, stored);
                continue;
            }
            BackLabel& back = imported.backLabel;
            imported.hasBackLabel = true;
            switch (field) {
            case ImportField::Ingredienti: {
                const IngredientsImport read = ImportIngredients(text);
                back.ingredients = read.list;
                // Kept as typed unless the list writes it back the same (an export's own).
                if (LegacyIngredientsText(read.list) != text)
                    back.ingredientsTyped = text;
                if (!read.free.isEmpty())
                    note(field, Tr("il dizionario non conosce %1: resta testo libero.")
                                    .arg(read.free.join(QStringLiteral(", "))));
                break;
            }
            case ImportField::TestoLibero:
                back.freeText = text;
                break;
            case ImportField::Alcol:
            case ImportField::Zuccheri:
            case ImportField::Acidita:
            case ImportField::Glicerolo: {
                const std::optional<double> figure = Figure(QString(text).remove(
                    QRegularExpression(QStringLiteral("\\s*(%\\s*vol|% ?|g/l)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption)));
                if (!figure) {
                    note(field, Tr("\"%1\" non è un numero: resta vuoto.").arg(text));
                    break;
                }
                back.analysis[std::size_t(int(field) - int(ImportField::Alcol))] = *figure;
                break;
            }
            case ImportField::Ean: {
                const EanCheck check = CheckEan(text);
                if (!check.error.isEmpty()) {
                    note(field, Tr("%1 Tenuto come scritto.").arg(check.error));
                    back.ean = text;
                } else {
                    back.ean = check.digits;
                }
                break;
            }
            case ImportField::Bottiglia:
            case ImportField::Tappo:
            case ImportField::Capsula:
            case ImportField::Gabbietta:
            case ImportField::Etichetta:
                back.packaging[std::size_t(int(field) - int(ImportField::Bottiglia))] = text;
                break;
            case ImportField::Bottiglie: {
                bool ok = false;
                const int bottles = QString(text).remove(u'.').toInt(&ok);
                if (!ok || bottles < 0) {
                    note(field, Tr("\"%1\" non è un numero di bottiglie: resta vuoto.").arg(text));
                    break;
                }
                back.bottles = bottles;
                break;
            }
            default:
                break;
            }
        }
        if (!anything) {
            notes.push_back({row,
                             Tr("Riga %1: nessuna colonna importata ha un valore: la riga "
                                "resta fuori.")
                                 .arg(row),
                             true});
            leftOut = true;
        }
        if (!leftOut) {
            const QString product = LoadText(imported.card.Prodotto);
            const QString lot = LoadText(imported.card.Lotto);
            const QString key = Key(product, lot);
            if (seen.contains(key)) {
                const QString where = seen.value(key);
                if (choices.addDuplicates)
                    notes.push_back({row,
                                     Tr("Riga %1: stessi prodotto e lotto %2: aggiunta lo stesso.")
                                         .arg(row)
                                         .arg(where),
                                     false});
                else {
                    notes.push_back({row,
                                     Tr("Riga %1: stessi prodotto e lotto %2: la riga resta fuori.")
                                         .arg(row)
                                         .arg(where),
                                     true});
                    leftOut = true;
                }
            } else {
                seen.insert(key, Tr("della riga %1").arg(row));
            }
        }
        // A price left empty is stored as the editor stores it.
        if (LoadText(imported.card.Prezzo).isEmpty())
            StoreText(imported.card, CardIndex(ImportField::Prezzo), QStringLiteral("0,00"));
        plan.notes.insert(plan.notes.end(), notes.begin(), notes.end());
        if (leftOut)
            ++plan.leftOut;
        else
            plan.cards.push_back(imported);
    }
    return plan;
}

QStringList ImportReport(const ImportPlan& plan, const QString& archiveFile) {
    QStringList lines;
    const int count = int(plan.cards.size());
    QString summary = count == 1 ? Tr("%1: 1 scheda da aggiungere").arg(archiveFile)
                                 : Tr("%1: %2 schede da aggiungere").arg(archiveFile).arg(count);
    if (plan.leftOut > 0)
        summary += plan.leftOut == 1 ? Tr(", 1 riga lasciata fuori")
                                     : Tr(", %1 righe lasciate fuori").arg(plan.leftOut);
    lines << summary + u'.';
    for (const ImportNote& note : plan.notes)
        lines << note.text;
    return lines;
}

int ApplyImport(const QDir& programFolder, Orientation orientation, const ImportPlan& plan) {
    Archive archive = OpenArchive(programFolder, orientation, ArchiveAccess::Write);
    const int before = archive.CardCount();
    if (plan.cards.empty())
        return before + 1;
    ForgetMarksPastTheEnd(archive, programFolder, orientation);
    // A damaged piece after the last card is written over, as a card's save does; a failure
    // puts it back.
    const QByteArray tail = archive.DamagedTail();
    std::vector<TScheda> cards;
    for (const ImportedCard& imported : plan.cards)
        cards.push_back(imported.card);
    const int first = archive.AppendCards(cards);
    // The files beside each new card: its back label, written; and what an older copy of the
    // program may have left at that position (a back label, a logo), which is no part of the
    // new card and goes, as a new card's save replaces it. Each is kept until all is done.
    std::vector<std::pair<QString, std::optional<QByteArray>>> changed;
    const auto takeBack = [&] {
        for (const auto& [path, old] : changed) {
            if (old) {
                QFile file(path);
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    file.write(*old);
            } else {
                QFile::remove(path);
            }
        }
        archive.CutTo(before, tail);
    };
    const auto keep = [&changed](const QString& path) {
        QFile old(path);
        std::optional<QByteArray> bytes;
        if (old.open(QIODevice::ReadOnly))
            bytes = old.readAll();
        changed.emplace_back(path, bytes);
        return bytes.has_value();
    };
    for (std::size_t i = 0; i < plan.cards.size(); ++i) {
        const int position = first + int(i);
        const QString backPath = BackLabelPath(programFolder, orientation, position);
        const QString logoPath = LogoPath(programFolder, orientation, QString::number(position));
        QString error;
        bool done = true;
        if (plan.cards[i].hasBackLabel) {
            keep(backPath);
            done = WriteBackLabel(programFolder, orientation, position, plan.cards[i].backLabel,
                                  &error);
        } else if (keep(backPath) && !QFile::remove(backPath)) {
            done = false;
            error = QFile(backPath).errorString();
        }
        const QString failed = done ? logoPath : backPath;
        if (done && keep(logoPath) && !QFile::remove(logoPath)) {
            done = false;
            error = QFile(logoPath).errorString();
        }
        if (!done) {
            takeBack();
            throw FileError(failed, error);
        }
    }
    try {
        archive.Sync();
    } catch (const FileError&) {
        takeBack();
        throw;
    }
    // A close the system refuses is said; the cards can no longer be taken back then.
    archive.Close();
    return first;
}
