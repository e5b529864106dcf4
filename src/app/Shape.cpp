#include "Shape.h"

#include <QPainter>

Shape::Shape(QWidget* parent)
    : QWidget(parent) {
}

void Shape::setFill(const QColor& fill) {
    top_ = bottom_ = fill;
    update();
}

void Shape::setGradient(const QColor& top, const QColor& bottom) {
    top_ = top;
    bottom_ = bottom;
    update();
}

void Shape::setBorder(const QColor& border) {
    border_ = border;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (top_ == bottom_) {
        painter.fillRect(rect(), top_);
    } else {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, top_);
        gradient.setColorAt(1, bottom_);
        painter.fillRect(rect(), gradient);
    }
    if (border_.isValid()) {
        painter.setPen(border_);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
