// SPDX-License-Identifier: MIT
#include "platform/widgets/placement.h"

#include "platform/system/windowframe.h"
#include "platform/system/workarounds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Platform {

namespace {

// The frame around window as far as it is known: none before a window
// manager framed it, and none while the platform reports a frame smaller than
// the window (as it can for a window that is not mapped).
QMargins frameMargins(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                           outer.bottom() - inner.bottom());
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return {};
    return margins;
}

// The frame around window as the platform reports it, or, before a window
// manager has framed it, as the window manager says it will be: placed by
// that, the window shows where it stays instead of moving once it is framed.
QMargins knownFrame(QWidget *window)
{
    const QMargins reported = frameMargins(window);
    if (!reported.isNull())
        return reported;
    window->winId();
    return Platform::frameBeforeShowing(window->windowHandle());
}

// Moves window, with the frame `own` around it, to its place and returns
// where that puts the window itself inside the frame: centred over `over`,
// else on the screen of `screenOf`, else on its own.
QPoint place(QWidget *window, const QMargins &own, const QWidget *over, const QWidget *screenOf)
{
    const QScreen *screen = over ? over->screen() : screenOf ? screenOf->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return window->geometry().topLeft();
    const QRect work = screen->availableGeometry();
    const QRect outer = over ? over->geometry().marginsAdded(frameMargins(over)) : work;
    const QSize size = window->size().grownBy(own);
    const QPoint at(std::max(outer.left() + (outer.width() - size.width()) / 2, work.left()),
                    std::max(outer.top() + (outer.height() - size.height()) / 2, work.top()));
    // QWidget::move() places the frame by the frame it knows of, none before
    // the window is framed, which puts the window itself there.
    const QMargins counted = frameMargins(window);
    window->move(at + QPoint(own.left() - counted.left(), own.top() - counted.top()));
    return at + QPoint(own.left(), own.top());
}

// Watches one window from its placement until it is hidden. A window manager
// may put the window elsewhere when it maps it, and frames it only then
// (Workaround::windowManagerPlacesOnMap): until the window is first drawn, a
// move away from its place puts it back, and whenever its frame turns out
// other than it was expected, it is centred again.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWidget *window, const QWidget *over, const QWidget *screenOf)
        : QObject(window)
        , m_window(window)
        , m_over(over)
        , m_screenOf(screenOf)
        , m_overGiven(over != nullptr)
        , m_margins(knownFrame(window))
        , m_place(place(window, m_margins, over, screenOf))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (m_overGiven && !m_over)
                break;
            // Stretched beyond its size by the platform for a moment (a
            // maximise being undone): placing it now would also shrink it
            // before the platform lets it.
            if (m_window->width() > m_window->maximumWidth() || m_window->height() > m_window->maximumHeight())
                break;
            // No frame reported before the window manager has framed it:
            // the one expected stands until then.
            if (const QMargins now = frameMargins(m_window); now != m_margins && !(now.isNull() && !m_drawn)) {
                m_margins = now;
                m_place = place(m_window, m_margins, m_over, m_screenOf);
            } else if (Workaround::windowManagerPlacesOnMap() && !m_drawn
                       && m_window->geometry().topLeft() != m_place && m_retries > 0) {
                --m_retries;
                m_place = place(m_window, m_margins, m_over, m_screenOf);
            }
            break;
        case QEvent::Paint:
            m_drawn = true;
            break;
        case QEvent::Hide:
            m_window->removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_window;
    QPointer<const QWidget> m_over;
    QPointer<const QWidget> m_screenOf;
    bool m_overGiven;
    QMargins m_margins;
    // Of the window inside its frame.
    QPoint m_place;
    bool m_drawn = false;
    // A window manager that insists on its own place wins in the end.
    int m_retries = 3;
};

void watchFrame(QWidget *window, const QWidget *over, const QWidget *screenOf)
{
    for (QObject *child : window->children()) {
        if (auto *watch = dynamic_cast<FrameWatch *>(child)) {
            window->removeEventFilter(watch);
            delete watch;
        }
    }
    new FrameWatch(window, over, screenOf);
}

} // namespace

void centreWindow(QWidget *window, const QWidget *over)
{
    watchFrame(window, over, nullptr);
}

void centreOnScreenOf(QWidget *window, const QWidget *screenOf)
{
    watchFrame(window, nullptr, screenOf);
}

} // namespace Platform
