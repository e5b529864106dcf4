#include "BarcodeView.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <memory>
#include <zint.h>

namespace {

// zint's vector output measures two units to a module at the default scale.
constexpr qreal UnitsPerModule = 2.0;

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

BarcodeView::BarcodeView(QString name, const QRectF& geometry)
    : View(std::move(name), geometry) {
}

void BarcodeView::clear() {
    bars_.clear();
    texts_.clear();
    size_ = {};
    modules_ = 0;
    error_.clear();
}

bool BarcodeView::setSymbol(Symbology symbology, const QString& data) {
    clear();
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        error_ = QStringLiteral("libzint: no memory");
        return false;
    }
    symbol->output_options |= BARCODE_QUIET_ZONES;
    if (symbology == Symbology::Ean13) {
        symbol->symbology = BARCODE_EANX;
        // The bars at GS1's nominal height for the module width (22.85 mm at 0.33 mm).
        symbol->output_options |= COMPLIANT_HEIGHT;
    } else {
        symbol->symbology = BARCODE_QRCODE;
        symbol->option_1 = 2; // level M
        symbol->input_mode = UNICODE_MODE;
    }
    const QByteArray bytes = data.toUtf8();
    const int encoded = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    // Warnings (below ZINT_ERROR) still give a symbol.
    if (encoded >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR) {
        error_ = QString::fromUtf8(symbol->errtxt);
        return false;
    }
    const zint_vector* vector = symbol->vector;
    size_ = QSizeF(vector->width, vector->height) / UnitsPerModule;
    modules_ = symbol->width;
    for (const zint_vector_rect* bar = vector->rectangles; bar; bar = bar->next) {
        // Only the foreground: the background is the paper.
        if (bar->colour == -1 || bar->colour == 7)
            bars_.emplace_back(QPointF(bar->x, bar->y) / UnitsPerModule,
                               QSizeF(bar->width, bar->height) / UnitsPerModule);
    }
    for (const zint_vector_string* text = vector->strings; text; text = text->next) {
        const Qt::Alignment alignment = text->halign == 1   ? Qt::AlignLeft
                                        : text->halign == 2 ? Qt::AlignRight
                                                            : Qt::AlignHCenter;
        texts_.push_back(
            {QPointF(text->x, text->y) / UnitsPerModule, text->fsize / UnitsPerModule,
             QString::fromUtf8(reinterpret_cast<const char*>(text->text), text->length),
             alignment});
    }
    return true;
}

void BarcodeView::draw(QPainter* painter) const {
    if (bars_.empty())
        return;
    painter->save();
    painter->translate(geometry().topLeft());
    painter->scale(module_, module_);
    // Bars side by side must not leave hairlines between them, nor grow into each other.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    for (const QRectF& bar : bars_)
        painter->drawRect(bar);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setPen(Qt::black);
    for (const Text& text : texts_) {
        // The digits in a sans font at zint's size; the painter's scale makes them modules.
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(100);
        const qreal shrink = text.size / 100;
        const QFontMetricsF metrics(font);
        const qreal width = metrics.horizontalAdvance(text.text) * shrink;
        qreal x = text.at.x();
        if (text.alignment & Qt::AlignHCenter)
            x -= width / 2;
        else if (text.alignment & Qt::AlignRight)
            x -= width;
        painter->save();
        painter->translate(x, text.at.y());
        painter->scale(shrink, shrink);
        painter->setFont(font);
        painter->drawText(QPointF(0, 0), text.text);
        painter->restore();
    }
    painter->restore();
}

std::unique_ptr<View> BarcodeView::clone() const {
    return std::make_unique<BarcodeView>(*this);
}
