#pragma once

#include "archive/Orientation.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class Report;
struct Design;

/// The editor's live mock-up of the label: the label template of its orientation, filled with
/// the texts and logo on the screen and painted through the very path that prints it
/// (PaintPreparedPage), scaled to the widget. What it shows cut is cut on paper, and only that.
class LabelMockup : public QWidget {
    Q_OBJECT
public:
    LabelMockup(Orientation orientation, QWidget* parent = nullptr);
    ~LabelMockup() override;

    /// Fills the label with the text `previewText` gives for each preview label (`titNome`...)
    /// and with `logo`, and repaints it.
    void ShowLabel(const std::function<QString(const QString& preview)>& previewText,
                   const QImage& logo);

    /// Builds the label anew in `design`; the texts and the logo come with the next ShowLabel.
    void SetDesign(const Design& design);

    /// The filled label template, as the label check reads it.
    const Report& label() const { return *label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Report> label_;
    QSizeF labelUnits_;
    // The logo as last given, to tell a new one; and the box it prints in.
    qint64 logoKey_ = -1;
    QSizeF logoBoxUnits_;
};
