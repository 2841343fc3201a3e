// SPDX-License-Identifier: MIT
#include "platform/system/singleinstance.h"

#include "platform/core/guard.h"
#include "platform/system/registry.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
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
static_assert(size_t(MaxSocketPath) < sizeof(sockaddr_un::sun_path));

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

sockaddr_un socketAddress(const QByteArray &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

void setSendTimeout(int fd, int ms)
{
    const timeval timeout{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

// Connects to a primary's socket and hands it the request, best effort.
// True once connected: whoever listens there is the running instance.
bool sendActivation(const QString &socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    if (path.isEmpty() || path.size() > MaxSocketPath)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A blocking connect waits while the primary's queue is full; the
    // timeout bounds that wait and the write.
    setSendTimeout(fd, ConnectAttemptMs);
    const sockaddr_un address = socketAddress(path);
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    const bool connected = result == 0;
    if (connected) {
        setSendTimeout(fd, RequestTimeoutMs);
        const QByteArray &message = SingleInstance::ActivationMessage;
        qsizetype written = 0;
        while (written < message.size()) {
            const ssize_t n = ::send(fd, message.constData() + written, size_t(message.size() - written), MSG_NOSIGNAL);
            if (n > 0)
                written += n;
            else if (n < 0 && errno != EINTR)
                break;
        }
    }
    ::close(fd);
    return connected;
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

// One connection to the primary's socket, judged by its first bytes.
class SingleInstance::Request : public QObject
{
public:
    Request(int fd, QObject *parent)
        : QObject(parent)
        , fd(fd)
        , notifier(fd, QSocketNotifier::Read, this)
    {
    }
    ~Request() override
    {
        notifier.setEnabled(false);
        ::close(fd);
    }
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;

    // Closed with the next turn of the event loop, and heard no more.
    void drop()
    {
        notifier.setEnabled(false);
        deleteLater();
    }

    const int fd;
    QSocketNotifier notifier;
    QByteArray received;
};

SingleInstance::SingleInstance(const QString &executablePath, QObject *parent)
    : QObject(parent)
    , m_key(instanceKey(executablePath))
    , m_filesBase(storeFilesBase(m_key))
{
}

SingleInstance::~SingleInstance()
{
    stopListening();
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
        if (sendActivation(readNote(socketNoteFile())))
            return false;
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
    QFile::remove(path);
    m_socketPath = path;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_listenError = errno;
        return false;
    }
    const sockaddr_un address = socketAddress(name);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        m_listenError = errno;
        ::close(fd);
        return false;
    }
    // Closed to everyone but the user before anyone can connect.
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        m_listenError = errno;
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    m_listener = fd;
    m_listenerNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listenerNotifier, &QSocketNotifier::activated, this, [this] {
        Platform::guarded([this] { handleNewConnection(); });
    });
    return true;
}

void SingleInstance::stopListening()
{
    // Open requests go while the object they report to still exists.
    const QObjectList requests = m_requests.children();
    qDeleteAll(requests);
    if (m_listener < 0)
        return;
    delete m_listenerNotifier;
    m_listenerNotifier = nullptr;
    ::close(m_listener);
    m_listener = -1;
    QFile::remove(m_socketPath);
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
        QFile::remove(previous);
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
        qCWarning(lcSingleInstance) << "cannot listen on" << m_socketPath << qt_error_string(m_listenError);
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
}

void SingleInstance::handleNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection waits in the queue; asking again at once
                // would only spin.
                m_listenerNotifier->setEnabled(false);
                QTimer::singleShot(RequestTimeoutMs, m_listenerNotifier, [notifier = m_listenerNotifier] {
                    notifier->setEnabled(true);
                });
            }
            return;
        }
        if (m_requests.children().size() >= MaxOpenRequests) {
            ::close(fd);
            continue;
        }
        auto *request = new Request(fd, &m_requests);
        connect(&request->notifier, &QSocketNotifier::activated, this, [this, request] {
            Platform::guarded([this, request] { handleReadyRead(request); });
        });
        // A request is one short write; anyone slower is not one of us.
        QTimer::singleShot(RequestTimeoutMs, request, [request] { request->drop(); });
    }
}

void SingleInstance::handleReadyRead(Request *request)
{
    // One byte more than a request is enough to tell it is not one.
    const qsizetype wanted = ActivationMessage.size() + 1;
    bool ended = false;
    while (request->received.size() < wanted) {
        char buffer[64];
        const size_t room = size_t(std::min<qsizetype>(wanted - request->received.size(), sizeof buffer));
        const ssize_t n = ::read(request->fd, buffer, room);
        if (n > 0) {
            request->received.append(buffer, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
    }
    if (request->received == ActivationMessage) {
        request->drop();
        Q_EMIT activationRequested();
        return;
    }
    // Anything but the start of a request, or a request cut short.
    if (ended || !ActivationMessage.startsWith(request->received))
        request->drop();
}
