#include "Shape.h"

#include <QPainter>

void PaintGradient(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect, gradient);
}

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
    setBorder(border, border);
}

void Shape::setBorder(const QColor& top, const QColor& bottom) {
    border_ = top;
    borderBottom_ = bottom;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGradient(painter, rect(), top_, bottom_);
    if (border_.isValid()) {
        const QRect edge = rect().adjusted(0, 0, -1, -1);
        if (borderBottom_ == border_) {
            painter.setPen(border_);
        } else {
            QLinearGradient fade(edge.topLeft(), edge.bottomLeft());
            fade.setColorAt(0, border_);
            fade.setColorAt(1, borderBottom_);
            painter.setPen(QPen(QBrush(fade), 1));
        }
        painter.drawRect(edge);
    }
}
