#pragma once

#include <QDialog>

/// The credits screen `frmSplash`: the maker's credits picture and a link to the maker's web
/// site.
class Splash : public QDialog {
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void lnkWebClick();
};
