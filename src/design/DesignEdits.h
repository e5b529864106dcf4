#pragma once

#include "Design.h"

#include <QList>
#include <QRectF>
#include <QStringList>

// The changes a user makes to a design, as plain functions from one design to the next: the
// design screen shows them and keeps each before and after for undo.

/// Where a moved box lands once it snaps, and the lines that show why (mm from the label's
/// top-left corner): vertical lines by their x, horizontal ones by their y.
struct Snapped {
    QRectF mm;
    QList<double> verticalLines;
    QList<double> horizontalLines;
};

/// Snaps `moved`, the place a drag gives the boxes `moving` together, to what lies within
/// `toleranceMm`: the label's edges and centre lines, the edges and centres of the design's
/// other shown boxes, and, on each side that finds none of those, the grid of `gridMm` (0:
/// none). Each axis snaps on its own; the lines are those it snapped to, grid aside.
Snapped SnapMove(const QRectF& moved, const Design& design, const QStringList& moving,
                 double gridMm, double toleranceMm);

/// Snaps one edge that a resize moves, at `value` mm: a vertical edge (`across`) to the x of
/// the label's edges and centre line and of the other shown boxes' edges and centres, a
/// horizontal one to their y; failing those, to the grid of `gridMm` (0: none). The line
/// snapped to, grid aside, is added to `lines`.
double SnapEdge(double value, bool across, const Design& design, const QString& moving,
                double gridMm, double toleranceMm, QList<double>* lines = nullptr);

/// How boxes are lined up.
enum class Alignment { Left, Centre, Right, Top, Middle, Bottom };

/// The boxes `names` lined up on the one that lies furthest that way (for Centre and Middle,
/// on the centre of them all together); a single box lines up on the label instead.
Design Aligned(const Design& design, const QStringList& names, Alignment how);

/// The box centred on the label across and down.
Design CentredOnLabel(const Design& design, const QString& name);

/// The box drawn one step over (or under) the next box it overlaps, swapping their order.
Design BroughtForward(const Design& design, const QString& name);
Design SentBack(const Design& design, const QString& name);

/// A fixed text or picture added over everything, in the middle of the label, and its name
/// (`Testo<n>` or `Immagine<n>`, the first number free).
Design WithFixedText(const Design& design, const QString& text, QString* name = nullptr);
Design WithPicture(const Design& design, const QString& file, QString* name = nullptr);

/// A fixed object is removed; a box of the card, which every design has, is hidden instead.
Design Without(const Design& design, const QString& name);

/// The box as the standard design of its orientation has it (a fixed object is left as it is),
/// or the whole design as the standard, its name and folder kept.
Design RestoredBox(const Design& design, const QString& name);
Design Restored(const Design& design);
