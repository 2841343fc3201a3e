// SPDX-License-Identifier: MIT
#include "platform/widgets/windowtraits.h"

#include "platform/system/workarounds.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace Platform {

namespace {

constexpr Qt::WindowStates Stretched = Qt::WindowMaximized | Qt::WindowFullScreen;
// How long a stretched window may go undrawn before it is put back all the same.
constexpr int UndoLatestMs = 1000;

// Undoes a maximise or full screen of a fixed window. Where a compositor
// would end the program for a stretched frame of the window's own size, the
// size limits are lifted the moment the window asks to be stretched (before
// the compositor answers), the stretched state is left once the compositor
// has shown a frame in it, and the limits come back once the window is back
// at its own size.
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
            else if (event->type() == QEvent::Paint && m_step == Step::AwaitStretchedFrame
                     && m_widget->size() != m_widget->maximumSize())
                // Painted at the stretched size; the frame goes out as the
                // paint ends.
                QTimer::singleShot(0, this, [this] { awaitShown(Step::AwaitStretchedFrameShown); });
        } else if (watched == m_window) {
            switch (event->type()) {
            case QEvent::WindowStateChange:
                if (m_window->windowStates() & Stretched)
                    stretched();
                break;
            case QEvent::Resize:
                if (m_lifted && !(m_window->windowStates() & Stretched) && m_window->size() == m_widget->maximumSize())
                    // Back at its own size: the platform has let go of the stretch.
                    restore();
                break;
            case QEvent::Expose:
                if (!m_window->isExposed())
                    break;
                [[fallthrough]];
            case QEvent::UpdateRequest:
                // Delivered once the compositor has shown every frame sent
                // so far; where that took long, Qt takes the window for
                // hidden until then and shows it again instead.
                if (m_step == Step::AwaitStretchedFrameShown)
                    QTimer::singleShot(0, this, [this] { undo(); });
                else if (m_step == Step::AwaitOwnSizeShown)
                    QTimer::singleShot(0, this, [this] { resendGeometry(); });
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    enum class Step {
        Idle,
        AwaitStretchedFrame,
        AwaitStretchedFrameShown,
        AwaitOwnSizeShown,
    };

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
            if (Workaround::compositorEndsClientOnStretchedFrameSize()
                && (state == Qt::WindowMaximized || state == Qt::WindowFullScreen))
                lift();
        });
    }

    void stretched()
    {
        if (Workaround::compositorEndsClientOnStretchedFrameSize())
            lift();
        if (!Workaround::compositorIgnoresUnshownStateChange()) {
            // A window manager stretches the window itself and puts it back
            // as it was when asked at once.
            m_window->setWindowStates(m_window->windowStates() & ~Stretched);
            return;
        }
        m_step = Step::AwaitStretchedFrame;
        // Should nothing be drawn, all the same.
        QTimer::singleShot(UndoLatestMs, this, [this] {
            if (m_step == Step::AwaitStretchedFrame)
                awaitShown(Step::AwaitStretchedFrameShown);
        });
    }

    // Qt delivers the update request once the compositor's frame callback
    // for the last frame sent has come.
    void awaitShown(Step step)
    {
        if (!m_window)
            return;
        m_step = step;
        m_window->requestUpdate();
    }

    void undo()
    {
        if (m_step != Step::AwaitStretchedFrameShown || !m_window)
            return;
        m_step = Step::Idle;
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
        if (Workaround::waylandDropsGeometryAfterLateFrame())
            awaitShown(Step::AwaitOwnSizeShown);
    }

    // Without the new size the compositor would go on taking the window for
    // as large as it was stretched (a loaded machine makes frame callbacks
    // late). A size one larger than the limits allow is cut back to the
    // window's own and sent again.
    void resendGeometry()
    {
        if (m_step != Step::AwaitOwnSizeShown || !m_window)
            return;
        m_step = Step::Idle;
        if (m_window->windowStates() & Stretched)
            return;
        const QRect geometry = m_window->geometry();
        m_window->setGeometry(QRect(geometry.topLeft(), geometry.size() + QSize(1, 1)));
    }

    QWidget *m_widget;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_stateConnection;
    bool m_lifted = false;
    Step m_step = Step::Idle;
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
    return !Workaround::noWindowOpacity();
}

} // namespace Platform
