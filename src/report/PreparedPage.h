#pragma once

#include "View.h"

#include <QPageLayout>
#include <memory>
#include <vector>

/// One sheet as it will be printed: its paper and margins, and copies of the views in their
/// final places, measured from the top-left corner of the printable area, in drawing order.
/// Plain data: later changes to the template do not reach it.
struct PreparedPage {
    QPageLayout layout;
    std::vector<std::shared_ptr<const View>> views;
    /// The size of what the sheet shows, in report units, when its page gives one (a label
    /// whose pictures or texts may lie past its edge); empty otherwise.
    QSizeF extent;

    /// The first view called `name` on this sheet, or null.
    const View* find(const QString& name) const;
};
