/*
 * Shows a design as it prints and lets the user choose, move and resize its boxes with mouse and
 * keys. The label is rebuilt from the design through LabelTemplate with bleed, with pictures
 * scaled down to what the screen can show, and filled with the card's texts or with examples.
 * paintEvent draws that prepared page, then the cut, safe area, bleed, grid, chosen boxes and
 * guide lines over it. Edits never touch design_: a drag computes a new Design from the snapshot
 * taken at the press and emits changed, so the canvas shows the edit only once SetDesign is called
 * with it. Drag state runs None, then Pending at a press, then Move, Resize or Band once the mouse
 * has moved far enough.
 */
#include "DesignCanvas.h"

#include "design/DesignEdits.h"
#include "design/LabelTemplate.h"
#include "report/PictureView.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Room around the label, past the largest bleed, so that handles and guide lines show whole.
constexpr double AroundMm = 10;
// How near, in screen pixels, a box snaps to a line or a handle answers the mouse.
constexpr double SnapPixels = 5;
// Side of a resize handle's square in screen pixels; HandleAt accepts one pixel more on each side.
constexpr double HandlePixels = 7;
// The smallest box a resize leaves.
constexpr double SmallestMm = 1;
// The safe area: texts inside it survive an inexact cut.
constexpr double SafeMm = 3;

const QColor Desk(0x9A, 0x9A, 0x9A);
const QColor Chosen(0x1E, 0x6F, 0xD9);
const QColor Guide(0xD0, 0x1F, 0xB0);
// Grey for a text that shows an example or the design's own text because the card leaves it empty.
const QColor Example(0x9A, 0x9A, 0x9A);

// One decimal with the Italian comma, whatever the system locale: 12.34 gives "12,3".
QString Mm(double value) {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(value, 'f', 1);
}

} // namespace

// The user's name for a box. A picture or fixed text drops as many leading characters as
// "Immagine" or "Testo" has; a card text takes its line caption, which is empty for a name with no
// line.
QString BoxCaption(const DesignBox& box) {
    switch (box.kind) {
    case BoxKind::Outline:
        return DesignCanvas::tr("Contorno dell'etichetta");
    case BoxKind::Band:
        if (box.name == u"shpTitolo")
            return DesignCanvas::tr("Fascia del titolo");
        if (box.name == u"Shape1")
            return DesignCanvas::tr("Fascia in calce");
        return DesignCanvas::tr("Fascia %1").arg(box.name);
    case BoxKind::Logo:
        return DesignCanvas::tr("Logo");
    case BoxKind::Ornament:
        return DesignCanvas::tr("Ornamento");
    case BoxKind::Picture:
        return DesignCanvas::tr("Immagine %1 (%2)")
            .arg(box.name.mid(int(qstrlen("Immagine"))), box.picture);
    case BoxKind::Text:
        if (box.isFixed()) {
            QString words = box.text.simplified();
            if (words.size() > 24)
                words = words.left(23) + u'…';
            return DesignCanvas::tr("Testo %1 (%2)")
                .arg(box.name.mid(int(qstrlen("Testo"))), words);
        }
        return LabelLineCaption(box.name);
    }
    return box.name;
}

// Starts on the standard vertical design, so that label_ exists before the first SetDesign;
// FillCard and paintEvent use it unchecked.
DesignCanvas::DesignCanvas(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("imgModello"));
    // paintEvent fills the whole widget with the desk colour first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button still arrive, for the pointer's position and the cursor over handles.
    setMouseTracking(true);
    setAccessibleName(tr("Etichetta"));
    SetDesign(StandardDesign(Orientation::Verticale));
}

DesignCanvas::~DesignCanvas() = default;

// Keeps only chosen names the new design still has, then rebuilds the report and resizes for the
// orientation; selectionChanged is emitted only when that drops a name.
void DesignCanvas::SetDesign(const Design& design) {
    design_ = design;
    QStringList kept;
    for (const QString& name : selection_) {
        if (design_.box(name))
            kept.append(name);
    }
    Rebuild();
    Resize();
    if (kept != selection_) {
        selection_ = kept;
        emit selectionChanged();
    }
    update();
}

// Fills the existing report again rather than rebuilding it, since texts and logo do not change
// the layout.
void DesignCanvas::SetCard(std::function<QString(const QString&)> previewText, const QImage& logo) {
    previewText_ = std::move(previewText);
    // The screen hands the logo read down to what the label prints; it shows at screen size.
    logo_ = logo;
    FillCard();
    update();
}

// A copy carries the scaled pictures, so design_ keeps the full-size ones for the next rescale.
void DesignCanvas::Rebuild() {
    // With its bleed, as the print shop gets it: the screen shows what runs past the cut.
    Design shown = design_;
    shown.files = ShownFiles();
    label_ = LabelTemplate(shown, true);
    FillCard();
}

// Screen pixels per mm over 300 dpi print pixels per mm, at most 1. At 4 px/mm and a ratio of 1 it
// is 4 / 11.81, about 0.34; at 15 px/mm it is 1.
double DesignCanvas::PictureFactor() const {
    constexpr double PrintPixelsPerMm = 300 / 25.4;
    return std::min(1.0, scale_ * devicePixelRatioF() / PrintPixelsPerMm);
}

// A factor of 1 or a null picture comes back unchanged; otherwise the size is never below 1 x 1,
// so a tiny picture does not turn null.
QImage DesignCanvas::Shown(const QImage& picture) const {
    const double factor = PictureFactor();
    if (picture.isNull() || factor >= 1)
        return picture;
    return picture.scaled((QSizeF(picture.size()) * factor).toSize().expandedTo(QSize(1, 1)),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Cached while the design holds the same shared pictures object, compared by pointer, and the
// factor is unchanged; a design with no files gets null and so no artwork.
std::shared_ptr<const DesignPictures> DesignCanvas::ShownFiles() {
    if (!design_.files)
        return nullptr;
    const double factor = PictureFactor();
    if (design_.files == sourceFiles_ && factor == filesFactor_)
        return shownFiles_;
    auto files = std::make_shared<DesignPictures>();
    files->background = Shown(design_.files->background);
    files->labelBackground = Shown(design_.files->labelBackground);
    for (auto it = design_.files->pictures.begin(); it != design_.files->pictures.end(); ++it)
        files->pictures.insert(it.key(), Shown(it.value()));
    sourceFiles_ = design_.files;
    shownFiles_ = std::move(files);
    filesFactor_ = factor;
    return shownFiles_;
}

// For each of the nine texts: the trimmed card text if any, else the design's own text, else the
// line's example, in grey. The logo is rescaled only when the image's cacheKey or the factor
// changes.
void DesignCanvas::FillCard() {
    for (const LabelText& pair : LabelTexts) {
        auto* view = label_->FindObject<TextView>(QLatin1String(pair.View));
        if (!view)
            continue;
        const QString text =
            previewText_ ? TrimText(previewText_(QLatin1String(pair.Preview))) : QString();
        if (!text.isEmpty()) {
            view->setText(text);
            continue;
        }
        // Empty on the card: what the design says shows then, or what usually goes there.
        const DesignBox* box = design_.box(view->name());
        const QString example =
            box && !box->text.isEmpty() ? box->text : LabelLineExample(view->name());
        view->setText(example);
        view->setTextColour(Example);
    }
    if (auto* logo = label_->FindObject<PictureView>(QStringLiteral("imgLogo"))) {
        if (logo_.cacheKey() != shownLogoKey_ || PictureFactor() != logoFactor_) {
            shownLogo_ = Shown(logo_);
            shownLogoKey_ = logo_.cacheKey();
            logoFactor_ = PictureFactor();
        }
        logo->setPicture(shownLogo_);
    }
    // Prepared again after the texts and logo change, since paintEvent draws from the prepared
    // pages.
    label_->PrepareReport();
}

// Clamped to 0.5 to 60 px/mm. The report is rebuilt only when the picture factor changes: zooming
// from 15 to 20 px/mm at a ratio of 1 keeps factor 1 and the same report.
void DesignCanvas::SetScale(double pixelsPerMm) {
    const double factor = PictureFactor();
    scale_ = std::clamp(pixelsPerMm, 0.5, 60.0);
    // The pictures are read again at the size they now show.
    if (PictureFactor() != factor)
        Rebuild();
    Resize();
    update();
}

// The label plus the AroundMm margin on each side must fit: with 804 px of width for a 200 mm
// whole, (804 - 4) / 200 gives 4 px/mm, and the smaller of the two axes wins.
double DesignCanvas::FittingScale(QSize room) const {
    const QSizeF whole = LabelSizeMm(design_.orientation) + QSizeF(2 * AroundMm, 2 * AroundMm);
    // A few pixels short of the room, so that no scroll bar comes up for them.
    return std::min((room.width() - 4) / whole.width(), (room.height() - 4) / whole.height());
}

void DesignCanvas::Resize() {
    const QSizeF whole = LabelSizeMm(design_.orientation) + QSizeF(2 * AroundMm, 2 * AroundMm);
    const QSize size = (whole * scale_).toSize();
    // Also the minimum, so that a layout cannot squeeze the canvas below the label it draws.
    setMinimumSize(size);
    resize(size);
}

// A step of zero or less turns the grid off, as paintEvent draws it only above zero.
void DesignCanvas::SetGrid(double mm) {
    gridMm_ = mm;
    update();
}

// Unknown and repeated names are dropped with their order kept; an unchanged result emits nothing.
void DesignCanvas::SetSelection(const QStringList& names) {
    QStringList kept;
    for (const QString& name : names) {
        if (design_.box(name) && !kept.contains(name))
            kept.append(name);
    }
    if (kept == selection_)
        return;
    selection_ = kept;
    update();
    emit selectionChanged();
}

// Millimetres are measured from the label's top-left cut, with AroundMm of desk before it: at 4
// px/mm, (0, 0) lands at pixel (40, 40).
QPointF DesignCanvas::ToWidget(QPointF mm) const {
    return (mm + QPointF(AroundMm, AroundMm)) * scale_;
}

QPointF DesignCanvas::ToMm(QPointF point) const {
    return point / scale_ - QPointF(AroundMm, AroundMm);
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Desk);
    const QSizeF size = LabelSizeMm(design_.orientation);
    const QRectF labelMm(QPointF(0, 0), size);
    // Only a design with a background shows its bleed; the white paper then reaches past the cut
    // by bleedMm.
    const double bleed = design_.background.isEmpty() ? 0 : design_.bleedMm;
    const QRectF paper(ToWidget(QPointF(-bleed, -bleed)),
                       ToWidget(QPointF(size.width() + bleed, size.height() + bleed)));
    painter.fillRect(paper, Qt::white);

    // The label as it prints: the page's printable area is moved to the label's corner and its
    // report units scaled to the screen's pixels.
    const std::vector<PreparedPage>& pages = label_->preparedPages();
    if (!pages.empty()) {
        const PreparedPage& page = pages.front();
        painter.save();
        painter.setClipRect(paper);
        // Screen pixels per report unit: at 4 px/mm and report units of 1/96 inch, about 1.06.
        const qreal k = scale_ / ReportUnits::PerMm;
        const QPointF margin =
            ReportUnits::FromMm(page.layout.paintRect(QPageLayout::Millimeter).topLeft());
        // The page draws its views from the printable area's corner, past the margins, so that
        // corner is moved onto the label's origin.
        painter.translate(ToWidget(QPointF(0, 0)) - margin * k);
        // Each axis uses its own logical DPI; at 96, the report's units per inch, the extra factor
        // is 1 and only k applies.
        painter.scale(k * ReportUnits::PerInch / logicalDpiX(),
                      k * ReportUnits::PerInch / logicalDpiY());
        PaintPreparedPage(&painter, page);
        painter.restore();
    }

    const auto screenRect = [this](const QRectF& mm) {
        return QRectF(ToWidget(mm.topLeft()), ToWidget(mm.bottomRight()));
    };
    // The grid, drawn once for the scale: its hundreds of lines at every step of a drag would
    // not keep up.
    if (gridMm_ > 0) {
        const QRectF on(ToWidget({0, 0}), ToWidget({size.width(), size.height()}));
        // The grid picture is redrawn only when the step, the scale or the label's width on screen
        // changes; the width covers a change of orientation.
        const QString key = QStringLiteral("%1 %2 %3").arg(gridMm_).arg(scale_).arg(on.width());
        if (key != gridKey_) {
            gridKey_ = key;
            gridPicture_ = GridPicture(on.size());
        }
        painter.drawPixmap(on.topLeft(), gridPicture_);
    }
    // The cut, the safe area inside it and the bleed outside.
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(screenRect(labelMm));
    painter.setPen(QPen(QColor(0x20, 0x90, 0x40), 0, Qt::DashLine));
    painter.drawRect(screenRect(labelMm.adjusted(SafeMm, SafeMm, -SafeMm, -SafeMm)));
    if (bleed > 0) {
        painter.setPen(QPen(QColor(0xD0, 0x30, 0x30), 0, Qt::DashLine));
        painter.drawRect(paper);
    }

    // The boxes chosen; a hidden one as a dashed outline, so that it can be found.
    for (const QString& name : selection_) {
        const DesignBox* box = design_.box(name);
        if (!box)
            continue;
        painter.setPen(QPen(Chosen, 1, box->visible ? Qt::SolidLine : Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(screenRect(box->mm));
        // Handles only for a single chosen box, the only case in which HandleAt answers.
        if (selection_.size() == 1) {
            painter.setBrush(Qt::white);
            painter.setPen(QPen(Chosen, 1));
            for (const QRectF& handle : Handles(box->mm))
                painter.drawRect(handle);
        }
    }
    // What a drag lines up with, across the whole label.
    painter.setPen(QPen(Guide, 1));
    for (const double x : verticalLines_)
        painter.drawLine(ToWidget({x, -AroundMm}), ToWidget({x, size.height() + AroundMm}));
    for (const double y : horizontalLines_)
        painter.drawLine(ToWidget({-AroundMm, y}), ToWidget({size.width() + AroundMm, y}));
    // band_ is kept in widget pixels, from the press to the pointer.
    if (drag_ == Drag::Band) {
        painter.setPen(QPen(Chosen, 1, Qt::DashLine));
        painter.setBrush(QColor(Chosen.red(), Chosen.green(), Chosen.blue(), 40));
        painter.drawRect(band_.normalized());
    }
    // With nothing chosen, a dotted frame shows that the canvas has keyboard focus.
    if (hasFocus() && selection_.isEmpty()) {
        painter.setPen(QPen(Chosen, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

// Drawn at the device pixel ratio for sharp lines, in coordinates from the label's corner. A 1 mm
// grid at 4 px/mm is 4 px apart, so it shows every 5 mm; at 0.2 mm even five steps are 4 px, and
// the picture stays empty.
QPixmap DesignCanvas::GridPicture(QSizeF on) const {
    const qreal ratio = devicePixelRatioF();
    QPixmap grid((on * ratio).toSize());
    grid.setDevicePixelRatio(ratio);
    grid.fill(Qt::transparent);
    // Lines that would crowd into a texture show every fifth, as a ruler does.
    double step = gridMm_;
    if (step * scale_ < 6)
        step *= 5;
    if (step * scale_ < 6)
        return grid;
    QPainter painter(&grid);
    painter.setPen(QPen(QColor(0x40, 0x80, 0xC0, 40), 0));
    const QSizeF size = LabelSizeMm(design_.orientation);
    // Lines start one step in and stop short of the edge; the small tolerance drops a line that
    // lands on the edge only through rounding.
    for (double x = step; x < size.width() - 1e-9; x += step)
        painter.drawLine(QPointF(x * scale_, 0), QPointF(x * scale_, on.height()));
    for (double y = step; y < size.height() - 1e-9; y += step)
        painter.drawLine(QPointF(0, y * scale_), QPointF(on.width(), y * scale_));
    return grid;
}

// Handles run clockwise from the top-left: 0 top-left, 1 top middle, up to 7 left middle. ResizeTo
// and the cursor shapes rely on that order.
QList<QRectF> DesignCanvas::Handles(const QRectF& box) const {
    const QRectF on(ToWidget(box.topLeft()), ToWidget(box.bottomRight()));
    const QList<QPointF> points{on.topLeft(),     {on.center().x(), on.top()},
                                on.topRight(),    {on.right(), on.center().y()},
                                on.bottomRight(), {on.center().x(), on.bottom()},
                                on.bottomLeft(),  {on.left(), on.center().y()}};
    QList<QRectF> handles;
    for (const QPointF& point : points)
        handles << QRectF(point - QPointF(HandlePixels / 2, HandlePixels / 2),
                          QSizeF(HandlePixels, HandlePixels));
    return handles;
}

int DesignCanvas::HandleAt(QPointF point) const {
    if (selection_.size() != 1)
        return -1;
    const DesignBox* box = design_.box(selection_.front());
    if (!box)
        return -1;
    const QList<QRectF> handles = Handles(box->mm);
    for (int i = 0; i < int(handles.size()); ++i) {
        // A 9 x 9 pixel target around each 7-pixel handle.
        if (handles[i].adjusted(-1, -1, 1, 1).contains(point))
            return i;
    }
    return -1;
}

// Walks the drawing order backwards, so the topmost shown box under the point wins.
QString DesignCanvas::BoxAt(QPointF point) const {
    const QPointF mm = ToMm(point);
    const QList<DesignBox> boxes = design_.drawingOrder();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        if (!it->visible || !it->mm.contains(mm))
            continue;
        // The outline covers the whole label: inside it a press starts a rubber band, and only
        // its edge takes the outline itself.
        if (it->kind == BoxKind::Outline) {
            // At 4 px/mm only the outer 1.25 mm of the outline takes the press.
            const double near = SnapPixels / scale_;
            if (it->mm.adjusted(near, near, -near, -near).contains(mm))
                continue;
        }
        return it->name;
    }
    return {};
}

// The union of the chosen boxes in the given design, null when none is found; Nudge passes the
// moved copy to report where they went.
QRectF DesignCanvas::SelectionMm(const Design& design) const {
    QRectF all;
    for (const QString& name : selection_) {
        if (const DesignBox* box = design.box(name))
            all = all.isNull() ? box->mm : all.united(box->mm);
    }
    return all;
}

// For example "X 12,0  Y 5,5  L 30,0  A 8,0 mm".
QString DesignCanvas::Where(const QRectF& mm) const {
    return tr("X %1  Y %2  L %3  A %4 mm")
        .arg(Mm(mm.left()), Mm(mm.top()), Mm(mm.width()), Mm(mm.height()));
}

void DesignCanvas::Choose(const QStringList& names) {
    SetSelection(names);
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    pressed_ = event->position();
    // Every step of the drag is computed from this snapshot and the press point, so steps do not
    // add up rounding or snapping.
    before_ = design_;
    handle_ = HandleAt(pressed_);
    if (handle_ >= 0) {
        drag_ = Drag::Pending;
        startMm_ = design_.box(selection_.front())->mm;
        return;
    }
    const QString hit = BoxAt(pressed_);
    const bool adding = event->modifiers() & Qt::ShiftModifier;
    if (hit.isEmpty()) {
        if (!adding)
            Choose({});
        drag_ = Drag::Band;
        band_ = QRectF(pressed_, pressed_);
        update();
        return;
    }
    // Shift toggles one box in or out and starts no drag.
    if (adding) {
        QStringList names = selection_;
        if (names.contains(hit))
            names.removeAll(hit);
        else
            names.append(hit);
        Choose(names);
        drag_ = Drag::None;
        return;
    }
    // A press on a box already chosen keeps the whole selection, so that all of it moves.
    if (!selection_.contains(hit))
        Choose({hit});
    drag_ = Drag::Pending;
    startMm_ = SelectionMm(design_);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    if (drag_ == Drag::None) {
        const QPointF mm = ToMm(point);
        emit pointed(tr("X %1  Y %2 mm").arg(Mm(mm.x()), Mm(mm.y())));
        const int handle = HandleAt(point);
        static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                 Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        // Opposite handles share a shape: 0 and 4 one diagonal, 1 and 5 vertical, 2 and 6 the
        // other diagonal, 3 and 7 horizontal.
        setCursor(handle >= 0              ? shapes[handle % 4]
                  : BoxAt(point).isEmpty() ? Qt::ArrowCursor
                                           : Qt::SizeAllCursor);
        return;
    }
    if (drag_ == Drag::Pending) {
        // A click that moves less than the platform's drag distance edits nothing. Once it starts,
        // dragNumber_ grows by one, and each changed of the same drag carries that number.
        if ((point - pressed_).manhattanLength() < QApplication::startDragDistance())
            return;
        drag_ = handle_ >= 0 ? Drag::Resize : Drag::Move;
        ++dragNumber_;
    }
    switch (drag_) {
    case Drag::Move:
        MoveTo(point, event->modifiers());
        break;
    case Drag::Resize:
        ResizeTo(point);
        break;
    case Drag::Band:
        band_.setBottomRight(point);
        update();
        break;
    default:
        break;
    }
}

// The whole selection's rectangle moves by the mouse's travel in mm and is snapped as one; each
// box then moves by the snapped rectangle's shift.
void DesignCanvas::MoveTo(QPointF point, Qt::KeyboardModifiers modifiers) {
    const QPointF delta = (point - pressed_) / scale_;
    const QRectF moved = startMm_.translated(delta);
    // Alt moves freely, past every line and the grid.
    const Snapped snapped = modifiers & Qt::AltModifier ? Snapped{moved, {}, {}}
                                                        : SnapMove(moved, before_, selection_,
                                                                   gridMm_, SnapPixels / scale_);
    verticalLines_ = snapped.verticalLines;
    horizontalLines_ = snapped.horizontalLines;
    const QPointF shift = snapped.mm.topLeft() - startMm_.topLeft();
    Design after = before_;
    for (const QString& name : selection_) {
        if (DesignBox* box = after.box(name))
            box->mm.translate(shift);
    }
    emit pointed(Where(snapped.mm));
    emit changed(after, tr("Sposta"), dragNumber_);
}

// Each moved edge is snapped, then kept SmallestMm from the opposite one: with left 10 and right
// 30, dragging the left handle to 35 leaves left at min(35, 29) = 29.
void DesignCanvas::ResizeTo(QPointF point) {
    const QPointF mm = ToMm(point);
    const QString name = selection_.front();
    const double tolerance = SnapPixels / scale_;
    QRectF box = startMm_;
    verticalLines_.clear();
    horizontalLines_.clear();
    const int h = handle_;
    // Handles 0..7 from the top-left clockwise: which edges each one moves.
    const bool left = h == 0 || h == 6 || h == 7;
    const bool right = h == 2 || h == 3 || h == 4;
    const bool top = h == 0 || h == 1 || h == 2;
    const bool bottom = h == 4 || h == 5 || h == 6;
    if (left)
        box.setLeft(
            std::min(SnapEdge(mm.x(), true, before_, name, gridMm_, tolerance, &verticalLines_),
                     box.right() - SmallestMm));
    if (right)
        box.setRight(
            std::max(SnapEdge(mm.x(), true, before_, name, gridMm_, tolerance, &verticalLines_),
                     box.left() + SmallestMm));
    if (top)
        box.setTop(
            std::min(SnapEdge(mm.y(), false, before_, name, gridMm_, tolerance, &horizontalLines_),
                     box.bottom() - SmallestMm));
    if (bottom)
        box.setBottom(
            std::max(SnapEdge(mm.y(), false, before_, name, gridMm_, tolerance, &horizontalLines_),
                     box.top() + SmallestMm));
    Design after = before_;
    after.box(name)->mm = box;
    emit pointed(Where(box));
    emit changed(after, tr("Ridimensiona"), dragNumber_);
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The band is turned into mm; only shown boxes other than the outline that it touches are
    // added. A click with no travel chooses nothing, or keeps the selection with Shift.
    if (drag_ == Drag::Band) {
        const QRectF band(ToMm(band_.normalized().topLeft()),
                          ToMm(band_.normalized().bottomRight()));
        QStringList names = event->modifiers() & Qt::ShiftModifier ? selection_ : QStringList();
        if (band.width() > 0 || band.height() > 0) {
            for (const DesignBox& box : design_.drawingOrder()) {
                if (box.visible && box.kind != BoxKind::Outline && band.intersects(box.mm) &&
                    !names.contains(box.name))
                    names.append(box.name);
            }
        }
        Choose(names);
    }
    drag_ = Drag::None;
    verticalLines_.clear();
    horizontalLines_.clear();
    update();
}

// Arrows move by 0.1 mm, or 1 mm with Shift; changed carries drag number 0, as no drag is under
// way.
void DesignCanvas::Nudge(double dx, double dy) {
    if (selection_.isEmpty())
        return;
    Design after = design_;
    for (const QString& name : selection_) {
        if (DesignBox* box = after.box(name))
            box->mm.translate(dx, dy);
    }
    emit pointed(Where(SelectionMm(after)));
    emit changed(after, tr("Sposta"), 0);
}

// Tab is caught here because QWidget::event would otherwise spend it on moving focus before
// keyPressEvent saw it.
bool DesignCanvas::event(QEvent* event) {
    // Tab goes through the boxes here, not to the next control.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            QStringList shown;
            for (const DesignBox& box : design_.drawingOrder()) {
                if (box.visible)
                    shown.append(box.name);
            }
            if (shown.isEmpty())
                return true;
            const bool back = key->key() == Qt::Key_Backtab;
            const qsizetype at = selection_.isEmpty() ? -1 : shown.indexOf(selection_.back());
            // Steps from the last chosen box and wraps: with 5 shown and box 0 chosen, Backtab
            // gives (0 + 4) % 5 = 4. With nothing chosen it starts at the first, or the last going
            // back.
            const qsizetype next = at < 0 ? (back ? shown.size() - 1 : 0)
                                          : (at + (back ? shown.size() - 1 : 1)) % shown.size();
            Choose({shown[next]});
            return true;
        }
    }
    return QWidget::event(event);
}

// The screen gets Escape only when nothing is chosen; the event is ignored then so it passes on.
void DesignCanvas::keyPressEvent(QKeyEvent* event) {
    const double step = event->modifiers() & Qt::ShiftModifier ? 1.0 : 0.1;
    switch (event->key()) {
    case Qt::Key_Left:
        Nudge(-step, 0);
        break;
    case Qt::Key_Right:
        Nudge(step, 0);
        break;
    case Qt::Key_Up:
        Nudge(0, -step);
        break;
    case Qt::Key_Down:
        Nudge(0, step);
        break;
    case Qt::Key_Delete:
        if (!selection_.isEmpty())
            emit removeAsked();
        break;
    case Qt::Key_Escape:
        // A choice is let go first; with none, the screen takes the key.
        if (selection_.isEmpty()) {
            event->ignore();
            return;
        }
        Choose({});
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Ctrl and the wheel give one zoom step per event, whatever the delta's size; a plain wheel is
// ignored so that it passes on.
void DesignCanvas::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        if (delta != 0)
            emit zoomStep(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    event->ignore();
}
