// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the requests to end the program from outside (SIGTERM, SIGINT, SIGHUP
// on Unix, the end of the desktop session everywhere) into one Qt signal on
// the GUI thread, so the main window can close the normal way and save.
// At most one object of this class exists at a time; it puts the previous
// signal handlers back when it goes.
class ShutdownSignals : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    // Makes a write past the process's file-size limit fail with an error
    // instead of ending the program; called once, first thing in main().
    static void reportFileSizeLimit();

Q_SIGNALS:
    // Emitted on the GUI thread when a request arrives; signals that come
    // before the event loop gets round to them count as one.
    void terminationRequested();

private:
    void drainSignals();

    QSocketNotifier *m_notifier = nullptr;
};
