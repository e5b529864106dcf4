/*
 * Draws a picture scaled to fit inside the view's geometry, keeping its aspect ratio, and centred.
 * The whole box is filled white first. clone copies the view with its picture.
 */
#include "PictureView.h"

#include <QPainter>

PictureView::PictureView(QString name, const QRectF& geometry)
    : View(std::move(name), geometry) {
}

QRectF PictureView::pictureRect() const {
    if (picture_.isNull())
        return {};
    const QRectF box = geometry();
    // A 400×200 image in a 100×100 box becomes 100×50, centred 25 units down from the top.
    const QSizeF size = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    return target;
}

void PictureView::draw(QPainter* painter) const {
    // Not transparent: whatever was drawn below the view is covered with white.
    painter->fillRect(geometry(), Qt::white);
    if (!picture_.isNull())
        painter->drawImage(pictureRect(), picture_);
}

std::unique_ptr<View> PictureView::clone() const {
    return std::make_unique<PictureView>(*this);
}
