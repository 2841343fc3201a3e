// SPDX-License-Identifier: MIT
#include "platform/windowtraits.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace Platform {

namespace {

bool onWayland()
{
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return wayland;
}

constexpr Qt::WindowStates Stretched = Qt::WindowMaximized | Qt::WindowFullScreen;
// The latest a stretch is undone when no frame is drawn before.
constexpr int UndoLatestMs = 1000;

// Undoes a maximise or full screen of a fixed window. A Wayland compositor
// ends the program when a window it has maximised draws a frame of another
// size than it gave: there the size limits are lifted the moment the window
// asks to be stretched (before the compositor answers), the stretched state
// is left once it has been reached and drawn, and the limits come back once
// the window is back at its own size.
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
            // A compositor takes a request to leave the state only once a
            // frame in it has been shown: the request follows the first
            // frame drawn at the stretched size.
            else if (event->type() == QEvent::Paint && m_undoPending)
                QTimer::singleShot(0, this, [this] { undo(); });
        } else if (watched == m_window && event->type() == QEvent::WindowStateChange
                   && (m_window->windowStates() & Stretched)) {
            if (!onWayland()) {
                // A window manager stretches the window itself and puts it
                // back as it was when asked at once.
                m_window->setWindowStates(m_window->windowStates() & ~Stretched);
            } else {
                lift();
                m_undoPending = true;
                // Should nothing be drawn, all the same.
                QTimer::singleShot(UndoLatestMs, this, [this] { undo(); });
            }
        } else if (watched == m_window && event->type() == QEvent::Resize && m_lifted
                   && !(m_window->windowStates() & Stretched) && m_window->size() == m_widget->maximumSize()) {
            // Back at its own size: the platform has let go of the stretch.
            restore();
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
            if (onWayland() && (state == Qt::WindowMaximized || state == Qt::WindowFullScreen))
                lift();
        });
    }

    void undo()
    {
        if (!m_undoPending || !m_window)
            return;
        m_undoPending = false;
        m_window->setWindowStates(m_window->windowStates() & ~Stretched);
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
    bool m_undoPending = false;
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
    return !onWayland();
}

} // namespace Platform
