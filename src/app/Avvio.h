#pragma once

#include <QWidget>

class Picture;

/// The start menu `frmAvvio`: a full-screen menu of pictures that opens the two label
/// editors, the information, help and credits screens and the maker's web site. Closing it
/// ends the program.
class Avvio : public QWidget {
    Q_OBJECT
public:
    explicit Avvio(QWidget* parent = nullptr);

    /// The white panel is this size, centred in the window.
    static constexpr QSize PanelSize{995, 692};

signals:
    /// The user picked the vertical labels.
    void verticaliRequested();
    /// The user picked the horizontal labels.
    void orizzontaliRequested();
    /// The information, help or credits icon was clicked.
    void infoRequested();
    void guidaRequested();
    void copyrightRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    Picture* AddPicture(const char* name, const QString& resource, const QRect& place);
    void imgSitoClick();
    void imgEsciClick();

    QWidget* panel_ = nullptr;
};
