#include "MessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

void ShowMessage(QWidget* parent, MessageKind kind, const QString& text) {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString caption = QCoreApplication::translate("MessageBox", "Informazione");
    if (kind == MessageKind::Warning) {
        icon = QMessageBox::Warning;
        caption = QCoreApplication::translate("MessageBox", "Attenzione");
    } else if (kind == MessageKind::Error) {
        icon = QMessageBox::Critical;
        caption = QCoreApplication::translate("MessageBox", "Errore");
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("MessageBox", "Conferma"),
                    text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void ShowPlainMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Brindora"), text, QMessageBox::Ok, parent);
    box.exec();
}
