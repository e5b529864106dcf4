/*
 * Reads and writes the label-sheet format, the per-printer correction and the last printer through
 * the program's settings file, handled as one flat map of "Section/Key" strings. FormatFrom and
 * CorrectionFrom turn that map into values, and each missing or unparsable entry falls back on its
 * own default. Each Read function reads the file afresh. WriteSheetSettings first reads the file
 * and compares it through the same two functions, then passes WriteProgramSettings only the keys
 * it sets.
 */
#include "SheetSettings.h"

#include "archive/ProgramSettings.h"

#include <optional>

namespace {

const QString Format = QStringLiteral("Foglio/Formato");
const QString Columns = QStringLiteral("Foglio/Colonne");
const QString Rows = QStringLiteral("Foglio/Righe");
const QString LeftMargin = QStringLiteral("Foglio/MargineSinistro");
const QString TopMargin = QStringLiteral("Foglio/MargineSuperiore");
const QString HorizontalPitch = QStringLiteral("Foglio/PassoOrizzontale");
const QString VerticalPitch = QStringLiteral("Foglio/PassoVerticale");
const QString Turn = QStringLiteral("Foglio/Ruota");
const QString LastPrinter = QStringLiteral("Foglio/Stampante");
const QString Feed = QStringLiteral("Foglio/Alimentazione");

// For printer "Ufficio" and axis "X" this gives "Correzione/Ufficio/X". Reading and writing both
// pass it through NormalisedSettingKey, so they use the same key.
QString CorrectionKey(const QString& printer, const char* axis) {
    return QStringLiteral("Correzione/") + printer + u'/' + QLatin1String(axis);
}

using Values = SettingValues;

std::optional<double> Number(const Values& values, const QString& key) {
    bool ok = false;
    const double number = values.value(key).toString().trimmed().toDouble(&ok);
    return ok && qIsFinite(number) ? std::optional(number) : std::nullopt;
}

// Whole numbers only: "3" gives 3, but "3.0" gives nothing.
std::optional<int> Whole(const Values& values, const QString& key) {
    bool ok = false;
    const int number = values.value(key).toString().trimmed().toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Case and surrounding spaces are ignored, so " SÌ " reads as true. Any other word gives nothing
// rather than false.
std::optional<bool> Flag(const Values& values, const QString& key) {
    const QString text = values.value(key).toString().trimmed().toLower();
    if (text == u"true" || text == u"1" || text == u"si" || text == u"sì")
        return true;
    if (text == u"false" || text == u"0" || text == u"no")
        return false;
    return std::nullopt;
}

// Uses ten significant digits in the shortest form, so 12.5 is written "12.5" and Number reads it
// back unchanged.
QString Decimal(double number) {
    return QString::number(number, 'g', 10);
}

// The grid is read whatever the kind, and each field falls back on CustomSheet's own default alone
// before the whole grid goes through Clamped. An unknown kind gives Single and an unknown feed
// gives ShortEdge.
SheetFormat FormatFrom(const Values& values) {
    SheetFormat format;
    format.Kind = SheetKindFromKey(values.value(Format).toString()).value_or(SheetKind::Single);
    CustomSheet& custom = format.Custom;
    const CustomSheet defaults;
    custom.Columns = Whole(values, Columns).value_or(defaults.Columns);
    custom.Rows = Whole(values, Rows).value_or(defaults.Rows);
    custom.LeftMargin = Number(values, LeftMargin).value_or(defaults.LeftMargin);
    custom.TopMargin = Number(values, TopMargin).value_or(defaults.TopMargin);
    custom.HorizontalPitch = Number(values, HorizontalPitch).value_or(defaults.HorizontalPitch);
    custom.VerticalPitch = Number(values, VerticalPitch).value_or(defaults.VerticalPitch);
    custom.Turn = Flag(values, Turn).value_or(defaults.Turn);
    custom = Clamped(custom);
    format.Feed = FeedFromKey(values.value(Feed).toString()).value_or(RollFeed::ShortEdge);
    return format;
}

// No key is looked up for an empty printer. Otherwise each axis defaults to 0 and goes through
// ClampedCorrection.
QPointF CorrectionFrom(const Values& values, const QString& printer) {
    if (printer.isEmpty())
        return {};
    const auto axis = [&](const char* name) {
        return ClampedCorrection(
            Number(values, NormalisedSettingKey(CorrectionKey(printer, name))).value_or(0));
    };
    return {axis("X"), axis("Y")};
}

} // namespace

SheetFormat ReadSheetFormat(const QDir& programFolder) {
    // A file that cannot be read is taken as an empty map, so every value comes from FormatFrom's
    // defaults.
    return FormatFrom(ReadProgramSettings(programFolder).value_or(Values()));
}

QPointF ReadCorrection(const QDir& programFolder, const QString& printer) {
    return CorrectionFrom(ReadProgramSettings(programFolder).value_or(Values()), printer);
}

QString ReadLastPrinter(const QDir& programFolder) {
    return ReadProgramSettings(programFolder)
        .value_or(Values())
        .value(LastPrinter)
        .toString()
        .trimmed();
}

bool WriteSheetSettings(const QDir& programFolder, const SheetFormat& format,
                        const QString& printer, QPointF correction, const QString& lastPrinter) {
    // When the file cannot be read, nothing is written and the call returns false.
    const std::optional<Values> before = ReadProgramSettings(programFolder);
    if (!before)
        return false;
    // Nothing is written while the file says the same, so printing as it comes leaves no file.
    const SheetFormat current = FormatFrom(*before);
    // The grid counts only for a custom kind and the feed only for a roll. The wanted grid is
    // clamped first because FormatFrom always gives back a clamped one.
    const bool sameFormat =
        current.Kind == format.Kind &&
        (format.Kind != SheetKind::Custom || current.Custom == Clamped(format.Custom)) &&
        (format.Kind != SheetKind::Roll || current.Feed == format.Feed);
    const QPointF clamped(ClampedCorrection(correction.x()), ClampedCorrection(correction.y()));
    // An empty printer or lastPrinter is left out of this comparison, as it is left out of the
    // keys written below. The last printer is compared with the stored text as it stands.
    if (sameFormat && (printer.isEmpty() || CorrectionFrom(*before, printer) == clamped) &&
        (lastPrinter.isEmpty() || before->value(LastPrinter).toString() == lastPrinter))
        return true;

    // Holds only the keys this call sets: the grid only for a custom kind, the feed only for a
    // roll, and the correction under the same normalised keys it is read from.
    Values ours;
    ours.insert(Format, SheetKey(format.Kind));
    if (format.Kind == SheetKind::Custom) {
        const CustomSheet custom = Clamped(format.Custom);
        ours.insert(Columns, QString::number(custom.Columns));
        ours.insert(Rows, QString::number(custom.Rows));
        ours.insert(LeftMargin, Decimal(custom.LeftMargin));
        ours.insert(TopMargin, Decimal(custom.TopMargin));
        ours.insert(HorizontalPitch, Decimal(custom.HorizontalPitch));
        ours.insert(VerticalPitch, Decimal(custom.VerticalPitch));
        ours.insert(Turn, custom.Turn ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (format.Kind == SheetKind::Roll)
        ours.insert(Feed, FeedKey(format.Feed));
    if (!lastPrinter.isEmpty())
        ours.insert(LastPrinter, lastPrinter);
    if (!printer.isEmpty()) {
        ours.insert(NormalisedSettingKey(CorrectionKey(printer, "X")), Decimal(clamped.x()));
        ours.insert(NormalisedSettingKey(CorrectionKey(printer, "Y")), Decimal(clamped.y()));
    }
    return WriteProgramSettings(programFolder, ours);
}
