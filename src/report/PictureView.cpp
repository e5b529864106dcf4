#include "PictureView.h"

#include <QPainter>

PictureView::PictureView(QString name, const QRectF& geometry)
    : View(std::move(name), geometry) {
}

QRectF PictureView::pictureRect() const {
    if (picture_.isNull())
        return {};
    const QRectF box = geometry();
    const QSizeF size = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    return target;
}

void PictureView::setPicture(const QImage& picture) {
    // Not transparent: the picture is laid on white once, so no device (a PDF, a print queue)
    // ever has to blend it with what lies below.
    if (!opaque_ || !picture.hasAlphaChannel()) {
        picture_ = picture;
        return;
    }
    picture_ = QImage(picture.size(), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    QPainter flat(&picture_);
    flat.drawImage(0, 0, picture);
}

void PictureView::draw(QPainter* painter) const {
    // Whatever was drawn below the view is covered with white.
    if (opaque_)
        painter->fillRect(geometry(), Qt::white);
    if (!picture_.isNull())
        painter->drawImage(pictureRect(), picture_);
}

std::unique_ptr<View> PictureView::clone() const {
    return std::make_unique<PictureView>(*this);
}
