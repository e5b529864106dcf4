#pragma once

#include "Band.h"
#include "ViewContainer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

/// One page of a report template: paper, orientation, margins, and views placed directly on
/// it or bands holding views. View and band coordinates start at the top-left corner of the
/// printable area, inside the margins.
class Page : public ViewContainer {
public:
    /// A4 portrait with 10 mm margins.
    explicit Page(QString name);

    const QPageSize& paperSize() const { return paperSize_; }
    void setPaperSize(const QPageSize& size) { paperSize_ = size; }

    QPageLayout::Orientation orientation() const { return orientation_; }
    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }

    /// Left, top, right and bottom margins in millimetres.
    const QMarginsF& margins() const { return margins_; }
    void setMargins(const QMarginsF& millimetres) { margins_ = millimetres; }

    /// Paper, orientation and margins together, as a paged device takes them.
    QPageLayout pageLayout() const;
    /// The printable area in report units.
    QSizeF printableSize() const;

    /// The size of what the page shows, in report units, when views may lie past it (see
    /// PreparedPage::extent); empty by default.
    const QSizeF& extent() const { return extent_; }
    void setExtent(const QSizeF& units) { extent_ = units; }

    /// Takes `band` over and returns it.
    Band* addBand(std::unique_ptr<Band> band);
    const std::vector<std::unique_ptr<Band>>& bands() const { return bands_; }

private:
    QPageSize paperSize_{QPageSize::A4};
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QMarginsF margins_{10, 10, 10, 10};
    std::vector<std::unique_ptr<Band>> bands_;
    QSizeF extent_;
};
