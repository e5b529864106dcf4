#include "PrintDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

CloseWhenDone::~CloseWhenDone() {
    if (!window || !window->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window.data()))
        dialog->reject();
    else
        window->close();
}

QPushButton* DialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(which) : nullptr;
}

void ChoosePrintToFile(QPrintDialog* dialog, const QString& path) {
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* filename = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    QVERIFY(printers && filename);
    printers->setFocus();
    QTest::keyClick(printers, Qt::Key_End); // the last entry prints to a PDF file
    QCOMPARE(printers->currentText(), QStringLiteral("Print to File (PDF)"));
    QVERIFY(filename->isEnabled());
    filename->setFocus();
    filename->selectAll();
    QTest::keyClicks(filename, path);
}

void OnPrintDialog(ModalBoxes& modal, const std::function<void(QPrintDialog*)>& user) {
    modal.onNextModal([user](QWidget* window) {
        const CloseWhenDone close{window};
        auto* dialog = qobject_cast<QPrintDialog*>(window);
        QVERIFY2(dialog, window->metaObject()->className());
        QCOMPARE(dialog->objectName(), QStringLiteral("dlgStampa"));
        user(dialog);
    });
}
