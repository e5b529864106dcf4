/*
 * Works out where labels go on each kind of stock, in millimetres on an A4 portrait sheet or on a
 * roll page, and whether a label must be turned a quarter turn to fit. Die-cut stock, the user's
 * grid and the centred four-up plain sheet all build their cells through Grid, and CellsOf picks
 * among them by kind. Custom values pass through Clamped first, so a custom grid has at least one
 * cell. One table ties each kind to its settings key and its translatable name, and the lookups
 * read it in both directions.
 */
#include "SheetFormat.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

// Die-cut stock: a grid of cells of a fixed size, in millimetres.
struct Stock {
    // The corner of the first cell lies at left and top; the pitch runs from one cell's corner to
    // the next, so a pitch wider than the cell leaves a gutter.
    int columns;
    int rows;
    double left;
    double top;
    double pitchX;
    double pitchY;
    QSizeF cell;
};

// The second column starts at 4.65 + 101.6 = 106.25 mm and ends at 205.35 mm, inside the 210 mm
// sheet, with a 2.5 mm gutter between the columns.
const Stock AveryL7169{2, 2, 4.65, 9.5, 101.6, 139, {99.1, 139}};
// The cells touch and fill the sheet edge to edge: 2 x 105 = 210 mm across, 2 x 148 = 296 mm down.
const Stock Herma10809{2, 2, 0, 0, 105, 148, {105, 148}};
const Stock FourUp98x144{2, 2, 5, 4.5, 102, 144, {98, 144}};

// The four-up plain sheet: labels this far apart, the block centred on the sheet.
constexpr double A4FourGap = 5;

// Where the single label lies, as it always has: 10 mm from the left and top edges.
constexpr double SingleMargin = 10;

// The slack keeps a label of exactly the room's size counting as a fit after floating-point
// arithmetic.
bool Fits(QSizeF label, QSizeF room) {
    constexpr double Slack = 1e-9;
    return label.width() <= room.width() + Slack && label.height() <= room.height() + Slack;
}

// Cells come row by row, left to right, the order SheetCells promises; zero columns or rows give
// no cells.
std::vector<QRectF> Grid(int columns, int rows, QPointF origin, QSizeF pitch, QSizeF cell) {
    std::vector<QRectF> cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            cells.emplace_back(origin + QPointF(column * pitch.width(), row * pitch.height()),
                               cell);
    }
    return cells;
}

// The cells stay the stock's own whatever the label; a label that fits neither way stays unturned.
SheetCells DieCut(const Stock& stock, QSizeF label) {
    // Turned only where the label fits the cell turned and not as it reads.
    const bool turned = !Fits(label, stock.cell) && Fits(label.transposed(), stock.cell);
    return {Grid(stock.columns, stock.rows, {stock.left, stock.top}, {stock.pitchX, stock.pitchY},
                 stock.cell),
            turned};
}

// For example, a 120 x 90 label makes a 245 x 185 block that is too wide; turned, it makes 185 x
// 245, which fits, so the cells are 90 x 120 with the block's corner at (12.5, 26).
SheetCells A4Four(QSizeF label) {
    const QSizeF sheet(SheetWidth, SheetHeight);
    const auto block = [](QSizeF size) {
        return QSizeF(2 * size.width() + A4FourGap, 2 * size.height() + A4FourGap);
    };
    // Two horizontal labels side by side are wider than the sheet: they go turned.
    const bool turned = !Fits(block(label), sheet) && Fits(block(label.transposed()), sheet);
    const QSizeF cell = turned ? label.transposed() : label;
    const QSizeF size = block(cell);
    const QPointF origin((sheet.width() - size.width()) / 2, (sheet.height() - size.height()) / 2);
    // The pitch is the cell plus the gap, so neighbouring cells lie exactly 5 mm apart.
    return {Grid(2, 2, origin, cell + QSizeF(A4FourGap, A4FourGap), cell), turned};
}

// Here turning is the user's choice, not worked out from fit; each cell is the label's size,
// turned or not.
SheetCells Custom(const CustomSheet& custom, QSizeF label) {
    const QSizeF cell = custom.Turn ? label.transposed() : label;
    return {Grid(custom.Columns, custom.Rows, {custom.LeftMargin, custom.TopMargin},
                 {custom.HorizontalPitch, custom.VerticalPitch}, cell),
            custom.Turn};
}

// Clamps first, then rounds to 0.01 mm: 7.456 becomes 7.46.
double Hundredths(double value, double low, double high) {
    return std::round(std::clamp(value, low, high) * 100) / 100;
}

struct Names {
    SheetKind kind;
    const char* key;
    const char* name;
};

// NamesOf uses the result of its search without checking it, so every SheetKind it is given needs
// an entry here.
const Names KindNames[] = {
    {SheetKind::Single, "singolo", QT_TRANSLATE_NOOP("SheetFormat", "Una etichetta per foglio A4")},
    {SheetKind::A4Four, "a4-4", QT_TRANSLATE_NOOP("SheetFormat", "A4, 4 per foglio")},
    {SheetKind::AveryL7169, "avery-l7169",
     QT_TRANSLATE_NOOP("SheetFormat", "Avery L7169 (4 per foglio, 99,1 x 139 mm)")},
    {SheetKind::Herma10809, "herma-10809",
     QT_TRANSLATE_NOOP("SheetFormat", "Herma 10809 (4 per foglio, 105 x 148 mm)")},
    {SheetKind::FourUp98x144, "4x-98x144",
     QT_TRANSLATE_NOOP("SheetFormat", "4 per foglio, 98 x 144 mm")},
    {SheetKind::Custom, "personalizzato", QT_TRANSLATE_NOOP("SheetFormat", "Personalizzato")},
    {SheetKind::Roll, "rotolo",
     QT_TRANSLATE_NOOP("SheetFormat", "Rotolo (una etichetta per pagina)")},
};

const Names& NamesOf(SheetKind kind) {
    return *std::find_if(std::begin(KindNames), std::end(KindNames),
                         [kind](const Names& names) { return names.kind == kind; });
}

} // namespace

CustomSheet Clamped(const CustomSheet& custom) {
    using namespace SheetLimits;
    CustomSheet clamped = custom;
    // Columns and rows are at least 1, and pitches at least MinPitch, so the grid is never empty;
    // Turn is copied unchanged.
    clamped.Columns = std::clamp(custom.Columns, 1, MaxColumns);
    clamped.Rows = std::clamp(custom.Rows, 1, MaxRows);
    clamped.LeftMargin = Hundredths(custom.LeftMargin, 0, MaxLeftMargin);
    clamped.TopMargin = Hundredths(custom.TopMargin, 0, MaxTopMargin);
    clamped.HorizontalPitch = Hundredths(custom.HorizontalPitch, MinPitch, MaxHorizontalPitch);
    clamped.VerticalPitch = Hundredths(custom.VerticalPitch, MinPitch, MaxVerticalPitch);
    return clamped;
}

double ClampedCorrection(double millimetres) {
    using SheetLimits::MaxCorrection;
    // 3.14 becomes 31 tenths, so 3.1; -0.04 rounds to a negative zero, which compares equal to 0
    // and is replaced by 0.0.
    const double tenths = std::round(std::clamp(millimetres, -MaxCorrection, MaxCorrection) * 10);
    return tenths == 0 ? 0.0 : tenths / 10; // never "-0"
}

QString SheetKey(SheetKind kind) {
    return QLatin1String(NamesOf(kind).key);
}

std::optional<SheetKind> SheetKindFromKey(const QString& key) {
    for (const Names& names : KindNames) {
        // Leading and trailing spaces and case are ignored, so " Rotolo " matches; an unknown key
        // gives nullopt.
        if (key.trimmed().compare(QLatin1String(names.key), Qt::CaseInsensitive) == 0)
            return names.kind;
    }
    return std::nullopt;
}

QString SheetName(SheetKind kind) {
    return QCoreApplication::translate("SheetFormat", NamesOf(kind).name);
}

SheetCells CellsOf(const SheetFormat& format, QSizeF labelMm) {
    switch (format.Kind) {
    case SheetKind::Single:
        // One cell, the label's own size, whatever that size is, and never turned.
        return {{QRectF(QPointF(SingleMargin, SingleMargin), labelMm)}, false};
    case SheetKind::A4Four:
        return A4Four(labelMm);
    case SheetKind::AveryL7169:
        return DieCut(AveryL7169, labelMm);
    case SheetKind::Herma10809:
        return DieCut(Herma10809, labelMm);
    case SheetKind::FourUp98x144:
        return DieCut(FourUp98x144, labelMm);
    case SheetKind::Custom:
        return Custom(Clamped(format.Custom), labelMm);
    case SheetKind::Roll: {
        const QSizeF page = PageSizeOf(format, labelMm);
        // The whole page is the one cell. A 100 x 50 label fed by its short edge gets a 50 x 100
        // page, which differs from the label, so it is turned.
        return {{QRectF(QPointF(), page)}, page != labelMm};
    }
    }
    // Reached only for a value outside the enumerators; it gives no cells.
    return {};
}

QSizeF PageSizeOf(const SheetFormat& format, QSizeF labelMm) {
    if (format.Kind != SheetKind::Roll)
        return {SheetWidth, SheetHeight};
    const double shortSide = std::min(labelMm.width(), labelMm.height());
    const double longSide = std::max(labelMm.width(), labelMm.height());
    // For a 100 x 50 label, ShortEdge gives a page 50 wide and 100 tall, and LongEdge gives 100 x
    // 50.
    return format.Feed == RollFeed::ShortEdge ? QSizeF(shortSide, longSide)
                                              : QSizeF(longSide, shortSide);
}

QString FeedKey(RollFeed feed) {
    return feed == RollFeed::ShortEdge ? QStringLiteral("corto") : QStringLiteral("lungo");
}

std::optional<RollFeed> FeedFromKey(const QString& key) {
    for (RollFeed feed : {RollFeed::ShortEdge, RollFeed::LongEdge}) {
        // Matched trimmed and case-insensitively against the same keys FeedKey writes.
        if (key.trimmed().compare(FeedKey(feed), Qt::CaseInsensitive) == 0)
            return feed;
    }
    return std::nullopt;
}

QString FeedName(RollFeed feed) {
    return feed == RollFeed::ShortEdge ? QCoreApplication::translate("SheetFormat", "lato corto")
                                       : QCoreApplication::translate("SheetFormat", "lato lungo");
}
