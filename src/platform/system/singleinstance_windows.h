// SPDX-License-Identifier: MIT
#pragma once

#include "platform/system/singleinstance.h"

#include <QString>

// One instance per executable path for the whole machine: the first start
// owns a named mutex in the global namespace, which every user's start sees
// and which the kernel lets go however its owner ends; an owner that crashed
// leaves it abandoned, which counts as free. Once it listens, the first start
// also has a message-only window named after the instance, through which a
// later start asks for its main window and then restores that window and
// hands it the foreground itself: Windows lets only the process the user has
// just started do that.
struct SingleInstance::Private
{
    Private(SingleInstance *q, const QString &key);
    ~Private();
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;

    // Global\TwinGlimpse-<key>, or under Local\ where this process may not
    // reach the global namespace.
    QString mutexName;
    // The title of the primary's message-only window.
    QString windowName() const { return QLatin1String("TwinGlimpse-") + key; }
    // The full path of an executable as the instance key is taken from: links
    // and short names resolved, letter case folded the way the file system
    // ignores it.
    static QString identityPath(const QString &executablePath);

    bool tryBecomePrimary(Listening listening);
    bool takeMutex();
    bool activatePrimary() const;
    void startListening();

    SingleInstance *const q;
    const QString key;
    void *mutex = nullptr;        // HANDLE
    bool owned = false;
    void *messageWindow = nullptr; // HWND
    quintptr window = 0;          // the HWND a later start brings forward
    bool listenLater = false;
};
