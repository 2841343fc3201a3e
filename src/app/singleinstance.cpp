// SPDX-License-Identifier: MIT
#include "singleinstance.h"

#include "guard.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcSingleInstance, "twinglimpse.singleinstance", QtCriticalMsg)

const QByteArray SingleInstance::ActivationMessage = QByteArrayLiteral("TwinGlimpse:activate\n");

namespace {

// How long a later start keeps trying to reach the primary: long enough for a
// primary that won the lock at the same moment to start listening.
constexpr int PrimaryWaitMs = 2000;
constexpr int ConnectAttemptMs = 250;
constexpr int RetryPauseMs = 50;
// A request is one short write; anyone slower is not one of us.
constexpr int RequestTimeoutMs = 1000;
constexpr int MaxOpenRequests = 8;

QString userId()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERDOMAIN") + QLatin1Char('\\') + qEnvironmentVariable("USERNAME");
#endif
}

// Lock and socket share this base name; the runtime folder is private to the
// user, the shared temporary folder gets the user id in the name instead.
QString filesBase(const QString &key)
{
    const QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtimeDir.isEmpty() && QDir().mkpath(runtimeDir))
        return runtimeDir + QLatin1String("/twinglimpse-") + key;
    return QDir::tempPath() + QLatin1String("/twinglimpse-") + userId() + QLatin1Char('-') + key;
}

QString socketName(const QString &base, const QString &key)
{
#ifdef Q_OS_WIN
    // Named pipes live in their own namespace, not in a folder.
    Q_UNUSED(base);
    return QLatin1String("twinglimpse-") + key;
#else
    Q_UNUSED(key);
    return base + QLatin1String(".sock");
#endif
}

} // namespace

SingleInstance::SingleInstance(const QString &executablePath, QObject *parent)
    : QObject(parent)
    , m_key(instanceKey(executablePath))
    , m_filesBase(filesBase(m_key))
    , m_lockFilePath(m_filesBase + QLatin1String(".lock"))
    , m_socketPath(socketName(m_filesBase, m_key))
    , m_lock(m_lockFilePath)
{
    // QLockFile's default stale age stays: a live owner keeps a kernel lock on
    // its file, so only a lock whose owner is gone is ever cleared, also when
    // its process id has been reused meanwhile.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
}

SingleInstance::~SingleInstance()
{
    // Drop open requests while the object they report to still exists.
    const auto sockets = m_server.findChildren<QLocalSocket *>(Qt::FindDirectChildrenOnly);
    for (QLocalSocket *socket : sockets) {
        socket->disconnect(this);
        delete socket;
    }
    m_server.close();
}

QString SingleInstance::instanceKey(const QString &executablePath)
{
    const QFileInfo info(executablePath);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());

    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(userId().toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(path.toLower().toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(32));
}

bool SingleInstance::tryBecomePrimary()
{
    Q_ASSERT(!m_lock.isLocked());
    const QDeadlineTimer deadline(PrimaryWaitMs);
    forever {
        if (m_lock.tryLock(0)) {
            startListening();
            return true;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            // Without a usable lock folder no instance can be told apart from
            // another; starting is better than refusing to.
            qCWarning(lcSingleInstance) << "cannot create" << m_lockFilePath;
            return true;
        }
        // Both the attempt to reach the primary and the retry of the lock
        // repeat: the owner may still be starting, or may just have ended.
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(ConnectAttemptMs)) {
            socket.write(ActivationMessage);
            socket.waitForBytesWritten(RequestTimeoutMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(RequestTimeoutMs);
            return false;
        }
        if (deadline.hasExpired()) {
            qCWarning(lcSingleInstance) << "running instance does not answer on" << m_socketPath;
            return false;
        }
        QThread::msleep(RetryPauseMs);
    }
}

void SingleInstance::startListening()
{
    // Holding the lock means any socket file left here belongs to a dead owner.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server.listen(m_socketPath)) {
        qCWarning(lcSingleInstance) << "cannot listen on" << m_socketPath << m_server.errorString();
        return;
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        Platform::guarded([this] { handleNewConnection(); });
    });
}

void SingleInstance::handleNewConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        const auto open = m_server.findChildren<QLocalSocket *>(Qt::FindDirectChildrenOnly);
        if (open.size() > MaxOpenRequests) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // One byte more than a request is enough to tell it is not one.
        socket->setReadBufferSize(ActivationMessage.size() + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            Platform::guarded([this, socket] { handleReadyRead(socket); });
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(RequestTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            handleReadyRead(socket);
    }
}

void SingleInstance::handleReadyRead(QLocalSocket *socket)
{
    // Peeking keeps the bytes in the socket's own bounded buffer: no
    // per-connection state is needed to judge a request that comes in pieces.
    const QByteArray received = socket->peek(ActivationMessage.size() + 1);
    if (received == ActivationMessage) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        emit activationRequested();
        return;
    }
    if (!ActivationMessage.startsWith(received)) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}
