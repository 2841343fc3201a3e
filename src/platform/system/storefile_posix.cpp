// SPDX-License-Identifier: MIT
#include "platform/system/storefile_posix.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::StoreFile {

namespace {

constexpr int LockRetryMs = 25;
constexpr int MaxAsideNames = 99;

int lastError()
{
    return errno ? errno : EIO;
}

} // namespace

Read readSmall(const QString &path, qint64 maxBytes, QByteArray *bytes, int *error)
{
    bytes->clear();
    *error = 0;
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a FIFO or a device can block or
    // act on the device.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        // A file where a folder belongs holds no file either.
        if (errno == ENOENT || errno == ENOTDIR)
            return Read::Missing;
        if (errno == ELOOP)
            return Read::NotAFile;
        *error = lastError();
        return Read::Failed;
    }
    if (!S_ISREG(info.st_mode))
        return Read::NotAFile;
    if (info.st_size > maxBytes)
        return Read::TooLarge;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = lastError();
        return Read::Failed;
    }
    // Swapped for something else since the look, or grown past the limit.
    Read result = Read::Done;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = Read::NotAFile;
    } else {
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                *error = lastError();
                result = Read::Failed;
                break;
            }
            if (got == 0)
                break;
            bytes->append(buffer, got);
            if (bytes->size() > maxBytes) {
                result = Read::TooLarge;
                break;
            }
        }
    }
    ::close(fd);
    if (result != Read::Done)
        bytes->clear();
    return result;
}

int write(const QString &path, const QByteArray &bytes, Access access)
{
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // A link to elsewhere could make the program overwrite any file its
        // user may write; one to a file beside it is the user's own layout.
        const QFileInfo linked(info.symLinkTarget());
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (linked.isSymLink() || folder.isEmpty() || QFileInfo(linked.absolutePath()).canonicalFilePath() != folder)
            return ELOOP;
        target = linked.absoluteFilePath();
    }
    const QByteArray name = QFile::encodeName(target);
    struct stat old {};
    if (::stat(name.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return EISDIR;
        // Renaming would replace a file that its owner made read-only.
        if (::access(name.constData(), W_OK) != 0)
            return lastError();
    }

    QSaveFile file(target);
    // Unbuffered, so that a failed write leaves its errno for the reason.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return lastError();
    if (access == Access::Private)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = lastError();
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return lastError();
    return 0;
}

QString setAside(const QString &path, int *error)
{
    *error = 0;
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n <= MaxAsideNames; ++n) {
        const QString aside = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        const QByteArray to = QFile::encodeName(aside);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS) {
            *error = lastError();
            return QString();
        }
        // A file system that cannot rename without replacing: look first.
        struct stat info {};
        if (::lstat(to.constData(), &info) == 0)
            continue;
        if (::rename(from.constData(), to.constData()) == 0)
            return aside;
        *error = lastError();
        return QString();
    }
    *error = EEXIST;
    return QString();
}

Lock::Lock(const QString &path)
    : m_path(path)
{
}

Lock::~Lock()
{
    unlock();
}

int Lock::lock(int waitMs)
{
    if (m_fd >= 0)
        return 0;
    const QByteArray name = QFile::encodeName(m_path);
    const QDeadlineTimer deadline(waitMs);
    bool setAsideOnce = false;
    for (;;) {
        // Never through a link, never blocking on a FIFO.
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        int failure = fd < 0 ? errno : 0;
        struct stat held {};
        if (fd >= 0 && (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode))) {
            ::close(fd);
            fd = -1;
            failure = ENODEV;
        }
        if (fd < 0) {
            const bool notAFile = failure == ELOOP || failure == EISDIR || failure == ENXIO || failure == ENODEV;
            if (!notAFile || setAsideOnce)
                return notAFile ? EEXIST : failure;
            setAsideOnce = true;
            int error = 0;
            if (StoreFile::setAside(m_path, &error).isEmpty())
                return error;
            continue;
        }
        // Lock files of earlier versions were readable by all.
        ::fchmod(fd, 0600);

        bool locked = true;
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            // A file system without locks (some network folders): going on
            // unlocked is better than never saving or starting.
            if (errno != EWOULDBLOCK)
                break;
            if (deadline.hasExpired()) {
                locked = false;
                break;
            }
            QThread::msleep(LockRetryMs);
        }
        if (!locked) {
            ::close(fd);
            return EWOULDBLOCK;
        }
        // The owner before removes the file as it lets go: a lock on the
        // removed file is no lock, so go on with the file now at the name.
        struct stat now {};
        if (::stat(name.constData(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
            m_fd = fd;
            return 0;
        }
        ::close(fd);
    }
}

void Lock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that nothing is left behind; a waiter
    // that then gets the removed file notices and tries again.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

int makeFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0777) == 0)
        return 0;
    if (errno == EEXIST) {
        struct stat info {};
        return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    if (errno != ENOENT)
        return errno;
    const qsizetype slash = folder.lastIndexOf(u'/');
    if (slash <= 0)
        return ENOENT;
    if (const int error = makeFolder(folder.left(slash)))
        return error;
    return ::mkdir(path.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

} // namespace Platform::StoreFile
