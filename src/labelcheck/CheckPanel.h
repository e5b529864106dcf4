#pragma once

#include "LabelCheck.h"

#include <QFrame>
#include <vector>

/// The panel under the preview's pages (`panVerifica`): what the label check found for the
/// label shown, one line per finding with its sign in the list `lstVerifica`, or one line
/// saying that nothing was found; above them, that this is advice and not a legal opinion.
class CheckPanel : public QFrame {
    Q_OBJECT
public:
    explicit CheckPanel(const std::vector<Finding>& findings, QWidget* parent = nullptr);
};
