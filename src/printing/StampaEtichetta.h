#pragma once

#include <QDialog>
#include <QImage>

class Editor;
class Picture;

/// The print and preview screens of a label (`frmStampaVerticale`, `frmAnteprimaVerticale`
/// and their horizontal twins): they explain the operation and, on the main button, fill the
/// label template of the editor's orientation from its mock-up and logo, then print the label
/// or show it in the preview window. They never read the archive.
class StampaEtichetta : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Print, Preview };

    StampaEtichetta(Mode mode, const Editor& editor, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void btnStampaClick();
    void btnAnnullaClick();

    Mode mode_;
    const Editor& editor_;
    Picture* imgLogo_ = nullptr;
    Picture* imgTemp_ = nullptr;
};
