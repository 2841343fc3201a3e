// SPDX-License-Identifier: MIT
#include "platform/system/registry.h"

#include "platform/core/exception.h"
#include "platform/core/regformat.h"
#include "platform/system/storefile_posix.h"
#include "platform/core/version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace Platform {

namespace {

[[noreturn]] void fail(const char *format, const QString &name)
{
    throw ERegistryException(QCoreApplication::translate("Registry", format).arg(name));
}

using RegFormat::Document;
using RegFormat::Key;
using RegFormat::Value;

const QString RootKey = QStringLiteral("HKEY_CURRENT_USER");

QStringList components(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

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

// What the load saw of a file it could not read, so that setting it aside
// can tell whether it is still the same thing.
QByteArray identity(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino)) + ':'
        + QByteArray::number(qlonglong(info.st_size)) + ':' + QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + ':'
        + QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

} // namespace

struct Registry::Private
{
    WriteHook beforeWrite;
    QString path;
    bool loaded = false;
    Damage damage = Damage::None;
    int readError = 0;
    Document document;
    QByteArray snapshot;

    std::unique_ptr<StoreFile::Lock> lock;
    bool lockTried = false;
    int lockError = 0;

    QStringList key; // the open key, spelled as stored
    bool keyOpen = false;
    bool changed = false;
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
    damage = Damage::None;
    readError = 0;
    document.clear();
    snapshot.clear();
    QByteArray bytes;
    switch (StoreFile::readSmall(path, MaxFileSize, &bytes, &readError)) {
    case StoreFile::Read::Missing:
        // No file, or no folder for it, is an empty store.
        return;
    case StoreFile::Read::Done:
        snapshot = digest(bytes);
        if (auto parsed = RegFormat::parse(bytes); parsed && !parsed->isEmpty()) {
            document = std::move(*parsed);
            return;
        }
        // The save always writes the key, so a file without one was cut
        // short (or emptied) as surely as one that ends inside a line.
        damage = Damage::Malformed;
        return;
    case StoreFile::Read::TooLarge:
        damage = Damage::TooLarge;
        break;
    case StoreFile::Read::NotAFile:
        damage = Damage::NotAFile;
        break;
    case StoreFile::Read::Failed:
        damage = Damage::Unreadable;
        break;
    }
    snapshot = digest(identity(path));
}

bool Registry::Private::lockForWriting()
{
    if (lockTried)
        return lock && lock->isLocked();
    lockTried = true;
    lockError = StoreFile::makeFolder(QFileInfo(Registry::fileName()).absolutePath());
    if (lockError)
        return false;
    // Two copies of the game may end at the same moment: each reads the file,
    // adds its rows and writes it under this lock, so that neither loses the
    // other's (see the merge in the high-score store).
    lock = std::make_unique<StoreFile::Lock>(Registry::lockName());
    lockError = lock->lock(LockWaitMs);
    if (lockError)
        return false;
    // Someone may have written the file since it was read; nothing has been
    // changed here yet, as changes take the lock first.
    load();
    return true;
}

int Registry::Private::store()
{
    if (!lockForWriting())
        return lockError;
    const auto bytes = RegFormat::print(document);
    if (!bytes)
        return EINVAL;
    if (const int refused = beforeWrite ? beforeWrite(1) : 0)
        return refused;
    if (const int error = StoreFile::write(path, *bytes))
        return error;
    snapshot = digest(*bytes);
    return 0;
}

QStringList Registry::Private::spelling(const QStringList &wanted, bool *exists) const
{
    // Registry names ignore letter case: follow the stored spelling.
    QStringList spelled;
    *exists = true;
    for (const QString &name : wanted) {
        spelled.append(name);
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

qsizetype Registry::Private::openKeyIndex() const
{
    for (qsizetype i = 0; i < document.size(); ++i) {
        const QStringList parts = components(document[i].path);
        if (parts.size() == key.size() && samePrefix(parts, key))
            return i;
    }
    return -1;
}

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
    lockForWriting();
    if (damage != Damage::None)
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

Registry::Registry(WriteHook beforeWrite)
    : Registry()
{
    d->beforeWrite = std::move(beforeWrite);
}

Registry::~Registry()
{
    try {
        CloseKey();
    } catch (const ERegistryException &) {
        // Documented: callers that must know close the key themselves.
    }
}

bool Registry::OpenKey(const QString &key, bool canCreate)
{
    if (canCreate)
        d->lockForWriting();
    if (!d->loaded)
        d->load();
    // A store that could not be read is neither opened nor added to.
    if (d->damage != Damage::None)
        return false;

    const bool absolute = key.startsWith(u'\\') || !d->keyOpen;
    QStringList path = absolute ? QStringList{RootKey} : d->key;
    path += components(key);
    bool exists = false;
    const QStringList spelled = d->spelling(path, &exists);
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
    const QString firstWritten = d->firstWritten;
    const QByteArray snapshot = d->snapshot;
    WriteHook beforeWrite = std::move(d->beforeWrite);
    *d = Private();
    d->beforeWrite = std::move(beforeWrite);
    d->snapshot = snapshot;
    d->storeError = error;
    if (error && !firstWritten.isNull())
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), firstWritten);
}

int Registry::ReadInteger(const QString &name) const
{
    const Value *value = d->findValue(name);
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

Registry::Damage Registry::damage() const
{
    return d->damage;
}

int Registry::readError() const
{
    return d->readError;
}

QString Registry::setAside(int *error)
{
    if (!d->loaded)
        d->load();
    const QByteArray seen = d->snapshot;
    d->keyOpen = false;
    d->key.clear();
    if (!d->lockForWriting()) {
        *error = d->lockError;
        return QString();
    }
    if (d->snapshot != seen) {
        *error = Stale;
        return QString();
    }
    const QString aside = StoreFile::setAside(d->path, error);
    if (!aside.isEmpty())
        d->load();
    return aside;
}

QString Registry::fileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + QLatin1String(OrganizationName) + QLatin1Char('/') + QLatin1String(ApplicationName) + QLatin1String(".reg");
}

const int Registry::Stale = ESTALE;
// Only the saves take it, at the end of a run.
const int Registry::LockWaitMs = 30000;

bool Registry::storeIsFile()
{
    return true;
}

QString Registry::lockName()
{
    return fileName() + QLatin1String(".lock");
}

QString Registry::errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace Platform
