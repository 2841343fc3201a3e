// SPDX-License-Identifier: MIT
#include "platform/widgets/clickfilter.h"

#include "platform/core/guard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

namespace Platform {

namespace {

// The last left press, whichever filter saw it. Presses on one widget that
// follow each other within the double-click time are one burst: a double
// or triple click counts as its first press only.
struct LastPress
{
    QPointer<QObject> widget;
    quint64 timestamp = 0;
};
LastPress g_lastPress;

} // namespace

ClickFilter::ClickFilter(QWidget *widget)
    : QObject(widget)
{
    widget->installEventFilter(this);
}

ClickFilter *ClickFilter::of(QWidget *widget)
{
    Q_ASSERT(widget);
    if (auto *existing = widget->findChild<ClickFilter *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ClickFilter(widget);
}

bool ClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: the widget may be half destroyed when its last
    // events arrive.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || watched != parent())
        return false;

    if (type != QEvent::MouseButtonRelease) {
        const bool burst = g_lastPress.widget == watched
            && (type == QEvent::MouseButtonDblClick
                || mouse->timestamp() - g_lastPress.timestamp
                    < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
        g_lastPress = {watched, mouse->timestamp()};
        m_pressed = !burst;
        return true;
    }
    auto *widget = static_cast<QWidget *>(watched);
    const bool click = m_pressed && widget->rect().contains(mouse->position().toPoint());
    m_pressed = false;
    if (click)
        guarded([&] { Q_EMIT clicked(widget); });
    return true;
}

} // namespace Platform
