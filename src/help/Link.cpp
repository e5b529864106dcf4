#include "Link.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

Link::Link(QLabel* text, QWidget* icon, QObject* parent)
    : QObject(parent)
    , text_(text) {
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(14);
    tahoma.setUnderline(true);
    text_->setFont(tahoma);
    text_->setTextFormat(Qt::PlainText);
    text_->adjustSize();
    SetColour(Resting);
    for (QWidget* control : {static_cast<QWidget*>(text_), icon}) {
        control->setCursor(Qt::PointingHandCursor);
        control->installEventFilter(this);
    }
}

bool Link::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // The second press of a double click arrives as a double click: it is a press all the same.
    if (type != QEvent::MouseButtonRelease) {
        SetColour(Pressed);
    } else {
        SetColour(Resting);
        // Letting go somewhere else is how a user changes their mind.
        if (static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
            emit clicked();
    }
    return true;
}

void Link::SetColour(const QColor& colour) {
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, colour);
    text_->setPalette(palette);
}
