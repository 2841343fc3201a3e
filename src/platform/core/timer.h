// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

namespace Platform {

// A game clock with the semantics the rules rely on: enabling a stopped timer
// starts a full interval; writing a different interval to a running timer
// restarts the count; writing the value a property already has changes
// nothing (QTimer::setInterval restarts even then). Ticks are precise.
class Timer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(int interval READ interval WRITE setInterval)

public:
    explicit Timer(QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    int interval() const { return m_interval; }
    void setInterval(int milliseconds);

    // Whether ticks are being delivered (enabled with a positive interval).
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void timeout();

private:
    void update();

    QTimer m_timer;
    bool m_enabled = false;
    int m_interval = 1000;
};

} // namespace Platform
