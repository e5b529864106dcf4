#include "TextView.h"

#include "ReportFonts.h"
#include "platform/ProcessFormats.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

QString Expand(QString text) {
    return text.replace(QStringLiteral("[DATE]"), FormatShortDate(QDate::currentDate()));
}

QRectF Enlarged(const QRectF& rect) {
    return QRectF(rect.topLeft() * TextScale, rect.size() * TextScale);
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

// The font's metrics as the view prints it, TextScale times enlarged.
QFontMetricsF TextView::metrics() const {
    return ReportFontMetrics(font_, printedFontHeight());
}

qreal TextView::printedFontHeight() const {
    if (!shrinksToFit() || multiLine_)
        return fontHeight_;
    const QString text = expandedText();
    const qreal width = geometry().width();
    if (shrunk_ && shrunk_->text == text && shrunk_->font == font_ &&
        shrunk_->fontHeight == fontHeight_ && shrunk_->width == width)
        return shrunk_->height;
    const qreal room = (width - 2 * InsetX) * TextScale;
    const qreal fitting =
        LargestFittingHeight(font_, fontHeight_, shrinkXHeight_, [this, &text, room](qreal height) {
            return ReportFontMetrics(font_, height).horizontalAdvance(text) <= room;
        });
    const qreal height = std::max(fitting, std::min(shrinkHeight_, fontHeight_));
    shrunk_ = Shrunk{text, font_, fontHeight_, width, height};
    return height;
}

qreal TextView::lineStep() const {
    if (lineStep_ > 0)
        return lineStep_;
    return metrics().lineSpacing() / TextScale;
}

qreal TextView::xHeight() const {
    return metrics().xHeight() / TextScale;
}

QRectF TextView::inkBounds(const QString& text) const {
    const QRectF ink = metrics().tightBoundingRect(text);
    return QRectF(ink.topLeft() / TextScale, ink.size() / TextScale);
}

qreal TextView::textWidth(const QString& text) const {
    return metrics().horizontalAdvance(text) / TextScale;
}

QRectF TextView::printedInk() const {
    const QString text = expandedText();
    if (text.isEmpty())
        return {};
    if (multiLine_)
        return geometry();
    const QFontMetricsF fm = metrics();
    const QRectF inner = geometry().adjusted(InsetX, InsetY, -InsetX, -InsetY);
    const qreal advance = fm.horizontalAdvance(text) / TextScale;
    qreal x = inner.left();
    if (hAlign_ & Qt::AlignHCenter)
        x = inner.center().x() - advance / 2;
    else if (hAlign_ & Qt::AlignRight)
        x = inner.right() - advance;
    // One line's height centred in the box, or at its top, as drawText lays it.
    const qreal lineHeight = (fm.ascent() + fm.descent()) / TextScale;
    const qreal top =
        vAlign_ & Qt::AlignVCenter ? inner.center().y() - lineHeight / 2 : inner.top();
    const qreal baseline = top + fm.ascent() / TextScale;
    const QRectF ink = inkBounds(text).translated(x, baseline);
    return ink.intersected(geometry());
}

void TextView::draw(QPainter* painter) const {
    const QRectF box = geometry();
    painter->save();
    if (fill_.isValid())
        painter->fillRect(box, fill_);
    painter->setClipRect(box, Qt::IntersectClip);
    painter->setPen(textColour_);
    const QRectF inner = box.adjusted(InsetX, InsetY, -InsetX, -InsetY);
    // Qt would clip at the inner rectangle; the clip at the view's edges is already set.
    const int flags = int(hAlign_) | Qt::TextSingleLine | Qt::TextDontClip;
    const qreal step = multiLine_ ? lineStep() : 0;
    painter->scale(1 / TextScale, 1 / TextScale);
    painter->setFont(ReportFont(font_, printedFontHeight(), painter->device()->logicalDpiY()));
    if (!multiLine_) {
        painter->drawText(Enlarged(inner), flags | int(vAlign_), expandedText());
    } else {
        qreal y = inner.top();
        if (vAlign_ & Qt::AlignVCenter)
            y = inner.center().y() - lines_.size() * step / 2;
        for (const QString& line : lines_) {
            const QString shown = expressions_ ? Expand(line) : line;
            painter->drawText(Enlarged(QRectF(inner.left(), y, inner.width(), step)),
                              flags | Qt::AlignTop, shown);
            y += step;
        }
    }
    painter->restore();
}

std::unique_ptr<View> TextView::clone() const {
    return std::make_unique<TextView>(*this);
}
