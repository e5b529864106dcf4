#pragma once

#include "SheetFormat.h"
#include "report/PreparedPage.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

/// One label of a print on its sheet.
struct LabelPlace {
    int Sheet = 0;    ///< 0 for the first sheet
    int Position = 1; ///< the cell it fills, 1 to the sheet's cell count
    QRectF Mm; ///< its box on the sheet, mm from the corner (turned: as wide as the label is high)
    bool Turned = false;
};

/// Where `count` labels of `labelMm` (as the label reads) land: one per cell from the cell at
/// `firstPosition` on (brought within 1 and the cell count), row by row, then on as many
/// further sheets as they need from their first cell; each label centred in its cell, turned as
/// the format asks, and moved by the printer's `correctionMm` (x to the right, y down).
std::vector<LabelPlace> LayOutLabels(const SheetFormat& format, QSizeF labelMm, int firstPosition,
                                     int count, QPointF correctionMm = {});

/// The size of the label on a prepared label page, in mm: the page's extent when it gives one,
/// else from the corner of its printable area to the far edges of its views (the label's
/// outline).
QSizeF LabelSize(const PreparedPage& label);

/// A4 portrait without margins: the page of every label sheet and of the test sheet.
QPageLayout LabelSheetLayout();

/// The page the labels of `format` print on, without margins: A4 for sheets; on a roll a page
/// of its own size (PageSizeOf), which a printer's driver gets as a custom size.
QPageLayout PageLayoutOf(const SheetFormat& format, QSizeF labelMm);

/// The sheets that print `count` labels of `label` (a prepared page of a label template) on
/// `format`, laid out by LayOutLabels; each label is the whole page `label`, placed and turned.
std::vector<PreparedPage> LabelSheets(const PreparedPage& label, const SheetFormat& format,
                                      int firstPosition, int count, QPointF correctionMm = {});

/// The same for labels that differ: `labels` in the order they print (a label printed twice is
/// there twice), all of one template, so of one size.
std::vector<PreparedPage>
LabelSheets(const std::vector<std::shared_ptr<const PreparedPage>>& labels,
            const SheetFormat& format, int firstPosition, QPointF correctionMm = {});

/// Which labels of a card a print gives.
enum class LabelSide { Front, Back, Both };

/// The side named on the command line: "fronte", "retro" or "entrambi"; nothing for another word.
std::optional<LabelSide> LabelSideNamed(const QString& name);

/// The same for a card's two labels: `count` fronts, `count` backs, or `count` pairs of a front
/// followed by its back in the next cell (on the next sheet, one label per sheet). Without a
/// `back`, the fronts alone whatever `side` asks, but no label at all for the back alone.
std::vector<PreparedPage> LabelSheets(const PreparedPage& front, const PreparedPage* back,
                                      LabelSide side, const SheetFormat& format, int firstPosition,
                                      int count, QPointF correctionMm = {});

/// The sheet (on a roll, the page) that shows how a printer places the cells of `format` for a
/// label of `labelMm`: the cells' outlines and positions, a cross on each cell corner and
/// millimetre rulers along the top and left edges, all moved by `correctionMm`; a few lines in the
/// first cell name the format, the printer (`printer`, empty for a PDF file) and the correction.
PreparedPage TestSheet(const SheetFormat& format, QSizeF labelMm, QPointF correctionMm,
                       const QString& printer);
