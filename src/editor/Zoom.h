#pragma once

#include <QDialog>
#include <QImage>

class Picture;

/// `frmZoom`: the logo at its real size, on a maximised window; a click closes it.
class Zoom : public QDialog {
    Q_OBJECT
public:
    /// Shows a copy of `picture`.
    explicit Zoom(const QImage& picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void CentrePanel();

    QWidget* panContainer_ = nullptr;
    Picture* imgFoto_ = nullptr;
};
