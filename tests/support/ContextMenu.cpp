#include "ContextMenu.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

QString Shown(const QAction* action) {
    return action->text().section(u'\t', 0, 0).remove(u'&');
}

} // namespace

bool ChooseFromContextMenu(QWidget* widget, const QString& item, QPoint at) {
    bool chosen = false;
    bool opened = false;
    // The menu runs its own event loop; a timer inside that loop plays the user.
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (waited.elapsed() > 3000)
                poll.stop();
            return;
        }
        poll.stop();
        opened = true;
        for (QAction* action : menu->actions()) {
            if (Shown(action) == item && action->isEnabled()) {
                const QPoint centre = menu->actionGeometry(action).center();
                QTest::mouseMove(menu, centre);
                QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
                chosen = true;
                break;
            }
        }
        if (!chosen)
            menu->close();
    });
    poll.start(10);
    // Through the window, as the platform delivers a click: that is what opens the menu.
    QWidget* window = widget->window();
    const QPoint local = at.isNull() ? widget->rect().center() : at;
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, widget->mapTo(window, local));
    static_cast<void>(QTest::qWaitFor([&] { return opened || !poll.isActive(); }, 3000));
    return chosen;
}
