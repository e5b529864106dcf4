#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

/// A picture full of detail, as a winery's designer sends a logo or an artwork: a wine-red to
/// cream gradient under four hundred coloured discs.
inline QImage DetailedPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(0x6A, 0x1B, 0x4D));
    sky.setColorAt(1, QColor(0xF4, 0xE3, 0xB5));
    painter.fillRect(picture.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 200));
        painter.drawEllipse(QPointF((i * 97) % size.width(), (i * 53) % size.height()), 12 + i % 20,
                            12 + i % 20);
    }
    return picture;
}
