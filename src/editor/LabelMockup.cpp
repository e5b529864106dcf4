#include "LabelMockup.h"

#include "design/LabelTemplate.h"
#include "report/PictureView.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"

#include <QPainter>

LabelMockup::LabelMockup(Orientation orientation, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetDesign(StandardDesign(orientation));
}

void LabelMockup::SetDesign(const Design& design) {
    label_ = LabelTemplate(design);
    // The page's extent is the label's own size, whatever the design lays past it.
    labelUnits_ = label_->pages().front()->extent();
    logoBoxUnits_ = {};
    if (const auto* logo = label_->FindObject<PictureView>(QStringLiteral("imgLogo")))
        logoBoxUnits_ = logo->geometry().size();
    logoKey_ = -1;
    label_->PrepareReport();
    update();
}

LabelMockup::~LabelMockup() = default;

void LabelMockup::ShowLabel(const std::function<QString(const QString& preview)>& previewText,
                            const QImage& logo) {
    FillLabelTexts(*label_, previewText);
    // A new logo is scaled once to what the box shows on this screen, so a keystroke never
    // scales a camera's photo again. Its proportions, and so its place in the box, stay.
    if (logo.cacheKey() != logoKey_) {
        logoKey_ = logo.cacheKey();
        const qreal scale = devicePixelRatioF() * width() / labelUnits_.width();
        const QSize box = (logoBoxUnits_ * scale).toSize().expandedTo(QSize(1, 1));
        const QImage shown =
            logo.isNull() || (logo.width() <= box.width() && logo.height() <= box.height())
                ? logo
                : logo.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (auto* view = label_->FindObject<PictureView>(QStringLiteral("imgLogo")))
            view->setPicture(shown);
    }
    label_->PrepareReport();
    update();
}

void LabelMockup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const std::vector<PreparedPage>& pages = label_->preparedPages();
    if (pages.empty())
        return;
    // PaintPreparedPage scales report units to the device's resolution and moves the label to
    // its place inside the sheet's margins; undone here, the label fills the widget.
    const PreparedPage& page = pages.front();
    const qreal k = width() / labelUnits_.width();
    const qreal dpiX = logicalDpiX() / ReportUnits::PerInch;
    const qreal dpiY = logicalDpiY() / ReportUnits::PerInch;
    const QPointF margin =
        ReportUnits::FromMm(page.layout.paintRect(QPageLayout::Millimeter).topLeft());
    painter.translate(-margin * k);
    painter.scale(k / dpiX, k / dpiY);
    PaintPreparedPage(&painter, page);
}
