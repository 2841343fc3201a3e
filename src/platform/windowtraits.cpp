// SPDX-License-Identifier: MIT
#include "platform/windowtraits.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace Platform {

namespace {

constexpr Qt::WindowStates Stretched = Qt::WindowMaximized | Qt::WindowFullScreen;

// Undoes a maximise or full screen of a fixed window. A Wayland compositor
// ends the program when a window it has maximised draws a frame of another
// size than it gave: so the size limits are lifted the moment the window
// asks to be stretched (before the compositor answers), the stretched state
// is left as soon as it has been reached, and the limits come back once the
// window is back to normal.
class StretchUndo : public QObject
{
public:
    explicit StretchUndo(QWidget *widget)
        : QObject(widget)
        , m_widget(widget)
    {
        widget->installEventFilter(this);
        hook();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget) {
            // The native window exists once the widget is being shown.
            if (event->type() == QEvent::Show)
                hook();
        } else if (watched == m_window && event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates states = m_window->windowStates();
            if (states & Stretched) {
                lift();
                m_window->setWindowStates(states & ~Stretched);
            } else if (m_lifted && event->spontaneous()) {
                restore();
            }
        }
        return false;
    }

private:
    void hook()
    {
        QWindow *window = m_widget->windowHandle();
        if (!window || window == m_window)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        disconnect(m_stateConnection);
        m_window = window;
        window->installEventFilter(this);
        // Emitted as the window asks for the state, before any answer.
        m_stateConnection = connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
                lift();
        });
    }

    void lift()
    {
        if (m_lifted || !m_window)
            return;
        m_lifted = true;
        m_window->setMinimumSize(QSize(0, 0));
        m_window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    void restore()
    {
        m_lifted = false;
        m_window->setMinimumSize(m_widget->minimumSize());
        m_window->setMaximumSize(m_widget->maximumSize());
    }

    QWidget *m_widget;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_stateConnection;
    bool m_lifted = false;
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
