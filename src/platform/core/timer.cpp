// SPDX-License-Identifier: MIT
#include "platform/core/timer.h"

namespace Platform {

// Drives a QTimer from an enabled flag and an interval; a setter that changes its value calls
// update(), which stops the timer and starts it again if both allow.
Timer::Timer(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void Timer::setInterval(int milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    update();
}

void Timer::update()
{
    m_timer.stop();
    // An interval of 0 stays stopped here, where QTimer itself would fire continuously.
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
}

} // namespace Platform
