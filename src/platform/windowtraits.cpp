// SPDX-License-Identifier: MIT
#include "platform/windowtraits.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace Platform {

namespace {

constexpr Qt::WindowStates Stretched = Qt::WindowMaximized | Qt::WindowFullScreen;

class StretchUndo : public QObject
{
public:
    explicit StretchUndo(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // At once, not later: a Wayland compositor ends the program at the
        // first frame drawn at the fixed size while it holds the window
        // maximised, so the request to leave that state must go out first.
        if (watched == m_window && event->type() == QEvent::WindowStateChange
            && (m_window->windowState() & Stretched))
            m_window->setWindowState(m_window->windowState() & ~Stretched);
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void refuseMaximise(QWidget *window)
{
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    for (const QObject *child : window->children()) {
        if (dynamic_cast<const StretchUndo *>(child))
            return;
    }
    new StretchUndo(window);
}

bool windowOpacitySupported()
{
    // Wayland has no window opacity for clients to set; each try only warns.
    static const bool supported = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return supported;
}

} // namespace Platform
