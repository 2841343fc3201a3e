// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <memory>

// Turns the requests to end the program from outside into Qt signals on the
// GUI thread, so the main window can close the normal way and save: SIGTERM,
// SIGINT, SIGHUP and the desktop session's end on Unix; on Windows, which
// sends no signals, the end of the session (logout, shutdown).
// At most one object of this class exists at a time; it puts what it
// replaced back when it goes.
class ShutdownSignals : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    // Makes a write past the process's file-size limit fail with an error
    // instead of ending the program, where there are such limits; called
    // once, first thing in main().
    static void reportFileSizeLimit();

    struct Private;

Q_SIGNALS:
    // Emitted on the GUI thread when a request arrives; signals that come
    // before the event loop gets round to them count as one.
    void terminationRequested();
    // Emitted once, from inside the system's last message to the program,
    // when the session ends and the process may be ended as soon as the
    // handlers return (Windows): whatever has to be kept is stored in them,
    // not once the open boxes' loops have unwound.
    void sessionEnding();

private:
    std::unique_ptr<Private> d;
};
