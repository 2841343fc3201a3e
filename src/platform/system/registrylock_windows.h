// SPDX-License-Identifier: MIT
#pragma once

#include <QDeadlineTimer>

#include <windows.h>

namespace Platform {

// The saves' named mutex (Registry::lockName()) as one accessor holds it:
// taken for its writes until it ends, or for one read at a time. All its
// waits together last Registry::LockWaitMs at most, so that the GUI thread
// is never held up twice, at an open and again at the read after it.
class RegistryLock
{
public:
    RegistryLock() = default;
    ~RegistryLock() { close(); }
    RegistryLock(const RegistryLock &) = delete;
    RegistryLock &operator=(const RegistryLock &) = delete;

    // 0, EWOULDBLOCK when another copy holds it past the wait, or why the
    // mutex could not be had.
    int acquire();
    // Lets go of it after a read; the mutex stays open for the next.
    void release();
    // Lets go of it and of the mutex.
    void close();
    bool isHeld() const { return m_held; }

private:
    HANDLE m_mutex = nullptr;
    bool m_held = false;
    QDeadlineTimer m_deadline;
    bool m_waited = false;
};

} // namespace Platform
