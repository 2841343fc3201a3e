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
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace StoreFile = Platform::StoreFile;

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

// A local socket's path must fit in sockaddr_un (104 bytes on some systems).
constexpr qsizetype MaxSocketPath = 100;

QString userId()
{
    return QString::number(::getuid());
}

// Next to the Top 10 store: private to the user and the same whatever the
// runtime folder of this start is.
QString storeFilesBase(const QString &key)
{
    return QFileInfo(Platform::Registry::fileName()).absolutePath() + QLatin1String("/twinglimpse-") + key;
}

// For a config folder that cannot be written: a folder of the user's own
// under the temporary folder, used only when nobody else owns or can enter it.
QString privateTempFolder()
{
    const QString folder = QDir::tempPath() + QLatin1String("/twinglimpse-") + userId();
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 077) != 0)
        return QString();
    return folder;
}

bool fitsSocket(const QString &path)
{
    return QFile::encodeName(path).size() <= MaxSocketPath;
}

QString readNote(const QString &path)
{
    QByteArray bytes;
    int error = 0;
    if (StoreFile::readSmall(path, 4 * MaxSocketPath, &bytes, &error) != StoreFile::Read::Done)
        return QString();
    return QString::fromUtf8(bytes).trimmed();
}

} // namespace

SingleInstance::SingleInstance(const QString &executablePath, QObject *parent)
    : QObject(parent)
    , m_key(instanceKey(executablePath))
    , m_filesBase(storeFilesBase(m_key))
{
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
    if (m_lock && m_lock->isLocked())
        QFile::remove(socketNoteFile());
    m_lock.reset();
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

// Takes the lock at base + ".lock" without waiting: 0, EWOULDBLOCK while a
// live instance holds it, or why it cannot be had.
int SingleInstance::lock(const QString &filesBase, bool *held)
{
    m_filesBase = filesBase;
    StoreFile::makeFolder(QFileInfo(filesBase).absolutePath());
    m_lock = std::make_unique<StoreFile::Lock>(filesBase + QLatin1String(".lock"));
    const int error = m_lock->lock(0);
    *held = error == 0;
    return error;
}

bool SingleInstance::tryBecomePrimary(Listening listening)
{
    Q_ASSERT(!m_lock || !m_lock->isLocked());
    bool held = false;
    int error = lock(storeFilesBase(m_key), &held);
    if (error && error != EWOULDBLOCK) {
        // A read-only config folder: every start of this user falls back
        // alike, so they still meet.
        const QString folder = privateTempFolder();
        if (!folder.isEmpty())
            error = lock(folder + QLatin1String("/twinglimpse-") + m_key, &held);
    }
    if (error && error != EWOULDBLOCK) {
        // Without a usable lock folder no instance can be told apart from
        // another; starting is better than refusing to.
        qCWarning(lcSingleInstance) << "cannot create" << lockFilePath();
        return true;
    }
    const QDeadlineTimer deadline(PrimaryWaitMs);
    for (;;) {
        if (held) {
            m_listenLater = listening == Listening::Later;
            if (!m_listenLater)
                startListening();
            return true;
        }
        // Both the attempt to reach the primary and the retry of the lock
        // repeat: the owner may still be starting, or may just have ended.
        QLocalSocket socket;
        socket.connectToServer(readNote(socketNoteFile()));
        if (socket.waitForConnected(ConnectAttemptMs)) {
            socket.write(ActivationMessage);
            socket.waitForBytesWritten(RequestTimeoutMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(RequestTimeoutMs);
            return false;
        }
        if (deadline.hasExpired()) {
            qCWarning(lcSingleInstance) << "running instance does not answer on" << readNote(socketNoteFile());
            return false;
        }
        QThread::msleep(RetryPauseMs);
        error = m_lock->lock(0);
        held = error == 0;
    }
}

bool SingleInstance::listenAt(const QString &path)
{
    if (!fitsSocket(path))
        return false;
    QLocalServer::removeServer(path);
    m_socketPath = path;
    return m_server.listen(path);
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
    const QString previous = readNote(socketNoteFile());
    if (!previous.isEmpty()) {
        QLocalServer::removeServer(previous);
        if (QFileInfo(previous).fileName() == QLatin1String("s"))
            QDir().rmdir(QFileInfo(previous).absolutePath());
    }

    // The user's runtime folder, or else a new private folder with a short
    // path: no name in a shared folder that someone else could take first.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    bool listening = !runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir()
        && listenAt(runtimeDir + QLatin1String("/twinglimpse-") + m_key + QLatin1String(".sock"));
    for (const QString &temp : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        if (listening)
            break;
        m_socketFolder = std::make_unique<QTemporaryDir>(temp + QLatin1String("/twinglimpse-XXXXXX"));
        listening = m_socketFolder->isValid() && listenAt(m_socketFolder->filePath(QStringLiteral("s")));
    }
    if (!listening) {
        qCWarning(lcSingleInstance) << "cannot listen on" << m_socketPath << m_server.errorString();
        return;
    }
    const QByteArray note = m_socketPath.toUtf8() + '\n';
    int error = StoreFile::write(socketNoteFile(), note, StoreFile::Access::Private);
    if (error == EISDIR || error == ELOOP) {
        // A folder or a link where the note belongs: moved out of the way,
        // or no later start could find this one.
        StoreFile::setAside(socketNoteFile(), &error);
        error = StoreFile::write(socketNoteFile(), note, StoreFile::Access::Private);
    }
    if (error)
        qCWarning(lcSingleInstance) << "cannot write" << socketNoteFile();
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
