// SPDX-License-Identifier: MIT
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalSocket;

// One running instance per executable path and user. The first start holds a
// lock file and listens on a user-only local socket; a later start asks it to
// bring its window forward and then ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The one request a primary accepts; anything else on its socket is dropped.
    static const QByteArray ActivationMessage;

    explicit SingleInstance(const QString &executablePath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True: this process is the first instance and now listens for requests.
    // False: another instance runs and has been asked (best effort) to show
    // its window; the caller ends with exit code 0 without creating a window.
    bool tryBecomePrimary();

    // Identity of an executable for the current user: the same for paths that
    // differ only in letter case or reach the same file through links.
    static QString instanceKey(const QString &executablePath);

    QString lockFilePath() const { return m_lockFilePath; }
    QString socketPath() const { return m_socketPath; }

signals:
    // Emitted in the primary for every valid request from a later start.
    void activationRequested();

private:
    void startListening();
    void handleNewConnection();
    void handleReadyRead(QLocalSocket *socket);
    void notifyPrimary();

    const QString m_key;
    const QString m_filesBase;
    const QString m_lockFilePath;
    const QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
    int m_openConnections = 0;
};
