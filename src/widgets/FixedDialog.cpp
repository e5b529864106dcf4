#include "FixedDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

void MakeFixedDialog(QDialog* dialog, const QString& name, const QString& title, QSize size) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setFixedSize(size);
}

QWidget* AddCentredPanel(QWidget* window, QSize size) {
    auto* panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setGeometry((window->width() - size.width()) / 2, (window->height() - size.height()) / 2,
                       size.width(), size.height());
    return panel;
}

QPushButton* AddCloseButton(QDialog* dialog, QWidget* parent, const QRect& place) {
    auto* btnChiudi = new QPushButton(QCoreApplication::translate("FixedDialog", "Chiudi"), parent);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(place);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(12);
    btnChiudi->setFont(verdana);
    QObject::connect(btnChiudi, &QPushButton::clicked, dialog, &QDialog::accept);
    return btnChiudi;
}
