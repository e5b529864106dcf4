/*
 * Each edit returns a changed copy of the design it is given and leaves that design as it was, so
 * the caller can keep both for undo. Snapping collects candidate lines from the label and the
 * other shown boxes. SnapAxis then picks, on each axis separately, the closest line to the box's
 * start, centre or end within the tolerance, and the grid is used when none is close enough.
 * Alignment, reordering, adding, removing and restoring each find their boxes by name in the copy
 * and change only their rectangle, drawing order, visibility or membership.
 */
#include "DesignEdits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Snaps one axis: the box's start, centre and end against `targets`; the smallest move within
// the tolerance wins. The new start and the line snapped to, or none.
std::optional<std::pair<double, double>> SnapAxis(double start, double length,
                                                  const QList<double>& targets, double tolerance) {
    // `best` holds the new start and the line matched. `bestMove` starts at the largest double so
    // that the first move within tolerance is taken; a later candidate replaces it only when
    // strictly smaller, so a tie keeps the earlier one.
    std::optional<std::pair<double, double>> best;
    double bestMove = std::numeric_limits<double>::max();
    for (const double target : targets) {
        // The start, centre and end are tried against each target. Example: start 10, length 20,
        // target 31, tolerance 2: the moves are 21, 11 and 1, so only the end matches, and the new
        // start is 11.
        for (const double offset : {0.0, length / 2, length}) {
            const double move = target - (start + offset);
            if (std::abs(move) <= tolerance && std::abs(move) < bestMove) {
                bestMove = std::abs(move);
                best = {{start + move, target}};
            }
        }
    }
    return best;
}

double ToGrid(double value, double grid) {
    // A grid of 0 or less leaves the value as it is. Example: grid 5 and value 12.6 give 2.52,
    // which rounds to 3, giving 15.
    return grid > 0 ? std::round(value / grid) * grid : value;
}

int HighestOrder(const Design& design) {
    // Starting at 0 means an empty design gives 0, so the first added box gets order 1; negative
    // orders never lower the result.
    int highest = 0;
    for (const DesignBox& box : design.boxes)
        highest = std::max(highest, box.order);
    return highest;
}

QString FreeName(const Design& design, const QString& stem) {
    // Tries stem1, stem2 and so on until no box has that name. With Testo1 and Testo2 taken, the
    // result is Testo3. The loop ends because a design holds finitely many boxes.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!design.box(name))
            return name;
    }
}

Design WithFixed(const Design& design, DesignBox box, const QString& stem, QString* name) {
    Design next = design;
    // The name and order come from the unchanged input. The order is one above every existing box,
    // so the new box draws on top; moveCenter places it at the label's centre and keeps its size.
    box.name = FreeName(design, stem);
    box.order = HighestOrder(design) + 1;
    const QSizeF label = LabelSizeMm(design.orientation);
    box.mm.moveCenter(QPointF(label.width() / 2, label.height() / 2));
    next.boxes.append(box);
    if (name)
        *name = box.name;
    return next;
}

// Swaps the drawing order of `name` with the nearest box it overlaps above (`up`) or below.
Design Reordered(const Design& design, const QString& name, bool up) {
    const DesignBox* moving = design.box(name);
    if (!moving)
        return design;
    const DesignBox* swap = nullptr;
    // Only shown boxes that overlap the moving one count. Among those lying in the chosen
    // direction, the one with the nearest order wins. Example: moving order 2, going up,
    // overlapping orders 5 and 3: it swaps with 3.
    for (const DesignBox& other : design.boxes) {
        if (other.name == name || !other.visible || !other.mm.intersects(moving->mm))
            continue;
        const bool beyond = up ? other.order > moving->order : other.order < moving->order;
        if (beyond && (!swap || (up ? other.order < swap->order : other.order > swap->order)))
            swap = &other;
    }
    if (!swap)
        return design;
    // `moving` and `swap` point into the const input, so their orders are read before the copy is
    // changed. The copy's boxes are then found again by name.
    Design next = design;
    const int mine = moving->order;
    const int theirs = swap->order;
    next.box(swap->name)->order = mine;
    next.box(name)->order = theirs;
    return next;
}

} // namespace

namespace {

// The lines a moving box snaps to: the label's edges and centre lines, and the edges and centres
// of the other shown boxes.
void SnapLines(const Design& design, const QStringList& moving, QList<double>& xs,
               QList<double>& ys) {
    // The label's three lines come first, then three per shown box. Boxes in `moving` are left
    // out, so a dragged box cannot snap to itself.
    const QSizeF label = LabelSizeMm(design.orientation);
    xs = {0, label.width() / 2, label.width()};
    ys = {0, label.height() / 2, label.height()};
    for (const DesignBox& box : design.boxes) {
        if (!box.visible || moving.contains(box.name))
            continue;
        xs << box.mm.left() << box.mm.center().x() << box.mm.right();
        ys << box.mm.top() << box.mm.center().y() << box.mm.bottom();
    }
}

} // namespace

Snapped SnapMove(const QRectF& moved, const Design& design, const QStringList& moving,
                 double gridMm, double toleranceMm) {
    QList<double> xs;
    QList<double> ys;
    SnapLines(design, moving, xs, ys);
    // Starts from the unsnapped place. moveLeft and moveTop shift the rectangle and keep its size.
    Snapped snapped{moved, {}, {}};
    // The axes are independent: a line found on x does not stop y from falling back to the grid.
    if (const auto x = SnapAxis(moved.left(), moved.width(), xs, toleranceMm)) {
        snapped.mm.moveLeft(x->first);
        snapped.verticalLines << x->second;
    } else {
        snapped.mm.moveLeft(ToGrid(moved.left(), gridMm));
    }
    if (const auto y = SnapAxis(moved.top(), moved.height(), ys, toleranceMm)) {
        snapped.mm.moveTop(y->first);
        snapped.horizontalLines << y->second;
    } else {
        snapped.mm.moveTop(ToGrid(moved.top(), gridMm));
    }
    return snapped;
}

double SnapEdge(double value, bool across, const Design& design, const QString& moving,
                double gridMm, double toleranceMm, QList<double>* lines) {
    QList<double> xs;
    QList<double> ys;
    SnapLines(design, {moving}, xs, ys);
    // A length of 0 makes start, centre and end the same point, so only the edge itself is
    // matched; `across` picks the x lines.
    if (const auto line = SnapAxis(value, 0, across ? xs : ys, toleranceMm)) {
        if (lines)
            lines->append(line->second);
        return line->first;
    }
    // Snapping to the grid adds no line to `lines`.
    return ToGrid(value, gridMm);
}

Design Aligned(const Design& design, const QStringList& names, Alignment how) {
    QList<DesignBox*> boxes;
    // The pointers go into `next`, so moving them changes the returned copy. Names with no box are
    // skipped.
    Design next = design;
    for (const QString& name : names) {
        if (DesignBox* box = next.box(name))
            boxes << box;
    }
    if (boxes.isEmpty())
        return design;
    // One box lines up on the label; several on the room they take together.
    QRectF room(QPointF(), LabelSizeMm(design.orientation));
    // The room is the union of every selected box. Example: boxes spanning x 10–20 and 30–50:
    // Right puts both right edges at 50, and Centre puts both centres at 30.
    if (boxes.size() > 1) {
        room = boxes.front()->mm;
        for (const DesignBox* box : boxes)
            room |= box->mm;
    }
    for (DesignBox* box : boxes) {
        QRectF& mm = box->mm;
        switch (how) {
        case Alignment::Left:
            mm.moveLeft(room.left());
            break;
        case Alignment::Centre:
            mm.moveLeft(room.center().x() - mm.width() / 2);
            break;
        case Alignment::Right:
            mm.moveRight(room.right());
            break;
        case Alignment::Top:
            mm.moveTop(room.top());
            break;
        case Alignment::Middle:
            mm.moveTop(room.center().y() - mm.height() / 2);
            break;
        case Alignment::Bottom:
            mm.moveBottom(room.bottom());
            break;
        }
    }
    return next;
}

Design CentredOnLabel(const Design& design, const QString& name) {
    // Each call passes a one-name list, so both Centre and Middle use the label as the room.
    return Aligned(Aligned(design, {name}, Alignment::Centre), {name}, Alignment::Middle);
}

Design BroughtForward(const Design& design, const QString& name) {
    return Reordered(design, name, true);
}

Design SentBack(const Design& design, const QString& name) {
    return Reordered(design, name, false);
}

// A 40 × 6 mm text box; WithFixed names it, gives it the top order and centres it.
Design WithFixedText(const Design& design, const QString& text, QString* name) {
    DesignBox box;
    box.kind = BoxKind::Text;
    box.mm = QRectF(0, 0, 40, 6);
    box.family = QStringLiteral("Times New Roman");
    box.text = text;
    return WithFixed(design, box, QStringLiteral("Testo"), name);
}

Design WithPicture(const Design& design, const QString& file, QString* name) {
    DesignBox box;
    box.kind = BoxKind::Picture;
    box.mm = QRectF(0, 0, 20, 20);
    box.picture = file;
    return WithFixed(design, box, QStringLiteral("Immagine"), name);
}

Design Without(const Design& design, const QString& name) {
    const DesignBox* box = design.box(name);
    if (!box)
        return design;
    Design next = design;
    // A fixed box is taken out of the list by name. Any other box is only hidden, so it stays in
    // the design and can be shown again.
    if (box->isFixed())
        next.boxes.removeIf([&name](const DesignBox& each) { return each.name == name; });
    else
        next.box(name)->visible = false;
    return next;
}

Design RestoredBox(const Design& design, const QString& name) {
    const DesignBox* standard = StandardDesign(design.orientation).box(name);
    // Nothing changes when the standard design has no box of this name, as with an added fixed
    // object, or when this design has no such box.
    if (!standard || !design.box(name))
        return design;
    Design next = design;
    *next.box(name) = *standard;
    return next;
}

Design Restored(const Design& design) {
    // Everything comes from the standard design of the same orientation except the name, folder,
    // builtIn and other, which stay this design's own.
    Design next = StandardDesign(design.orientation);
    next.name = design.name;
    next.folder = design.folder;
    next.builtIn = design.builtIn;
    next.other = design.other;
    return next;
}
