#pragma once

#include "design/Design.h"

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class Report;

/// The label of the design screen (`imgModello`): the design drawn by the path that prints it
/// at a chosen scale, with its safe area, bleed and grid, the boxes chosen with their handles,
/// and the lines a dragged box lines up with. The mouse and keys choose, move and resize boxes;
/// each change is offered as a whole new design (`changed`), which the screen applies.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(QWidget* parent = nullptr);
    ~DesignCanvas() override;

    /// Draws `design`; boxes chosen that it no longer has are let go.
    void SetDesign(const Design& design);
    const Design& design() const { return design_; }

    /// The card's texts (by preview label, as the editor gives them) and logo (at most the
    /// pixels the label prints); an empty text shows its example in grey.
    void SetCard(std::function<QString(const QString& preview)> previewText, const QImage& logo);

    /// Screen pixels per millimetre of the label.
    void SetScale(double pixelsPerMm);
    double scale() const { return scale_; }
    /// The scale at which the label and what lies around it fill `room`.
    double FittingScale(QSize room) const;

    /// The grid the boxes snap to, in millimetres (0: none), and whether it shows.
    void SetGrid(double mm);

    const QStringList& selection() const { return selection_; }
    void SetSelection(const QStringList& names);

    /// Where a point of the label (mm from its top-left corner) lies on the widget, and back.
    QPointF ToWidget(QPointF mm) const;
    QPointF ToMm(QPointF point) const;

    /// The label filled as it shows, for the check.
    const Report& label() const { return *label_; }

signals:
    void selectionChanged();
    /// The user changed the design to `after` (`what` names the step); the steps of one drag
    /// carry the same `drag` number, others 0.
    void changed(const Design& after, const QString& what, int drag);
    /// Ctrl and the wheel: one step up (positive) or down the zoom.
    void zoomStep(int steps);
    /// The Delete key, on the boxes chosen.
    void removeAsked();
    /// Where the mouse is over the label, in mm, for the position line; a drag's box as it goes.
    void pointed(const QString& where);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Drag { None, Pending, Move, Resize, Band };

    void Rebuild();
    void FillCard();
    /// How much smaller than at 300 dpi the label's pictures show at this scale (at most 1).
    double PictureFactor() const;
    /// A picture of the label at the size it shows.
    QImage Shown(const QImage& picture) const;
    /// The design's pictures at the size they show, made again when they or the scale change:
    /// painting an artwork of 300 dpi anew at every step of a drag would not keep up.
    std::shared_ptr<const DesignPictures> ShownFiles();
    void Resize();
    /// The shown box under `point`, the topmost; the outline only on the label's edge.
    QString BoxAt(QPointF point) const;
    /// The handle of the one box chosen under `point`: 0..7 from the top-left corner clockwise,
    /// or -1.
    int HandleAt(QPointF point) const;
    QList<QRectF> Handles(const QRectF& box) const;
    /// The grid's lines over the label's size on the widget, for the scale.
    QPixmap GridPicture(QSizeF on) const;
    QRectF SelectionMm(const Design& design) const;
    void Nudge(double dx, double dy);
    void MoveTo(QPointF point, Qt::KeyboardModifiers modifiers);
    void ResizeTo(QPointF point);
    void Choose(const QStringList& names);
    QString Where(const QRectF& mm) const;

    Design design_;
    std::unique_ptr<Report> label_;
    std::function<QString(const QString&)> previewText_;
    QImage logo_;
    std::shared_ptr<const DesignPictures> sourceFiles_;
    std::shared_ptr<const DesignPictures> shownFiles_;
    double filesFactor_ = 0;
    QImage shownLogo_;
    qint64 shownLogoKey_ = 0;
    double logoFactor_ = 0;
    double scale_ = 4;
    double gridMm_ = 0;
    QPixmap gridPicture_;
    QString gridKey_; // the grid, scale and orientation it was drawn for
    QStringList selection_;

    // The drag under way: where it began, the design then, and what it shows.
    Drag drag_ = Drag::None;
    QPointF pressed_;
    Design before_;
    QRectF startMm_;
    int handle_ = -1;
    int dragNumber_ = 0;
    QList<double> verticalLines_;
    QList<double> horizontalLines_;
    QRectF band_;
};

/// The name by which the user knows a box of a design: "Nome", "Logo", "Testo 1 (Bottiglia
/// N.)", "Fascia del titolo".
QString BoxCaption(const DesignBox& box);
