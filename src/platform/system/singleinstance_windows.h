// SPDX-License-Identifier: MIT
#pragma once

#include "platform/system/singleinstance.h"

#include <QByteArray>
#include <QString>

// One instance per executable path, user and session: the first start owns
// a named mutex in the session's namespace, named after the user's SID and
// opened by that user alone, which the kernel lets go however its owner ends;
// an owner that crashed leaves it abandoned, which counts as free. Once it
// listens, the first start also has a message-only window named after the
// instance, through which a later start asks for its main window and then
// restores that window and hands it the foreground itself: Windows lets only
// the process the user has just started do that. A later start that finds
// nobody of this user answering within a second (hung, stopped, closing), or
// the name held by something it may not open, runs a game of its own.
struct SingleInstance::Private
{
    Private(SingleInstance *q, const QString &key);
    ~Private();
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;

    // Local\TwinGlimpse-<SID>-<key>; empty when the user is unknown.
    QString mutexName;
    // The title of the primary's message-only window.
    QString windowName() const { return instanceWindowName; }
    // The full path of an executable as the instance key is taken from: links
    // and short names resolved, letter case folded the way the file system
    // ignores it.
    static QString identityPath(const QString &executablePath);

    enum class Take { Owned, Held, Unusable };
    bool tryBecomePrimary(Listening listening);
    Take takeMutex();
    bool activatePrimary(int timeoutMs) const;
    void startListening();

    const QByteArray user; // this process's SID
    QString instanceWindowName;
    SingleInstance *const q;
    const QString key;
    void *mutex = nullptr;        // HANDLE
    bool owned = false;
    void *messageWindow = nullptr; // HWND
    quintptr window = 0;          // the HWND a later start brings forward
    bool listenLater = false;
};
