#pragma once

#include "View.h"

#include <QString>
#include <vector>

/// A barcode or a two-dimensional code, encoded by libzint and drawn from its vector output as
/// rectangles and text, so it stays sharp on a printer, in a PDF and on the screen alike. The
/// symbol is drawn at its own size (set by the module width) in the view's top-left corner,
/// quiet zones included; it is never stretched to the view.
class BarcodeView : public View {
public:
    enum class Symbology {
        Ean13,  ///< 12 digits (the check digit is added) or 13; human-readable digits below
        QrCode, ///< error correction level M
    };

    BarcodeView(QString name, const QRectF& geometry);

    /// Encodes `data`. False (and the view draws nothing) when the symbology cannot hold it;
    /// error() then says why, in libzint's words.
    bool setSymbol(Symbology symbology, const QString& data);
    const QString& error() const { return error_; }
    bool isEmpty() const { return bars_.empty(); }
    /// No symbol: the view draws nothing.
    void clear();

    /// The width of one module (the narrowest bar, or a cell of a QR code) in report units.
    qreal module() const { return module_; }
    void setModule(qreal units) { module_ = units; }

    /// The symbol's size in report units at the module width set: bars or cells, quiet zones
    /// and human-readable text.
    QSizeF symbolSize() const { return size_ * module_; }
    /// The rows of an EAN-13's bars, or the side of a QR code, in modules (quiet zones left out).
    int modules() const { return modules_; }

    void draw(QPainter* painter) const override;
    std::unique_ptr<View> clone() const override;

private:
    struct Text {
        QPointF at; // in modules; the baseline, aligned as `alignment` says
        qreal size; // font height in modules
        QString text;
        Qt::Alignment alignment;
    };
    std::vector<QRectF> bars_; // in modules
    std::vector<Text> texts_;
    QSizeF size_; // in modules
    int modules_ = 0;
    qreal module_ = 1.0;
    QString error_;
};
