#pragma once

#include <QRectF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

/// The stock a label is printed on. Every sheet is A4 portrait; a roll's page is one label.
enum class SheetKind { Single, A4Four, AveryL7169, Herma10809, FourUp98x144, Custom, Roll };

/// Every kind, in the order the print dialog lists them.
inline constexpr std::array<SheetKind, 7> SheetKinds = {
    SheetKind::Single,       SheetKind::A4Four, SheetKind::AveryL7169, SheetKind::Herma10809,
    SheetKind::FourUp98x144, SheetKind::Custom, SheetKind::Roll};

/// Which edge of the label a roll printer takes in first: that edge is the page's width.
enum class RollFeed { ShortEdge, LongEdge };

/// A sheet the user describes: a grid of cells in millimetres from the sheet's top-left corner.
/// Each cell is the label's own size (turned when asked), its corner at the grid point.
struct CustomSheet {
    int Columns = 2;
    int Rows = 2;
    double LeftMargin = 7.5;
    double TopMargin = 26;
    double HorizontalPitch = 100;
    double VerticalPitch = 125;
    bool Turn = false;

    friend bool operator==(const CustomSheet&, const CustomSheet&) = default;
};

/// The stock chosen for printing labels; the grid counts only for SheetKind::Custom, the feed
/// only for SheetKind::Roll.
struct SheetFormat {
    SheetKind Kind = SheetKind::Single;
    CustomSheet Custom;
    RollFeed Feed = RollFeed::ShortEdge;

    friend bool operator==(const SheetFormat&, const SheetFormat&) = default;
};

/// What a custom grid and a printer correction may hold; values beyond are clamped.
namespace SheetLimits {
inline constexpr int MaxColumns = 10;
inline constexpr int MaxRows = 10;
inline constexpr double MaxLeftMargin = 210;
inline constexpr double MaxTopMargin = 297;
inline constexpr double MinPitch = 1;
inline constexpr double MaxHorizontalPitch = 210;
inline constexpr double MaxVerticalPitch = 297;
/// A printer correction lies within plus or minus this many millimetres, in tenths.
inline constexpr double MaxCorrection = 10;
} // namespace SheetLimits

/// `custom` with every value brought within SheetLimits, millimetres to hundredths.
CustomSheet Clamped(const CustomSheet& custom);
/// A correction within SheetLimits, in tenths of a millimetre.
double ClampedCorrection(double millimetres);

/// The paper every label sheet is printed on: A4, 210 x 297 mm.
inline constexpr double SheetWidth = 210;
inline constexpr double SheetHeight = 297;

/// How the settings file names a kind ("singolo", "a4-4", "avery-l7169", "herma-10809",
/// "4x-98x144", "personalizzato", "rotolo"), and the kind a name stands for.
QString SheetKey(SheetKind kind);
std::optional<SheetKind> SheetKindFromKey(const QString& key);

/// The name the user sees ("Una etichetta per foglio A4", "A4, 4 per foglio", ...).
QString SheetName(SheetKind kind);

/// The cells of a sheet for a label of `labelMm` (width and height as the label reads), and
/// whether the label is turned a quarter turn to fit them.
struct SheetCells {
    /// Millimetres from the sheet's top-left corner, in order of position: row by row from the
    /// top, left to right within a row.
    std::vector<QRectF> Cells;
    bool Turned = false;
};

/// One label per sheet at 10 mm from the top-left corner; four labels 5 mm apart, centred on
/// the sheet; die-cut stock with its own cells, the label centred in each and turned where it
/// only fits turned; the user's grid; or, on a roll, the whole page, turned when the feed
/// makes the page's width the label's other side.
SheetCells CellsOf(const SheetFormat& format, QSizeF labelMm);

/// The page the labels of `format` are printed on, in mm: A4 for every sheet, the label's own
/// size on a roll, as wide as the edge the printer takes in first.
QSizeF PageSizeOf(const SheetFormat& format, QSizeF labelMm);

/// How the settings file names a feed ("corto", "lungo"), the feed a name stands for, and the
/// name the user sees ("lato corto", "lato lungo").
QString FeedKey(RollFeed feed);
std::optional<RollFeed> FeedFromKey(const QString& key);
QString FeedName(RollFeed feed);
