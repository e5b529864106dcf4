#pragma once

// Looking at painted reports: sheets as 300-dpi pictures, and what lies where on them, in
// millimetres from the sheet's top-left corner.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QTest>
#include <functional>

class Report;

inline constexpr int Dpi = 300;

/// Where a report is painted: an image; a PDF written the usual way (PaintPages); a PDF writer
/// left with margins of its own, painted page by page, as a printer that cannot print that
/// close to the edge would be.
enum class Device { Image, Pdf, PdfOwnMargins };

using Pixel = std::function<bool(QRgb)>;

bool Dark(QRgb c);
bool White(QRgb c);
/// Not white.
bool Ink(QRgb c);
bool NearColour(QRgb c, QColor want);
bool RoyalBlue(QRgb c);
bool Brown(QRgb c);
bool Gold(QRgb c);
/// Strictly: grey anti-aliased text must not pass for the bars' blue-grey.
bool SlateGrey(QRgb c);
bool Red(QRgb c);

/// Millimetres to pixels at Dpi and back.
int Px(double mm);
double Mm(int px);

/// The first position from `fromMm` towards `toMm` along a row (or column) where `match`
/// holds; NaN if none.
double FirstAlongRow(const QImage& sheet, double yMm, double fromMm, double toMm,
                     const Pixel& match);
double FirstAlongColumn(const QImage& sheet, double xMm, double fromMm, double toMm,
                        const Pixel& match);
/// The same over the columns from `leftMm` to `rightMm`, a quarter millimetre apart: the first
/// match in any of them (NaN if none), so a line of text is found whatever letters it has.
double FirstAlongColumns(const QImage& sheet, double leftMm, double rightMm, double fromMm,
                         double toMm, const Pixel& match);

/// Pixels matching `match` inside a rectangle given in millimetres.
int Count(const QImage& sheet, const QRectF& mm, const Pixel& match);
/// The pixels of the whole picture (a screen's, of any size) that match `match`.
int CountIn(const QImage& picture, const Pixel& match);
/// The bounding rectangle (mm) of what matches `match` inside a rectangle in millimetres.
QRectF Bounds(const QImage& sheet, const QRectF& mm, const Pixel& match);
/// A sheet of `size` mm, give or take the rounding of the rasteriser.
bool SheetSize(const QImage& sheet, QSizeF mm);

/// A picture of one colour.
QImage Filled(QSize size, QColor colour);

/// The prepared sheets of `report`, each as a 300-dpi picture: painted straight into an image,
/// or written to a PDF file and rasterised by poppler, so the paged-device path is covered.
QList<QImage> Sheets(Report& report, Device device);

/// One data row per device, named `name` and the device; `columns` adds the row's other values
/// after the device (an int column).
void AddDevices(const char* name, const std::function<void(QTestData&)>& columns);

/// Looking into a PDF takes pdftoppm (poppler-utils).
bool CannotLookInto(int device);

/// What `name` is found as in `report`, of page, band, text, picture and rectangle: the names
/// of the kinds, joined by commas; empty when nothing is found, and "<named ...>" when what is
/// found carries another name.
QString ObjectKinds(const Report& report, const QString& name);
