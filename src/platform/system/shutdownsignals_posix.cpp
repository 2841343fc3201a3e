// SPDX-License-Identifier: MIT
#include "platform/system/shutdownsignals.h"

#include "platform/core/guard.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int HandledSignalCount = sizeof(HandledSignals) / sizeof(HandledSignals[0]);

// The handler may only touch async-signal-safe state: the pipe's write end.
volatile sig_atomic_t s_writeFd = -1;
int s_readFd = -1;
struct sigaction s_previous[HandledSignalCount];

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(s_writeFd, &byte, 1);
    errno = savedErrno;
}

bool makePipe(int fds[2])
{
    if (::pipe(fds) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        ::fcntl(fds[i], F_SETFD, FD_CLOEXEC);
        ::fcntl(fds[i], F_SETFL, ::fcntl(fds[i], F_GETFL) | O_NONBLOCK);
    }
    return true;
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(s_readFd == -1);
    int fds[2];
    if (makePipe(fds)) {
        s_readFd = fds[0];
        s_writeFd = fds[1];
        m_notifier = new QSocketNotifier(s_readFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            Platform::guarded([this] { drainSignals(); });
        });

        struct sigaction action = {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int i = 0; i < HandledSignalCount; ++i)
            ::sigaction(HandledSignals[i], &action, &s_previous[i]);
    }

#ifndef QT_NO_SESSIONMANAGER
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) {
            Q_EMIT terminationRequested();
        });
    }
#endif
}

ShutdownSignals::~ShutdownSignals()
{
    if (s_readFd == -1)
        return;
    for (int i = 0; i < HandledSignalCount; ++i)
        ::sigaction(HandledSignals[i], &s_previous[i], nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(s_writeFd);
    ::close(s_readFd);
    s_writeFd = -1;
    s_readFd = -1;
}

void ShutdownSignals::drainSignals()
{
    // Several signals before the loop came round are one request.
    char buffer[64];
    bool received = false;
    while (::read(s_readFd, buffer, sizeof buffer) > 0)
        received = true;
    if (received)
        Q_EMIT terminationRequested();
}

void ShutdownSignals::reportFileSizeLimit()
{
    // Past a file-size limit (ulimit -f) a write is to fail and be reported,
    // not to end the program with the Top 10 unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
}
