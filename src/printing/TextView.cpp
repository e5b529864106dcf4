#include "TextView.h"

#include "ReportUnits.h"
#include "app/ProcessFormats.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

QString Expand(QString text) {
    return text.replace(QStringLiteral("[DATE]"), FormatShortDate(QDate::currentDate()));
}

// Font sizes are given in pixels at 96 dpi; Qt sizes fonts in points against the resolution
// of the device it paints on, so metrics without a painter are taken on a 96-dpi image.
const QImage& Probe96() {
    static const QImage probe = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(ReportUnits::PerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return probe;
}

} // namespace

TextView::TextView(QString name, const QRectF& geometry)
    : View(std::move(name), geometry) {
}

void TextView::setText(const QString& text) {
    lines_ = text.isEmpty() ? QStringList() : text.split(u'\n');
}

QString TextView::expandedText() const {
    return expressions_ ? Expand(text()) : text();
}

qreal TextView::lineStep() const {
    if (lineStep_ > 0)
        return lineStep_;
    QFont font = font_;
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(fontHeight_ * 72.0 / ReportUnits::PerInch);
    return QFontMetricsF(font, &Probe96()).lineSpacing();
}

QFont TextView::fontFor(const QPainter* painter) const {
    // The painter already scales report units to device pixels, and Qt turns points into
    // pixels at the device's resolution as well; the point size undoes that second step.
    QFont font = font_;
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(fontHeight_ * 72.0 / painter->device()->logicalDpiY());
    return font;
}

void TextView::draw(QPainter* painter) const {
    const QRectF box = geometry();
    painter->save();
    if (fill_.isValid())
        painter->fillRect(box, fill_);
    painter->setClipRect(box, Qt::IntersectClip);
    painter->setFont(fontFor(painter));
    painter->setPen(textColour_);
    const QRectF inner = box.adjusted(InsetX, InsetY, -InsetX, -InsetY);
    // Qt would clip at the inner rectangle; the clip at the view's edges is already set.
    const int flags = int(hAlign_) | Qt::TextSingleLine | Qt::TextDontClip;
    if (!multiLine_) {
        painter->drawText(inner, flags | int(vAlign_), expandedText());
    } else {
        const qreal step = lineStep();
        qreal y = inner.top();
        if (vAlign_ & Qt::AlignVCenter)
            y = inner.center().y() - lines_.size() * step / 2;
        for (const QString& line : lines_) {
            const QString shown = expressions_ ? Expand(line) : line;
            painter->drawText(QRectF(inner.left(), y, inner.width(), step), flags | Qt::AlignTop,
                              shown);
            y += step;
        }
    }
    painter->restore();
}

std::unique_ptr<View> TextView::clone() const {
    return std::make_unique<TextView>(*this);
}
