// SPDX-License-Identifier: MIT
#include "platform/system/shutdownsignals.h"

#include "platform/core/guard.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

// Windows asks every top-level window whether the session may end
// (WM_QUERYENDSESSION, which Qt answers and turns into commitDataRequest)
// and then tells each of them that it ends (WM_ENDSESSION). The program is
// not asked to close: once the last window has handled the second message,
// the process may be ended on the spot, also while a box's loop runs.
struct ShutdownSignals::Private : QAbstractNativeEventFilter
{
    explicit Private(ShutdownSignals *q)
        : q(q)
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG" || ended)
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        // An end that another program cancelled is no end.
        if (msg->message != WM_ENDSESSION || msg->wParam == FALSE)
            return false;
        ended = true;
        Platform::guarded([this] { Q_EMIT q->sessionEnding(); });
        // Qt's own handling (aboutToQuit, quit) follows.
        return false;
    }

    ShutdownSignals *const q;
    bool ended = false;
};

ShutdownSignals::ShutdownSignals(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    if (auto *app = QCoreApplication::instance())
        app->installNativeEventFilter(d.get());
}

ShutdownSignals::~ShutdownSignals()
{
    if (auto *app = QCoreApplication::instance())
        app->removeNativeEventFilter(d.get());
}

// Windows has no file-size limit that ends a process.
void ShutdownSignals::reportFileSizeLimit()
{
}
