#pragma once

#include "View.h"

#include <QImage>

/// A picture scaled to fit inside the view with its proportions kept, centred, on white; or,
/// not opaque, over whatever lies below it, its transparent parts kept.
class PictureView : public View {
public:
    PictureView(QString name, const QRectF& geometry);

    const QImage& picture() const { return picture_; }
    /// Replaces the picture as a whole; a null image leaves the view white (or, not opaque,
    /// draws nothing). An opaque view lays a picture with transparent parts on white first.
    void setPicture(const QImage& picture);

    /// On by default. Set it before the picture.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    /// Where the picture lands inside the view, in report units; empty without a picture.
    QRectF pictureRect() const;

    void draw(QPainter* painter) const override;
    std::unique_ptr<View> clone() const override;

private:
    QImage picture_;
    bool opaque_ = true;
};
