#pragma once

#include "View.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <optional>

/// A text printed inside its rectangle: never wrapped, and cut at the view's edges. One line by
/// default; a multi-line view prints its lines one under the other and may be split between
/// whole lines across pages. A one-line view may shrink a text too wide for it (see
/// setShrinkToFit); by default it never does.
class TextView : public View {
public:
    /// Gap between the view's edges and its text, in report units.
    static constexpr qreal InsetX = 2.0;
    static constexpr qreal InsetY = 1.0;

    TextView(QString name, const QRectF& geometry);

    /// The whole text; in a multi-line view its lines are joined by '\n'.
    QString text() const { return lines_.join(u'\n'); }
    void setText(const QString& text);

    const QStringList& lines() const { return lines_; }
    void setLines(const QStringList& lines) { lines_ = lines; }
    void clearLines() { lines_.clear(); }
    void appendLine(const QString& line) { lines_.append(line); }

    /// Several lines, one under the other; off by default (the text is one line).
    bool isMultiLine() const { return multiLine_; }
    void setMultiLine(bool multiLine) { multiLine_ = multiLine; }

    /// Family, weight and slant are taken from `font`; its size is ignored (see fontHeight).
    const QFont& font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }

    /// Font height in pixels at 96 pixels per inch, that is in report units (points × 4/3).
    qreal fontHeight() const { return fontHeight_; }
    void setFontHeight(qreal pixels) { fontHeight_ = pixels; }

    /// A one-line text wider than the view prints smaller, as large as fits, but never with an
    /// x-height below `minimumXHeight` nor a font height below `minimumHeight` (report units);
    /// what does not fit even so is cut. A `minimumXHeight` of 0 turns shrinking off.
    void setShrinkToFit(qreal minimumXHeight, qreal minimumHeight = 0) {
        shrinkXHeight_ = minimumXHeight;
        shrinkHeight_ = minimumHeight;
        shrunk_.reset();
    }
    bool shrinksToFit() const { return shrinkXHeight_ > 0; }
    /// The font height the text prints at: fontHeight, or less when the text shrinks to fit.
    qreal printedFontHeight() const;

    const QColor& textColour() const { return textColour_; }
    void setTextColour(const QColor& colour) { textColour_ = colour; }

    /// Background of the whole view; an invalid colour (the default) means none.
    const QColor& fill() const { return fill_; }
    void setFill(const QColor& fill) { fill_ = fill; }

    /// Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment horizontalAlignment() const { return hAlign_; }
    void setHorizontalAlignment(Qt::Alignment alignment) { hAlign_ = alignment; }
    /// Qt::AlignVCenter (the default) or Qt::AlignTop.
    Qt::Alignment verticalAlignment() const { return vAlign_; }
    void setVerticalAlignment(Qt::Alignment alignment) { vAlign_ = alignment; }

    /// Off by default: the text prints exactly as typed, square brackets included. On, the
    /// one expression known, [DATE], becomes today's date in the short date format when the
    /// report is prepared.
    bool expressionsEnabled() const { return expressions_; }
    void setExpressionsEnabled(bool enabled) { expressions_ = enabled; }
    /// The text with its expressions worked out (the text itself when they are off).
    QString expandedText() const;

    /// Distance from one line to the next in a multi-line view, in report units: the value
    /// set, or the font's own line spacing when none is set (0).
    qreal lineStep() const;
    void setLineStep(qreal units) { lineStep_ = units; }

    /// Measured in the font as the view prints it (at printedFontHeight), in report units: the
    /// height of its
    /// lower-case x, the ink of `text` (a tight box around its glyphs, y from the baseline,
    /// upwards negative), and how wide `text` prints.
    qreal xHeight() const;
    QRectF inkBounds(const QString& text) const;
    qreal textWidth(const QString& text) const;
    /// Where the ink of the view's text lands, in report units, within the view's edges that
    /// cut it; empty for no text. A multi-line view gives its whole rectangle.
    QRectF printedInk() const;

    void draw(QPainter* painter) const override;
    std::unique_ptr<View> clone() const override;

private:
    QFontMetricsF metrics() const;

    QStringList lines_;
    bool multiLine_ = false;
    QFont font_;
    qreal fontHeight_ = 16.0;
    QColor textColour_{Qt::black};
    QColor fill_;
    Qt::Alignment hAlign_ = Qt::AlignLeft;
    Qt::Alignment vAlign_ = Qt::AlignVCenter;
    bool expressions_ = false;
    qreal lineStep_ = 0.0;
    qreal shrinkXHeight_ = 0.0;
    qreal shrinkHeight_ = 0.0;
    // The height worked out, and for what: a shrinking view is measured and drawn many times
    // over with the same text, font and width.
    struct Shrunk {
        QString text;
        QFont font;
        qreal fontHeight;
        qreal width;
        qreal height;
    };
    mutable std::optional<Shrunk> shrunk_;
};
