#pragma once

#include <QDialog>

/// The information screen `frmInfo` (named apart from the orientation table's `Info`): what the
/// program is, and a link that starts an e-mail to the maker.
class InfoScreen : public QDialog {
    Q_OBJECT
public:
    explicit InfoScreen(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void lnkWebClick();
    /// The "mailto:" address with its subject and body as they read, in double quotes.
    static QString MailTarget();
};
