#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

/// Fills `rect` with a gradient running from `top` down to `bottom`, the background of most
/// of the program's windows.
void PaintGradient(QPainter& painter, const QRect& rect, const QColor& top,
                   const QColor& bottom = Qt::white);

/// A plain rectangle of the screens: a solid fill or a gradient from top to bottom, and a
/// one-pixel border. It only draws; pointer moves over it reach its handlers through the
/// screen's event filter.
class Shape : public QWidget {
public:
    explicit Shape(QWidget* parent = nullptr);

    void setFill(const QColor& fill);
    void setGradient(const QColor& top, const QColor& bottom);
    /// An invalid colour draws no border.
    void setBorder(const QColor& border);
    /// A border that fades from `top` down to `bottom`.
    void setBorder(const QColor& top, const QColor& bottom);

    QColor fill() const { return top_; }
    QColor border() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor top_ = Qt::white;
    QColor bottom_ = Qt::white;
    QColor border_;
    QColor borderBottom_;
};
