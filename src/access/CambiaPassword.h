#pragma once

#include "AccessWindow.h"

class QLineEdit;
class QPushButton;

/// The change-password screen `frmCambiaPassword`: the old password, the new one twice, and
/// OK to store the new one. However it closes, the login screen comes back.
class CambiaPassword : public AccessWindow {
    Q_OBJECT
public:
    explicit CambiaPassword(const QDir& programFolder, QWidget* parent = nullptr);

signals:
    /// The screen closed, after a change or not.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FieldChange();
    void cmdOKClick();
    void cmdEsciClick();
    void RefuseNewPassword(const QString& message);

    QLineEdit* txtPasswordOld_ = nullptr;
    QLineEdit* txtPasswordNew_ = nullptr;
    QLineEdit* txtConferma_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};
