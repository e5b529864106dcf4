#include "CheckLine.h"

#include "design/LabelTemplate.h"
#include "widgets/Artwork.h"
#include "widgets/WrappedList.h"

#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The list of findings is as wide as its longest finding on one line, up to this; a longer
// finding wraps.
constexpr int MostListWidth = 560;
// What the list keeps clear of the screen's edges.
constexpr int ScreenMargin = 8;

QIcon Sign(const char* name, int pixels, qreal ratio) {
    return QIcon(QPixmap::fromImage(
        Artwork(QStringLiteral(":/assets/labelcheck/%1.svg").arg(QLatin1String(name)),
                QSize(pixels, pixels), ratio)));
}

} // namespace

CheckLine::CheckLine(QWidget* parent)
    : QToolButton(parent) {
    setObjectName(QStringLiteral("btnVerifica"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, &CheckLine::ListFindings);
}

void CheckLine::ShowFindings(std::vector<Finding> findings) {
    findings_ = std::move(findings);
    const int pixels = std::max(10, height() - 4);
    setIconSize(QSize(pixels, pixels));
    if (findings_.empty()) {
        setIcon(Sign("ok", pixels, devicePixelRatioF()));
        setText(tr("Nessun rilievo sull'etichetta"));
    } else {
        setIcon(Sign("avviso", pixels, devicePixelRatioF()));
        setText(findings_.size() == 1
                    ? tr("1 rilievo sull'etichetta: fai clic per vederlo")
                    : tr("%1 rilievi sull'etichetta: fai clic per vederli").arg(findings_.size()));
    }
}

void CheckLine::ListFindings() {
    if (findings_.empty())
        return;
    // A pop-up list, as a menu is, but whose long findings wrap instead of running off the
    // screen: hovered or moved to with the arrows, a finding is chosen with a click or Enter;
    // Esc or a click elsewhere closes it.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("mnuVerifica"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* list = new WrappedList(popup);
    list->setObjectName(QStringLiteral("lstRilievi"));
    list->setFrameShape(QFrame::NoFrame);
    list->setSpacing(2);
    list->setIconSize(QSize(16, 16));
    list->setMouseTracking(true);
    const QIcon warning = Sign("avviso", 16, devicePixelRatioF());
    for (const Finding& finding : findings_) {
        const QString line = LabelLineCaption(finding.view);
        auto* item = new QListWidgetItem(
            warning,
            line.isEmpty() ? finding.text : QStringLiteral("%1: %2").arg(line, finding.text), list);
        item->setData(Qt::UserRole, finding.view);
    }

    connect(list, &QListWidget::itemEntered, list,
            [list](QListWidgetItem* item) { list->setCurrentItem(item); });
    const auto choose = [this, popup](const QListWidgetItem* item) {
        if (!popup->isVisible())
            return; // a click that also activates: chosen once
        const QString view = item->data(Qt::UserRole).toString();
        popup->close();
        emit findingChosen(view);
    };
    connect(list, &QListWidget::itemClicked, this, choose);
    connect(list, &QListWidget::itemActivated, this, choose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(popup->frameWidth(), popup->frameWidth(), popup->frameWidth(),
                               popup->frameWidth());
    layout->addWidget(list);
    // A command that mends the findings, under them: a command, not one more finding.
    if (!remedy_.isEmpty()) {
        auto* remedy = new QPushButton(remedy_, popup);
        remedy->setObjectName(QStringLiteral("btnRimedio"));
        connect(remedy, &QPushButton::clicked, this, [this, popup] {
            popup->close();
            emit remedyChosen();
        });
        layout->addWidget(remedy);
    }

    // Under the line, or over it where the screen ends first; always inside the screen.
    const QRect screen = this->screen()->availableGeometry().adjusted(ScreenMargin, ScreenMargin,
                                                                      -ScreenMargin, -ScreenMargin);
    const int frame = 2 * popup->frameWidth();
    const int listWidth =
        std::min({std::max(list->sizeHintForColumn(0) + 4 * list->spacing(), width() - frame),
                  MostListWidth, screen.width() - frame});
    list->setFixedWidth(listWidth);
    const QRect line(mapToGlobal(QPoint(0, 0)), size());
    const int room = std::max(screen.bottom() - line.bottom(), line.top() - screen.top()) - frame;
    // A hidden list hears of no width it is given: it is told.
    int rows = list->count();
    list->ShowRows(rows);
    while (rows > 1 && list->HeightFor(listWidth) > room)
        list->ShowRows(--rows);
    popup->adjustSize();
    QPoint at(line.left(), line.bottom() + 1);
    if (at.y() + popup->height() - 1 > screen.bottom())
        at.setY(line.top() - popup->height());
    at.setX(std::clamp(at.x(), screen.left(),
                       std::max(screen.left(), screen.right() - popup->width() + 1)));
    at.setY(std::max(at.y(), screen.top()));
    popup->move(at);
    popup->show();
    list->setFocus(Qt::PopupFocusReason);
}
