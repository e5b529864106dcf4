#pragma once

#include "report/PreparedPage.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct Design;

/// One label as a print shop gets it: the filled label, its design's artwork run past the cut
/// by `bleedMm` (LabelTemplate with bleed).
struct PrintShopLabel {
    std::shared_ptr<const PreparedPage> label;
    double bleedMm = 3;
};

/// The room round the bleed that holds the crop marks, in millimetres.
inline constexpr double CropMarkRoomMm = 10;

/// The bleed a print shop gets for a label in `design`: the design's own, or 3 mm when it has
/// none.
double PrintShopBleed(const Design& design);

/// The resolution a print shop asks of every picture at the size it prints, in dots per inch.
inline constexpr int PrintShopDpi = 300;

/// The pictures of a filled label in `design` that print coarser than a print shop asks: the
/// logo, the design's pictures and its artwork, each at the resolution its file gives at the
/// size it prints ("il logo stampa a 180 dpi: la tipografia ne chiede 300"), one Italian
/// sentence each; none when all print sharp. Drawings (SVG, PDF) print sharp at any size.
QStringList PrintShopShortfalls(const PreparedPage& label, const Design& design);

/// The colours of the PDF for a print shop.
enum class PrintShopColours {
    Rgb,  ///< as the screen and the printer have them
    Cmyk, ///< converted to CMYK by Ghostscript, as PDF/X-3 with its output intent
};

/// The Ghostscript program that converts to CMYK, found on the PATH; empty when there is none.
QString GhostscriptProgram();

/// Writes `labels` into the PDF file `path` for a print shop, one label a page: the page is the
/// label at its real size, its bleed round it and 10 mm more for the crop marks, which stand at
/// the four corners outside the bleed along the lines of the cut. Each page carries its TrimBox
/// (the label) and BleedBox (the label and its bleed); fonts are embedded and pictures kept at
/// the resolution they were read at. The old file is replaced only once the new one is whole.
/// False, with `error` saying why, when anything failed.
/// With `colours` CMYK, the file is Ghostscript's PDF/X-3 conversion of it, its output intent
/// Ghostscript's own CMYK profile (default_cmyk.icc); areas with transparency, which PDF/X-3
/// forbids, are flattened at 300 dpi.
bool WritePrintShopPdf(const QString& path, const std::vector<PrintShopLabel>& labels,
                       const QString& title, QString* error = nullptr,
                       PrintShopColours colours = PrintShopColours::Rgb);
