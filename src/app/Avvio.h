#pragma once

#include <QDir>
#include <QWidget>

class Picture;

/// The start menu `frmAvvio`: a full-screen menu of pictures that opens the two label
/// editors, the information, help and credits screens and the maker's web site. Closing it
/// ends the program.
class Avvio : public QWidget {
    Q_OBJECT
public:
    /// `programFolder` holds the PDF guide that the help window opens.
    explicit Avvio(const QDir& programFolder, QWidget* parent = nullptr);

    /// The white panel is this size, centred in the window.
    static constexpr QSize PanelSize{995, 692};

signals:
    /// The user picked the vertical labels.
    void verticaliRequested();
    /// The user picked the horizontal labels.
    void orizzontaliRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    Picture* AddPicture(const char* name, const QString& resource, const QRect& place);
    void imgInfoClick();
    void imgGuidaClick();
    void imgCopyrightClick();
    void imgSitoClick();
    void imgEsciClick();

    QDir programFolder_;
    QWidget* panel_ = nullptr;
};
