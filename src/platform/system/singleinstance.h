// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QWindow;

// One running instance per executable path. A later start finds the first,
// has it bring its window forward and ends; how instances find each other is
// each backend's own (singleinstance_<system>.h).
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &executablePath, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Listening { Now, Later };

    // True: this process runs the game. Mostly it is the first instance and
    // listens for requests, from now on or, with Listening::Later, once
    // listen() has been called: a later start keeps trying for a while, so a
    // primary can put its window on the screen first. A backend may also
    // answer true without listening, where the instance it found does not
    // answer in time (hung, stopped, closing) or cannot be reached: a second
    // game beats none. False: another instance runs and has shown its window;
    // the caller ends with exit code 0 without creating a window.
    bool tryBecomePrimary(Listening listening = Listening::Now);
    // Starts listening, once, in a primary that put it off. window is what a
    // later start restores and brings to the front: where only the process
    // the user just started may hand the foreground on (Windows), the later
    // start does that itself; elsewhere activationRequested does it all.
    void listen(QWindow *window = nullptr);

    // Identity of an executable: the same for paths that differ only in
    // letter case or reach the same file through links.
    static QString instanceKey(const QString &executablePath);

    struct Private;
    // The backend's own state, for its tests.
    const Private &backend() const { return *d; }

Q_SIGNALS:
    // Emitted in the primary for every valid request from a later start.
    void activationRequested();

private:
    std::unique_ptr<Private> d;
};
