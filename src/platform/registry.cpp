// SPDX-License-Identifier: MIT
#include "platform/registry.h"

#include "platform/exception.h"
#include "platform/regformat.h"
#include "platform/version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <QSettings>
#include <QVariant>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Platform {

namespace {

// Offers registry-style keys with integer and string values: on Windows through QSettings on the
// native registry, elsewhere through a .reg file. Callers open a key, read or write values, then
// close it. In the file version changes gather in a Document in memory, and CloseKey() prints it
// and replaces the file as a whole. The lock is taken and the file read again before the first
// change, so that a save builds on the current contents and not on an older copy. Failed reads and
// writes are raised as ERegistryException through fail(), while storeError() keeps the error
// number of the last close.
[[noreturn]] void fail(const char *format, const QString &name)
{
    throw ERegistryException(QCoreApplication::translate("Registry", format).arg(name));
}

} // namespace

#ifndef Q_OS_WIN

namespace {

using RegFormat::Document;
using RegFormat::Key;
using RegFormat::Value;

// Callers leave this root out of their paths; OpenKey() puts it in front.
const QString RootKey = QStringLiteral("HKEY_CURRENT_USER");

// A live owner keeps a kernel lock on its lock file, which QLockFile checks
// before it removes one, so the age after which a lock counts as left behind
// can be short: it only decides how long an empty lock file of a killed save
// holds up the next one.
constexpr int StaleLockMs = 400;
// Longer than StaleLockMs, so that a lock left behind can become stale and be removed within a
// single wait.
constexpr int LockWaitMs = 1000;
constexpr int LockRetryMs = 50;

// Skipping empty parts makes leading, trailing and doubled backslashes harmless: \Software\\App
// gives Software and App.
QStringList components(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

// True when path equals prefix or lies below it, ignoring letter case. For an exact match the
// caller also compares the sizes, as openKeyIndex() does.
bool samePrefix(const QStringList &path, const QStringList &prefix)
{
    if (path.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (!RegFormat::sameName(path[i], prefix[i]))
            return false;
    }
    return true;
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// mkdir -p that says why it failed.
int makeFolder(const QByteArray &folder)
{
    if (::mkdir(folder.constData(), 0777) == 0)
        return 0;
    // Something of that name exists, but it may be a file. stat() follows links, so a link to a
    // folder is accepted.
    if (errno == EEXIST) {
        struct stat info {};
        return ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    // ENOENT means that a parent is missing: for /a/b/c the call makes /a/b first, itself by way
    // of /a if needed, and then tries again.
    if (errno != ENOENT)
        return errno;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash <= 0)
        return ENOENT;
    if (const int error = makeFolder(folder.left(slash)))
        return error;
    // Another process may have made the folder in the meantime, which is just as good.
    return ::mkdir(folder.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    // write() may take fewer bytes than offered, so the rest is offered again from where it
    // stopped.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written sets no error number; EIO stands in for it and keeps the loop from
        // running for ever.
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += written;
    }
    return 0;
}

// Writes a new file next to the old one and renames it over it, so that a
// killed save leaves either the old or the new file. Only the holder of the
// lock writes, so the new file's name is fixed: one left by a killed save is
// simply written over.
int replaceFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // For a symbolic link the file it points to is replaced. Renaming over the link itself would
    // turn it into a plain file.
    const QByteArray target = QFile::encodeName(info.isSymLink() ? info.canonicalFilePath() : path);
    // Renaming would replace a file that its owner made read-only.
    if (::access(target.constData(), W_OK) != 0 && errno != ENOENT)
        return errno;
    // Stays in the same folder, because rename() cannot move a file to another file system.
    const QByteArray temporary = target + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    // Carries the old file's permissions over to the new one. For a first save the mode given to
    // open() and the umask decide.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    int error = writeAll(fd, bytes);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    // Closes in any case, but keeps an earlier error, which is nearer to the cause.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        return error;
    }
    // At least one character is kept, so a file directly under the root gives "/" and not an empty
    // name.
    const QByteArray folder = target.left(std::max<qsizetype>(target.lastIndexOf('/'), 1));
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Makes the rename itself last through a crash. A failure here is not reported, as the new
    // file is already in place.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return 0;
}

// What QLockFile never clears by itself: a folder where its file belongs
// waits for ever, and a stale helper lock (".rmlock", held only for the
// moment of removing a stale lock) blocks every removal for 30 s.
void clearBrokenLocks(const QString &lockFile)
{
    for (const QString &path : {lockFile, lockFile + QLatin1String(".rmlock")}) {
        const QFileInfo info(path);
        // rmdir() removes empty folders only, so one with contents stays and the wait for the lock
        // runs out.
        if (info.isDir() && !info.isSymLink())
            QDir().rmdir(path);
    }
    const QString helper = lockFile + QLatin1String(".rmlock");
    const QFileInfo info(helper);
    // The age test leaves alone a helper lock that another process is using at this moment.
    if (info.isFile() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > LockWaitMs)
        QLockFile(helper).removeStaleLockFile();
}

} // namespace

// The state from the first OpenKey() to CloseKey(), which replaces the whole object and so
// releases the lock and drops the document. Only the snapshot and the store error are carried
// over.
struct Registry::Private
{
    QString path;
    bool loaded = false;
    // False when the file exists but could not be read or parsed. Opening and writing are then
    // refused, so such a file is not replaced.
    bool readable = true;
    Document document;
    // Digest of the file's bytes as last read or stored; empty when there was no file.
    QByteArray snapshot;

    std::unique_ptr<QLockFile> lock;
    // Locking is tried once until the next close, so that a blocked lock costs its wait once and
    // not again for each value.
    bool lockTried = false;
    int lockError = 0;

    QStringList key; // the open key, spelled as stored
    bool keyOpen = false;
    // Set by writing a value and by creating a key; without it CloseKey() leaves the file alone.
    bool changed = false;
    // The name used in the message when the save fails.
    QString firstWritten;
    int storeError = 0;

    void load();
    bool lockForWriting();
    int store();
    QStringList spelling(const QStringList &path, bool *exists) const;
    qsizetype openKeyIndex() const;
    const Value *findValue(const QString &name) const;
    void write(Value value);
};

void Registry::Private::load()
{
    path = Registry::fileName();
    loaded = true;
    readable = true;
    document.clear();
    snapshot.clear();
    // No file, or no folder for it, is an empty store.
    if (!QFileInfo::exists(path))
        return;
    QFile file(path);
    std::optional<Document> parsed;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // readAll() returns what it got even after an error, so the error state has to be asked
        // for separately.
        if (file.error() == QFileDevice::NoError) {
            parsed = RegFormat::parse(bytes);
            // Taken even if the bytes do not parse.
            snapshot = digest(bytes);
        }
    }
    readable = parsed.has_value();
    if (parsed)
        document = std::move(*parsed);
}

bool Registry::Private::lockForWriting()
{
    // Later calls repeat the first result. OpenKey() and write() go on without the lock; the
    // failure then comes up in store().
    if (lockTried)
        return lock && lock->isLocked();
    lockTried = true;
    const QString folder = QFileInfo(Registry::fileName()).absolutePath();
    lockError = makeFolder(QFile::encodeName(folder));
    if (lockError)
        return false;

    lock = std::make_unique<QLockFile>(Registry::lockFileName());
    lock->setStaleLockTime(StaleLockMs);
    const QDeadlineTimer deadline(LockWaitMs);
    // Does not wait inside QLockFile, so that broken locks can be cleared between the attempts.
    while (!lock->tryLock(0)) {
        // Any error other than a lock held by someone else would not go away by waiting.
        if (lock->error() != QLockFile::LockFailedError) {
            // QLockFile does not say why it could not create its file.
            lockError = ::access(QFile::encodeName(folder).constData(), W_OK) != 0 ? errno : EIO;
            return false;
        }
        if (deadline.hasExpired()) {
            lockError = EBUSY;
            return false;
        }
        clearBrokenLocks(lock->fileName());
        QThread::msleep(LockRetryMs);
    }
    // Someone may have written the file since it was read; nothing has been
    // changed here yet, as changes take the lock first.
    load();
    return true;
}

int Registry::Private::store()
{
    if (!lockForWriting())
        return lockError;
    const auto bytes = RegFormat::print(RegFormat::sorted(document));
    // A name that the format cannot hold, for example one with a line break, ends up here, before
    // the file is touched.
    if (!bytes)
        return EINVAL;
    if (const int error = replaceFile(path, *bytes))
        return error;
    snapshot = digest(*bytes);
    return 0;
}

QStringList Registry::Private::spelling(const QStringList &wanted, bool *exists) const
{
    // Registry names ignore letter case: follow the stored spelling.
    QStringList spelled;
    *exists = true;
    // With HKEY_CURRENT_USER\Software\App stored, a wanted ...\SOFTWARE\app\New comes back as
    // ...\Software\App\New with exists false. A key also exists when it is merely the parent of a
    // stored one.
    for (const QString &name : wanted) {
        spelled.append(name);
        // Below the first unknown name nothing can be stored, so the remaining names are taken as
        // given.
        if (!*exists)
            continue;
        *exists = false;
        for (const Key &stored : document) {
            const QStringList parts = components(stored.path);
            if (samePrefix(parts, spelled)) {
                spelled.last() = parts[spelled.size() - 1];
                *exists = true;
                break;
            }
        }
    }
    return spelled;
}

// Gives -1 for a key that exists only as the parent of stored keys; it has no entry and so no
// values of its own.
qsizetype Registry::Private::openKeyIndex() const
{
    for (qsizetype i = 0; i < document.size(); ++i) {
        const QStringList parts = components(document[i].path);
        if (parts.size() == key.size() && samePrefix(parts, key))
            return i;
    }
    return -1;
}

// Null when no key is open or the value is missing. The pointer leads into the document and is
// good only until that changes.
const Value *Registry::Private::findValue(const QString &name) const
{
    const qsizetype index = keyOpen ? openKeyIndex() : -1;
    if (index < 0)
        return nullptr;
    for (const Value &value : document[index].values) {
        if (RegFormat::sameName(value.name, name))
            return &value;
    }
    return nullptr;
}

void Registry::Private::write(Value value)
{
    if (!keyOpen)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), value.name);
    // Has to come before the lookups below: taking the lock reads the file again, which can change
    // both readable and the positions of the keys.
    lockForWriting();
    if (!readable)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), value.name);
    qsizetype index = openKeyIndex();
    if (index < 0) {
        document.append(Key{key.join(u'\\'), {}});
        index = document.size() - 1;
    }
    Key *stored = &document[index];
    if (firstWritten.isNull())
        firstWritten = value.name;
    changed = true;
    for (Value &old : stored->values) {
        if (RegFormat::sameName(old.name, value.name)) {
            // An existing value keeps its stored spelling.
            value.name = old.name;
            old = std::move(value);
            return;
        }
    }
    stored->values.append(std::move(value));
}

Registry::Registry()
    : d(std::make_unique<Private>())
{
}

Registry::~Registry()
{
    // Saves pending changes. An exception that left a destructor would end the program.
    try {
        CloseKey();
    } catch (const ERegistryException &) {
        // Documented: callers that must know close the key themselves.
    }
}

bool Registry::OpenKey(const QString &key, bool canCreate)
{
    // Before anything else, since the load that comes with the lock would discard a key added
    // earlier.
    if (canCreate)
        d->lockForWriting();
    if (!d->loaded)
        d->load();
    // A store that could not be read is neither opened nor added to.
    if (!d->readable)
        return false;

    // With Software\App open, "Sub" means Software\App\Sub, while "\Sub" starts at the root again.
    const bool absolute = key.startsWith(u'\\') || !d->keyOpen;
    QStringList path = absolute ? QStringList{RootKey} : d->key;
    path += components(key);
    bool exists = false;
    const QStringList spelled = d->spelling(path, &exists);
    // The key that was open before stays open.
    if (!exists && !canCreate)
        return false;
    d->key = spelled;
    d->keyOpen = true;
    if (!exists) {
        d->document.append(Key{spelled.join(u'\\'), {}});
        d->changed = true;
    }
    return true;
}

void Registry::CloseKey()
{
    const int error = d->changed ? d->store() : 0;
    // Copied out first, because the reset below clears them and must happen even when the save
    // failed.
    const QString firstWritten = d->firstWritten;
    const QByteArray snapshot = d->snapshot;
    *d = Private();
    d->snapshot = snapshot;
    d->storeError = error;
    // If only a key was created, no value name is known and the failure shows in storeError()
    // alone.
    if (error && !firstWritten.isNull())
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), firstWritten);
}

int Registry::ReadInteger(const QString &name) const
{
    const Value *value = d->findValue(name);
    // A missing number is an error, whereas ReadString() answers a missing text with a null
    // string.
    if (!value)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to get data for '%1'"), name);
    const auto *dword = std::get_if<std::int32_t>(&value->data);
    if (!dword)
        fail(QT_TRANSLATE_NOOP("Registry", "Invalid data type for '%1'"), name);
    return *dword;
}

QString Registry::ReadString(const QString &name) const
{
    const Value *value = d->findValue(name);
    if (!value)
        return QString();
    QString text;
    const auto *binary = std::get_if<RegFormat::Binary>(&value->data);
    if (const auto *stored = std::get_if<QString>(&value->data)) {
        text = *stored;
    } else if (binary && (binary->type == RegFormat::RegSz || binary->type == RegFormat::RegExpandSz)) {
        // Unpaired surrogates are kept as stored; an odd last byte is no character.
        text.resize(binary->bytes.size() / 2);
        qFromLittleEndian<char16_t>(binary->bytes.constData(), text.size(), text.data());
    } else {
        fail(QT_TRANSLATE_NOOP("Registry", "Invalid data type for '%1'"), name);
    }
    // The text ends at its first null: "ab", a null and "cd" are read as "ab".
    const qsizetype end = text.indexOf(QChar(u'\0'));
    return end < 0 ? text : text.left(end);
}

void Registry::WriteInteger(const QString &name, int value)
{
    d->write(Value{name, std::int32_t(value)});
}

void Registry::WriteString(const QString &name, const QString &value)
{
    d->write(Value{name, value});
}

int Registry::storeError() const
{
    return d->storeError;
}

QByteArray Registry::snapshot() const
{
    return d->snapshot;
}

QString Registry::fileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + QLatin1String(OrganizationName) + QLatin1Char('/') + QLatin1String(ApplicationName) + QLatin1String(".reg");
}

QString Registry::lockFileName()
{
    return fileName() + QLatin1String(".lock");
}

#else // Q_OS_WIN: the registry itself

struct Registry::Private
{
    QSettings settings{QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat};
    // The open key below HKEY_CURRENT_USER, with the slashes that QSettings uses as separators.
    QString group;
    bool keyOpen = false;
    QString firstWritten;
    int storeError = 0;
};

Registry::Registry()
    : d(std::make_unique<Private>())
{
}

Registry::~Registry() = default;

bool Registry::OpenKey(const QString &key, bool canCreate)
{
    const bool absolute = key.startsWith(u'\\') || !d->keyOpen;
    QString group = absolute ? QString() : d->group;
    for (const QString &name : key.split(u'\\', Qt::SkipEmptyParts))
        group = group.isEmpty() ? name : group + u'/' + name;
    d->settings.beginGroup(group);
    // QSettings has no direct test for a key, so one without values and subkeys counts as missing.
    const bool exists = !d->settings.childKeys().isEmpty() || !d->settings.childGroups().isEmpty();
    d->settings.endGroup();
    if ((!exists && !canCreate) || !d->settings.isWritable())
        return false;
    // Nothing is written for a new key yet; it comes into being with its first value.
    d->group = group;
    d->keyOpen = true;
    return true;
}

void Registry::CloseKey()
{
    d->settings.sync();
    // The status matters only if something was written since the last close.
    const bool failed = !d->firstWritten.isNull() && d->settings.status() != QSettings::NoError;
    const QString firstWritten = d->firstWritten;
    d->keyOpen = false;
    d->group.clear();
    d->firstWritten.clear();
    // QSettings gives no error number, so EIO stands for every failure.
    d->storeError = failed ? EIO : 0;
    if (failed)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), firstWritten);
}

int Registry::ReadInteger(const QString &name) const
{
    const QString key = d->group + u'/' + name;
    if (!d->keyOpen || !d->settings.contains(key))
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to get data for '%1'"), name);
    const QVariant data = d->settings.value(key);
    // No conversion is tried: a text such as "5" is not accepted as a number.
    if (data.typeId() != QMetaType::Int)
        fail(QT_TRANSLATE_NOOP("Registry", "Invalid data type for '%1'"), name);
    return data.toInt();
}

QString Registry::ReadString(const QString &name) const
{
    const QString key = d->group + u'/' + name;
    if (!d->keyOpen || !d->settings.contains(key))
        return QString();
    const QVariant data = d->settings.value(key);
    if (data.typeId() != QMetaType::QString)
        fail(QT_TRANSLATE_NOOP("Registry", "Invalid data type for '%1'"), name);
    const QString text = data.toString();
    const qsizetype end = text.indexOf(QChar(u'\0'));
    return end < 0 ? text : text.left(end);
}

void Registry::WriteInteger(const QString &name, int value)
{
    if (!d->keyOpen)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), name);
    d->settings.setValue(d->group + u'/' + name, value);
    if (d->firstWritten.isNull())
        d->firstWritten = name;
}

void Registry::WriteString(const QString &name, const QString &value)
{
    if (!d->keyOpen)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), name);
    d->settings.setValue(d->group + u'/' + name, value);
    if (d->firstWritten.isNull())
        d->firstWritten = name;
}

int Registry::storeError() const
{
    return d->storeError;
}

QByteArray Registry::snapshot() const
{
    // Empty, like the two file names below, because no file is involved here.
    return QByteArray();
}

QString Registry::fileName()
{
    return QString();
}

QString Registry::lockFileName()
{
    return QString();
}

#endif

} // namespace Platform
