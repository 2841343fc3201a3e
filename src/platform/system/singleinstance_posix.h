// SPDX-License-Identifier: MIT
#pragma once

#include "platform/system/singleinstance.h"
#include "platform/system/storefile_posix.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QSocketNotifier;

// One instance per executable path and user. The first start holds a lock
// file next to the Top 10 store, which is what two instances would contend
// for, so the environment it was started in does not matter (where that
// folder cannot be written, in a private folder of the user's under /tmp);
// it listens on a user-only local (Unix domain) stream socket whose path it
// writes next to the lock. A later start connects there and sends
// ActivationMessage.
struct SingleInstance::Private
{
    // The one request a primary accepts; anything else on its socket is dropped.
    static const QByteArray ActivationMessage;

    Private(SingleInstance *q, const QString &key);
    ~Private();
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;

    // Where the lock lies once tryBecomePrimary() has run.
    QString lockFilePath() const { return lock ? lock->fileName() : filesBase + QLatin1String(".lock"); }
    // The socket a primary listens on; empty before it listens.
    QString socketPath;

    class Request;

    bool tryBecomePrimary(Listening listening);
    int takeLock(const QString &base, bool *held);
    void startListening();
    bool listenAt(const QString &path);
    void stopListening();
    void handleNewConnection();
    void handleReadyRead(Request *request);
    QString socketNoteFile() const { return filesBase + QLatin1String(".socket"); }

    SingleInstance *const q;
    const QString key;
    QString filesBase; // the lock and the socket note: base + ".lock", ".socket"
    std::unique_ptr<QTemporaryDir> socketFolder;
    std::unique_ptr<Platform::StoreFile::Lock> lock;
    bool listenLater = false;
    int listener = -1;
    int listenError = 0;
    QSocketNotifier *listenerNotifier = nullptr;
    // The open requests, as its children.
    QObject requests;
};
