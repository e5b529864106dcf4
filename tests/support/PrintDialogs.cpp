#include "PrintDialogs.h"

#include "PrintQueue.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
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

void ChoosePrinter(QPrintDialog* dialog, const QString& name) {
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    QVERIFY(printers);
    printers->setFocus();
    QTest::keyClick(printers, Qt::Key_Home);
    for (int i = 0; i < printers->count() && printers->currentText() != name; ++i)
        QTest::keyClick(printers, Qt::Key_Down);
    QCOMPARE(printers->currentText(), name);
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

void Retype(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

QWidget* OpenTab(QPrintDialog* dialog, const QString& title) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    QPushButton* options = nullptr;
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
            options = qobject_cast<QPushButton*>(button);
    }
    if (!options)
        return nullptr;
    QTabWidget* tabs = nullptr;
    for (QTabWidget* candidate : dialog->findChildren<QTabWidget*>()) {
        for (int i = 0; i < candidate->count(); ++i) {
            if (candidate->tabText(i) == title)
                tabs = candidate;
        }
    }
    if (!tabs)
        return nullptr;
    if (!tabs->isVisible())
        QTest::mouseClick(options, Qt::LeftButton);
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == title) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(i).center());
            return tabs->currentIndex() == i && tabs->currentWidget()->isVisible()
                       ? tabs->currentWidget()
                       : nullptr;
        }
    }
    return nullptr;
}

void ChooseLabels(QPrintDialog* dialog, const LabelChoices& choices) {
    if (!choices.pdf.isEmpty())
        ChoosePrintToFile(dialog, choices.pdf);
    else
        ChoosePrinter(dialog, choices.printer);
    QVERIFY(OpenTab(dialog, QStringLiteral("Copies")));
    if (choices.copies != 1)
        Retype(dialog->findChild<QSpinBox*>(QStringLiteral("copies")),
               QString::number(choices.copies));
    QWidget* tab = OpenTab(dialog, QStringLiteral("Etichette"));
    QVERIFY(tab);
    auto* sheet = tab->findChild<QComboBox*>(QStringLiteral("cmbSheet"));
    auto* first = tab->findChild<QSpinBox*>(QStringLiteral("spnFirstPosition"));
    QVERIFY(sheet && first);
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_Home);
    for (int i = 0; i < choices.sheet; ++i)
        QTest::keyClick(sheet, Qt::Key_Down);
    QCOMPARE(sheet->currentIndex(), choices.sheet);
    if (choices.feed >= 0) {
        auto* feed = tab->findChild<QComboBox*>(QStringLiteral("cmbFeed"));
        QVERIFY(feed && feed->isEnabled());
        feed->setFocus();
        QTest::keyClick(feed, Qt::Key_Home);
        for (int i = 0; i < choices.feed; ++i)
            QTest::keyClick(feed, Qt::Key_Down);
        QCOMPARE(feed->currentIndex(), choices.feed);
    }
    if (choices.first != 1)
        Retype(first, QString::number(choices.first));
    QCOMPARE(first->value(), choices.first);
    if (!choices.shiftX.isEmpty())
        Retype(tab->findChild<QAbstractSpinBox*>(QStringLiteral("spnShiftX")), choices.shiftX);
    if (!choices.shiftY.isEmpty())
        Retype(tab->findChild<QAbstractSpinBox*>(QStringLiteral("spnShiftY")), choices.shiftY);
}

bool OpenPrintDialog(ModalBoxes& modal, QWidget* editor,
                     const std::function<void(QPrintDialog*)>& user) {
    bool reached = false;
    modal.onNextModal([&](QWidget* window) {
        reached = true;
        const CloseWhenDone close{window};
        OnPrintDialog(modal, user);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(editor->findChild<QWidget*>(QStringLiteral("cmdStampa")), Qt::LeftButton);
    return reached;
}

bool PrintFromEditor(ModalBoxes& modal, QWidget* editor,
                     const std::function<void(QPrintDialog*)>& user) {
    return OpenPrintDialog(modal, editor, [&](QPrintDialog* dialog) {
        user(dialog);
        if (!QTest::currentTestFailed())
            QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
}
