// SPDX-License-Identifier: MIT
#include "platform/system/registrylock_windows.h"

#include "platform/system/registry.h"
#include "platform/system/registrykey_windows.h"

#include <cerrno>

namespace Platform {

using RegistryKeys::errnoOf;
using RegistryKeys::wide;

int RegistryLock::acquire()
{
    if (!m_mutex) {
        m_mutex = CreateMutexW(nullptr, FALSE, wide(Registry::lockName()));
        if (!m_mutex)
            return errnoOf(LONG(GetLastError()));
    }
    if (!m_waited) {
        m_waited = true;
        m_deadline = QDeadlineTimer(Registry::LockWaitMs);
    }
    // An abandoned mutex was held by a copy that was killed: the journal
    // makes whatever it left whole again.
    switch (WaitForSingleObject(m_mutex, DWORD(m_deadline.remainingTime()))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        m_held = true;
        return 0;
    case WAIT_TIMEOUT:
        return EWOULDBLOCK;
    default:
        return errnoOf(LONG(GetLastError()));
    }
}

void RegistryLock::release()
{
    ReleaseMutex(m_mutex);
    m_held = false;
}

void RegistryLock::close()
{
    if (m_held)
        ReleaseMutex(m_mutex);
    m_held = false;
    if (m_mutex)
        CloseHandle(m_mutex);
    m_mutex = nullptr;
}

} // namespace Platform
