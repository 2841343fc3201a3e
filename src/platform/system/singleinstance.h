// SPDX-License-Identifier: MIT
#pragma once

#include "platform/system/storefile.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QSocketNotifier;

// One running instance per executable path and user. The first start holds a
// lock file next to the Top 10 store, which is what two instances would
// contend for, so the environment it was started in does not matter (where
// that folder cannot be written, in a private folder of the user's under
// /tmp); it listens on a user-only local (Unix domain) stream socket whose
// path it writes next to the lock. A later start asks it to bring its window
// forward and then ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The one request a primary accepts; anything else on its socket is dropped.
    static const QByteArray ActivationMessage;

    explicit SingleInstance(const QString &executablePath, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Listening { Now, Later };

    // True: this process is the first instance and listens for requests,
    // from now on or, with Listening::Later, once listen() has been called:
    // a later start keeps trying for a while, so a primary can put its window
    // on the screen first. False: another instance runs and has been asked
    // (best effort) to show its window; the caller ends with exit code 0
    // without creating a window.
    bool tryBecomePrimary(Listening listening = Listening::Now);
    // Starts listening, once, in a primary that put it off.
    void listen();

    // Identity of an executable for the current user: the same for paths that
    // differ only in letter case or reach the same file through links.
    static QString instanceKey(const QString &executablePath);

    // Where the lock lies once tryBecomePrimary() has run.
    QString lockFilePath() const { return m_lock ? m_lock->fileName() : m_filesBase + QLatin1String(".lock"); }
    // The socket a primary listens on; empty before tryBecomePrimary().
    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    // Emitted in the primary for every valid request from a later start.
    void activationRequested();

private:
    class Request;

    int lock(const QString &filesBase, bool *held);
    void startListening();
    bool listenAt(const QString &path);
    void stopListening();
    void handleNewConnection();
    void handleReadyRead(Request *request);
    QString socketNoteFile() const { return m_filesBase + QLatin1String(".socket"); }

    const QString m_key;
    QString m_filesBase; // the lock and the socket note: base + ".lock", ".socket"
    QString m_socketPath;
    std::unique_ptr<QTemporaryDir> m_socketFolder;
    std::unique_ptr<Platform::StoreFile::Lock> m_lock;
    bool m_listenLater = false;
    int m_listener = -1;
    int m_listenError = 0;
    QSocketNotifier *m_listenerNotifier = nullptr;
    // The open requests, as its children.
    QObject m_requests;
};
