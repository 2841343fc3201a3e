// SPDX-License-Identifier: MIT
#include "app/singleinstance.h"

#include "platform/guard.h"
#include "platform/registry.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QSaveFile>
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
constexpr int StaleLockMs = 1000;

// A local socket's path must fit in sockaddr_un (104 bytes on some systems).
constexpr qsizetype MaxSocketPath = 100;

QString userId()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERDOMAIN") + QLatin1Char('\\') + qEnvironmentVariable("USERNAME");
#endif
}

// Next to the Top 10 store: private to the user and the same whatever the
// runtime folder of this start is.
QString filesBase(const QString &key)
{
    QString folder = QFileInfo(Platform::Registry::fileName()).absolutePath();
    if (Platform::Registry::fileName().isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1String("/twinglimpse-") + key;
}

bool fitsSocket(const QString &path)
{
    return QFile::encodeName(path).size() <= MaxSocketPath;
}

QString readNote(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4 * MaxSocketPath)).trimmed();
}

} // namespace

SingleInstance::SingleInstance(const QString &executablePath, QObject *parent)
    : QObject(parent)
    , m_key(instanceKey(executablePath))
    , m_filesBase(filesBase(m_key))
    , m_lockFilePath(m_filesBase + QLatin1String(".lock"))
    , m_socketNoteFile(m_filesBase + QLatin1String(".socket"))
    , m_lock(m_lockFilePath)
{
    // A live owner keeps a kernel lock on its file, which QLockFile checks
    // before it clears a lock, so only a lock whose owner is gone is ever
    // cleared, also when its process id has been reused meanwhile. The age
    // only decides how long an empty lock of a start killed at its first
    // moment holds up the next one.
    m_lock.setStaleLockTime(StaleLockMs);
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
    // While the lock is still held, no later instance can have written its own note.
    if (m_lock.isLocked())
        QFile::remove(m_socketNoteFile);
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

bool SingleInstance::tryBecomePrimary(Listening listening)
{
    Q_ASSERT(!m_lock.isLocked());
    QDir().mkpath(QFileInfo(m_lockFilePath).absolutePath());
    const QDeadlineTimer deadline(PrimaryWaitMs);
    for (;;) {
        if (m_lock.tryLock(0)) {
            m_listenLater = listening == Listening::Later;
            if (!m_listenLater)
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
        socket.connectToServer(readNote(m_socketNoteFile));
        if (socket.waitForConnected(ConnectAttemptMs)) {
            socket.write(ActivationMessage);
            socket.waitForBytesWritten(RequestTimeoutMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(RequestTimeoutMs);
            return false;
        }
        if (deadline.hasExpired()) {
            qCWarning(lcSingleInstance) << "running instance does not answer on" << readNote(m_socketNoteFile);
            return false;
        }
        QThread::msleep(RetryPauseMs);
    }
}

void SingleInstance::listen()
{
    if (!m_listenLater)
        return;
    m_listenLater = false;
    startListening();
}

void SingleInstance::startListening()
{
    // Holding the lock means that a socket named in the note belongs to a dead
    // owner.
    const QString previous = readNote(m_socketNoteFile);
    if (!previous.isEmpty()) {
        QLocalServer::removeServer(previous);
        if (QFileInfo(previous).fileName() == QLatin1String("s"))
            QDir().rmdir(QFileInfo(previous).absolutePath());
    }

#ifdef Q_OS_WIN
    // Named pipes live in their own namespace, not in a folder.
    m_socketPath = QLatin1String("twinglimpse-") + m_key;
#else
    // The user's runtime folder, or else a new private folder with a short
    // path: no name in a shared folder that someone else could take first.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    m_socketPath = runtimeDir + QLatin1String("/twinglimpse-") + m_key + QLatin1String(".sock");
    if (runtimeDir.isEmpty() || !QFileInfo(runtimeDir).isDir() || !fitsSocket(m_socketPath)) {
        for (const QString &temp : {QDir::tempPath(), QStringLiteral("/tmp")}) {
            m_socketFolder = std::make_unique<QTemporaryDir>(temp + QLatin1String("/twinglimpse-XXXXXX"));
            m_socketPath = m_socketFolder->filePath(QStringLiteral("s"));
            if (m_socketFolder->isValid() && fitsSocket(m_socketPath))
                break;
        }
    }
    QLocalServer::removeServer(m_socketPath);
#endif
    if (!m_server.listen(m_socketPath)) {
        qCWarning(lcSingleInstance) << "cannot listen on" << m_socketPath << m_server.errorString();
        return;
    }
    QSaveFile note(m_socketNoteFile);
    if (!note.open(QIODevice::WriteOnly) || note.write(m_socketPath.toUtf8() + '\n') < 0 || !note.commit())
        qCWarning(lcSingleInstance) << "cannot write" << m_socketNoteFile;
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
        Q_EMIT activationRequested();
        return;
    }
    if (!ActivationMessage.startsWith(received)) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}
