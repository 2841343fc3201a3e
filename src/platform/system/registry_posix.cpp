// SPDX-License-Identifier: MIT
#include "platform/system/registry.h"

#include "platform/core/regformat.h"
#include "platform/core/version.h"
#include "platform/system/registry_p.h"
#include "platform/system/storefile_posix.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace Platform {

namespace {

using RegFormat::Document;
using RegFormat::Key;
using RegFormat::Value;

QStringList components(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

// Compares whole names, not characters: a key named Foo is no prefix of one named Foobar.
bool samePrefix(const QStringList &path, const QStringList &prefix)
{
    // Also keeps path[i] below within range.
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
    // lstat() does not follow a symbolic link, so a link is told by its own data, not by its
    // target's.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    // The colons keep neighbouring numbers apart: 1 and 23 would otherwise read the same as 12 and
    // 3.
    return QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino)) + ':'
        + QByteArray::number(qlonglong(info.st_size)) + ':' + QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + ':'
        + QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

// The export file, read whole at the first open and written whole, renamed
// over the old one, at the commit.
class FileBackend : public RegistryBackend
{
public:
    FileBackend(const Registry::WriteHook *beforeWrite, RegistryStatus *status)
        : m_beforeWrite(beforeWrite)
        , m_status(status)
    {
    }

    int lock() override;
    bool reread(bool) override
    {
        // This replaces the whole document, so a write() made earlier is lost and has to be made
        // again. m_key stays, and write() adds the key anew if the file no longer has it.
        load();
        return true;
    }
    void readStore() override
    {
        // A second load here would throw away the changes already made to m_document. load() sets
        // the flag even when it fails, so a bad file is not tried again at each open.
        if (!m_loaded)
            load();
    }
    std::optional<Opened> open(const QStringList &path, bool canCreate) override;
    std::optional<RegistryValue> value(const QString &name) const override;
    void write(const QString &name, const RegistryValue &value) override;
    int store() override;
    QString setAside(const QStringList &target, const QByteArray &seen, int *error) override;

private:
    void load();
    QStringList spelling(const QStringList &path, bool *exists) const;
    qsizetype openKeyIndex() const;

    const Registry::WriteHook *m_beforeWrite;
    RegistryStatus *m_status;
    QString m_path;
    bool m_loaded = false;
    Document m_document;
    std::unique_ptr<StoreFile::Lock> m_lock;
    QStringList m_key; // the open key from the root, spelled as stored
};

void FileBackend::load()
{
    m_path = Registry::fileName();
    m_loaded = true;
    // Everything is reset before the read, so that a reload never mixes its result with damage, an
    // error or keys from the load before.
    m_status->damage = Registry::Damage::None;
    m_status->readError = 0;
    m_document.clear();
    m_status->snapshot.clear();
    QByteArray bytes;
    switch (StoreFile::readSmall(m_path, Registry::MaxFileSize, &bytes, &m_status->readError)) {
    // The snapshot stays empty here, while a file of no bytes gets the digest of no bytes: the two
    // can be told apart.
    case StoreFile::Read::Missing:
        // No file, or no folder for it, is an empty store.
        return;
    case StoreFile::Read::Done:
        // Taken before the parse, so that a malformed file has a snapshot too and setAside() can
        // compare it.
        m_status->snapshot = digest(bytes);
        if (auto parsed = RegFormat::parse(bytes); parsed && !parsed->isEmpty()) {
            m_document = std::move(*parsed);
            return;
        }
        // The save always writes the key, so a file without one was cut
        // short (or emptied) as surely as one that ends inside a line.
        m_status->damage = Registry::Damage::Malformed;
        return;
    case StoreFile::Read::TooLarge:
        m_status->damage = Registry::Damage::TooLarge;
        break;
    case StoreFile::Read::NotAFile:
        m_status->damage = Registry::Damage::NotAFile;
        break;
    case StoreFile::Read::Failed:
        m_status->damage = Registry::Damage::Unreadable;
        break;
    }
    // Only the three breaks above lead here: there are no whole contents to digest, so the file's
    // identity stands in for them.
    m_status->snapshot = digest(identity(m_path));
}

int FileBackend::lock()
{
    // The lock file lies in the store's folder, which may not exist before the first save.
    if (const int error = StoreFile::makeFolder(QFileInfo(Registry::fileName()).absolutePath()))
        return error;
    m_lock = std::make_unique<StoreFile::Lock>(Registry::lockName());
    return m_lock->lock(Registry::LockWaitMs);
}

int FileBackend::store()
{
    // Printed before the hook runs and before the disk is touched: a document that cannot be
    // printed leaves the old file as it was.
    const auto bytes = RegFormat::print(m_document);
    if (!bytes)
        return EINVAL;
    // The pointer must not be null, only the hook it points to may be empty. A result other than 0
    // stops the save and is returned as its error.
    if (const int refused = *m_beforeWrite ? (*m_beforeWrite)(1) : 0)
        return refused;
    if (const int error = StoreFile::write(m_path, *bytes))
        return error;
    // Only after a successful write, so that a later setAside() compares with what is now stored;
    // a failed one keeps the old snapshot.
    m_status->snapshot = digest(*bytes);
    return 0;
}

// Settles one name at a time, taking its case from the first stored key that begins with the names
// so far. With Software\Foo stored below the root, SOFTWARE\Bar becomes Software\Bar and exists is
// false.
QStringList FileBackend::spelling(const QStringList &wanted, bool *exists) const
{
    // Registry names ignore letter case: follow the stored spelling.
    QStringList spelled;
    *exists = true;
    for (const QString &name : wanted) {
        spelled.append(name);
        // Nothing can be stored below a missing key, so the remaining names keep the caller's
        // spelling.
        if (!*exists)
            continue;
        *exists = false;
        for (const Key &stored : m_document) {
            const QStringList parts = components(stored.path);
            // A prefix is enough: a key counts as existing when only a key below it is listed.
            if (samePrefix(parts, spelled)) {
                spelled.last() = parts[spelled.size() - 1];
                *exists = true;
                break;
            }
        }
    }
    return spelled;
}

// Looked up at each use, as a reload may move or drop the key. It gives -1 for a key that exists
// only as the parent of a listed one.
qsizetype FileBackend::openKeyIndex() const
{
    for (qsizetype i = 0; i < m_document.size(); ++i) {
        const QStringList parts = components(m_document[i].path);
        if (parts.size() == m_key.size() && samePrefix(parts, m_key))
            return i;
    }
    return -1;
}

std::optional<RegistryBackend::Opened> FileBackend::open(const QStringList &path, bool canCreate)
{
    bool exists = false;
    const QStringList spelled = spelling(QStringList{RegistryRootKey} + path, &exists);
    if (!exists && !canCreate)
        return std::nullopt;
    // Set only once the open succeeds; after a failed one the key opened before stays open.
    m_key = spelled;
    if (!exists)
        m_document.append(Key{spelled.join(u'\\'), {}});
    // The root was put in front for the lookup and is taken off again, as callers name paths below
    // it.
    return Opened{spelled.mid(1), !exists};
}

std::optional<RegistryValue> FileBackend::value(const QString &name) const
{
    const qsizetype index = openKeyIndex();
    if (index < 0)
        return std::nullopt;
    const auto stored = std::find_if(m_document[index].values.begin(), m_document[index].values.end(),
                                     [&](const Value &value) { return RegFormat::sameName(value.name, name); });
    if (stored == m_document[index].values.end())
        return std::nullopt;
    RegistryValue value;
    const auto *binary = std::get_if<RegFormat::Binary>(&stored->data);
    if (const auto *dword = std::get_if<std::int32_t>(&stored->data)) {
        value.kind = RegistryValue::Kind::Dword;
        value.dword = *dword;
    } else if (const auto *text = std::get_if<QString>(&stored->data)) {
        value.kind = RegistryValue::Kind::Text;
        value.text = *text;
    } else if (binary && (binary->type == RegFormat::RegSz || binary->type == RegFormat::RegExpandSz)) {
        // Unpaired surrogates are kept as stored; an odd last byte is no character.
        value.kind = RegistryValue::Kind::Text;
        // Five bytes give two characters.
        value.text.resize(binary->bytes.size() / 2);
        qFromLittleEndian<char16_t>(binary->bytes.constData(), value.text.size(), value.text.data());
    }
    return value;
}

void FileBackend::write(const QString &name, const RegistryValue &value)
{
    Value written{name, value.text};
    if (value.kind == RegistryValue::Kind::Dword)
        written.data = std::int32_t(value.dword);
    qsizetype index = openKeyIndex();
    // The key was only implied by one below it, or a reload dropped it.
    if (index < 0) {
        m_document.append(Key{m_key.join(u'\\'), {}});
        index = m_document.size() - 1;
    }
    for (Value &old : m_document[index].values) {
        if (RegFormat::sameName(old.name, written.name)) {
            // The stored spelling wins: writing score over Score changes the value and keeps the
            // name Score.
            written.name = old.name;
            old = std::move(written);
            return;
        }
    }
    m_document[index].values.append(std::move(written));
}

QString FileBackend::setAside(const QStringList &, const QByteArray &seen, int *error)
{
    // The snapshot is that of the last load or store, not of the disk at this moment, so the
    // caller has to take the lock and reread first. The target is ignored because the whole file
    // is moved.
    if (m_status->snapshot != seen) {
        *error = Registry::Stale;
        return QString();
    }
    const QString aside = StoreFile::setAside(m_path, error);
    // The file has moved away, so the document and the status must be made to match what is there
    // now.
    if (!aside.isEmpty())
        load();
    return aside;
}

} // namespace

std::unique_ptr<RegistryBackend> createRegistryBackend(const Registry::WriteHook *beforeWrite, RegistryStatus *status)
{
    return std::make_unique<FileBackend>(beforeWrite, status);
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
    // A file of its own, because a save renames a new file over the store and a lock on the old
    // one would not cover it.
    return fileName() + QLatin1String(".lock");
}

QString Registry::errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace Platform
