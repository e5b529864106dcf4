#pragma once

#include <QImage>
#include <QSize>
#include <QString>

/// Renders one of the program's SVG pictures (a resource path) at exactly `size` pixels, for
/// the screen's device pixel ratio. A missing resource gives a null image.
QImage Artwork(const QString& resource, QSize size, qreal devicePixelRatio = 1.0);
