#include "Ingredients.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QLineEdit* SearchBox(QWidget* screen) {
    auto* box = screen->findChild<QLineEdit*>(QStringLiteral("txtCercaIngrediente"));
    if (!box)
        qFatal("the screen has no txtCercaIngrediente");
    box->setFocus(Qt::OtherFocusReason);
    return box;
}

} // namespace

void PickIngredients(QWidget* screen, const QStringList& typed) {
    for (const QString& text : typed) {
        QLineEdit* box = SearchBox(screen);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
}

void AddFreeIngredient(QWidget* screen, const QString& text) {
    QTest::keyClicks(SearchBox(screen), text);
    auto* add = screen->findChild<QPushButton*>(QStringLiteral("cmdTestoLibero"));
    if (!add)
        qFatal("the screen has no cmdTestoLibero");
    QTest::mouseClick(add, Qt::LeftButton);
}
