// SPDX-License-Identifier: MIT
#include "platform/system/registry.h"

#include "platform/core/exception.h"
#include "platform/core/version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

namespace Platform {

namespace {

[[noreturn]] void fail(const char *format, const QString &name)
{
    throw ERegistryException(QCoreApplication::translate("Registry", format).arg(name));
}

const QString RootKey = QStringLiteral("HKEY_CURRENT_USER");
// The store's key below the root: \Software\Corvane\TwinGlimpse.
const QString StoreKey = QStringLiteral("Software\\") + QLatin1String(OrganizationName) + QLatin1Char('\\')
    + QLatin1String(ApplicationName);
// The commit's journal lies beside the store's key, not in it: the key
// holds the values a player or regedit sees and nothing else of ours.
const QString JournalKey = StoreKey + QStringLiteral(".journal");
const wchar_t *const CountName = L"count";
// A journal record that only creates its key.
constexpr DWORD KeyOnly = 0xffffffff;
constexpr int MaxAsideNames = 99;

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

QStringList components(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Win32 errors as the errno values the store's messages know; one without
// a counterpart comes as its negative, for errorText().
int errnoOf(LONG error)
{
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA:
    case ERROR_NO_SYSTEM_RESOURCES:
        return ENOSPC;
    case ERROR_REGISTRY_IO_FAILED:
    case ERROR_REGISTRY_CORRUPT:
        return EIO;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case WAIT_TIMEOUT:
        return EWOULDBLOCK;
    default:
        return -int(error);
    }
}

// One value of a key as the registry holds it.
struct Stored
{
    QString name;
    DWORD type = REG_NONE;
    QByteArray data;
    qint64 size = 0; // data is left empty when over MaxFileSize
};
using Values = QList<Stored>;

// A change of a commit: its key below the root, and the value to set.
struct Record
{
    QString key;
    Stored value;
};

QByteArray encode(const Record &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << record.key << record.value.name << quint32(record.value.type) << record.value.data;
    return bytes;
}

bool decode(const QByteArray &bytes, Record *record)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 type = 0;
    in >> record->key >> record->value.name >> type >> record->value.data;
    record->value.type = type;
    record->value.size = record->value.data.size();
    return in.status() == QDataStream::Ok && in.atEnd();
}

class KeyHandle
{
public:
    KeyHandle() = default;
    ~KeyHandle()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    KeyHandle(const KeyHandle &) = delete;
    KeyHandle &operator=(const KeyHandle &) = delete;
    HKEY *out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

LONG openKey(const QString &path, REGSAM access, KeyHandle *key)
{
    return RegOpenKeyExW(HKEY_CURRENT_USER, wide(path), 0, access, key->out());
}

LONG createKey(const QString &path, KeyHandle *key, DWORD *disposition = nullptr)
{
    return RegCreateKeyExW(HKEY_CURRENT_USER, wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                           nullptr, key->out(), disposition);
}

LONG setValue(HKEY key, const Stored &value)
{
    return RegSetValueExW(key, wide(value.name), 0, value.type, reinterpret_cast<const BYTE *>(value.data.constData()),
                          DWORD(value.data.size()));
}

// The data of one value, whatever its size.
LONG queryValue(HKEY key, const QString &name, DWORD *type, QByteArray *data)
{
    for (;;) {
        DWORD size = DWORD(data->size());
        const LONG result = RegQueryValueExW(key, wide(name), nullptr, type,
                                             reinterpret_cast<BYTE *>(data->data()), &size);
        if (result == ERROR_MORE_DATA || (result == ERROR_SUCCESS && size > DWORD(data->size()))) {
            data->resize(size);
            continue;
        }
        if (result == ERROR_SUCCESS)
            data->resize(size);
        return result;
    }
}

// Every value of an open key; the data of those over the limit is left out
// (their size is kept), as no Top 10 value is that large.
LONG readValues(HKEY key, Values *values)
{
    values->clear();
    DWORD count = 0;
    DWORD longestName = 0;
    if (const LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                             &longestName, nullptr, nullptr, nullptr))
        return result;
    std::wstring name(longestName + 1, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = DWORD(name.size());
        DWORD type = 0;
        DWORD size = 0;
        LONG result = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size);
        if (result == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        if (result == ERROR_MORE_DATA) {
            // A longer name came meanwhile.
            name.resize(name.size() * 2 + 256);
            --index;
            continue;
        }
        if (result != ERROR_SUCCESS)
            return result;
        Stored value;
        value.name = QString::fromWCharArray(name.data(), int(nameLength));
        value.type = type;
        value.size = size;
        if (size <= Registry::MaxFileSize) {
            if ((result = queryValue(key, value.name, &value.type, &value.data)))
                return result;
            value.size = value.data.size();
        }
        values->append(value);
    }
}

QByteArray digest(Values values)
{
    std::sort(values.begin(), values.end(), [](const Stored &a, const Stored &b) {
        return a.name.toCaseFolded() < b.name.toCaseFolded();
    });
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const Stored &value : values) {
        QByteArray record;
        QDataStream out(&record, QIODevice::WriteOnly);
        out << value.name.toCaseFolded() << quint32(value.type) << qint64(value.size) << value.data;
        hash.addData(record);
    }
    return hash.result();
}

// The values of the key at name as stored, and whether it exists.
LONG readKey(const QString &name, Values *values, bool *found)
{
    values->clear();
    *found = false;
    KeyHandle handle;
    LONG result = openKey(name, KEY_READ, &handle);
    if (result == ERROR_FILE_NOT_FOUND)
        return ERROR_SUCCESS;
    if (result == ERROR_SUCCESS)
        result = readValues(handle.get(), values);
    *found = result == ERROR_SUCCESS;
    return result;
}

// The journal as stored: whether its key is there, and its changes when it
// is complete (its count written, each record whole); seen gets its bytes,
// to tell whether it changed between two reads.
LONG readJournal(bool *present, bool *complete, QList<Record> *records, QByteArray *seen)
{
    *present = false;
    *complete = false;
    records->clear();
    seen->clear();
    KeyHandle journal;
    const LONG result = openKey(JournalKey, KEY_READ, &journal);
    if (result == ERROR_FILE_NOT_FOUND)
        return ERROR_SUCCESS;
    if (result != ERROR_SUCCESS)
        return result;
    *present = true;
    DWORD count = 0;
    DWORD type = 0;
    DWORD size = sizeof count;
    bool whole = RegQueryValueExW(journal.get(), CountName, nullptr, &type, reinterpret_cast<BYTE *>(&count), &size)
            == ERROR_SUCCESS
        && type == REG_DWORD && size == sizeof count;
    for (DWORD i = 1; whole && i <= count; ++i) {
        QByteArray bytes;
        Record record;
        whole = queryValue(journal.get(), QString::number(i), &type, &bytes) == ERROR_SUCCESS && type == REG_BINARY
            && decode(bytes, &record);
        records->append(record);
        *seen += bytes;
    }
    if (!whole) {
        records->clear();
        seen->clear();
    }
    *complete = whole;
    return ERROR_SUCCESS;
}

// The changes to the key at name, in their order, on top of its values.
void overlay(const QList<Record> &changes, const QString &name, Values *values, bool *found)
{
    for (const Record &change : changes) {
        if (!sameName(change.key, name))
            continue;
        *found = true;
        if (change.value.type == KeyOnly)
            continue;
        const auto old = std::find_if(values->begin(), values->end(),
                                      [&](const Stored &value) { return sameName(value.name, change.value.name); });
        if (old != values->end())
            *old = change.value;
        else
            values->append(change.value);
    }
}

} // namespace

struct Registry::Private
{
    WriteHook beforeWrite;
    int writes = 0;

    HANDLE mutex = nullptr;
    bool locked = false;
    bool lockTried = false;
    int lockError = 0;
    // One wait for the whole accessor: the GUI thread is never held up
    // twice, at an open and again at the read after it.
    QDeadlineTimer lockDeadline;
    bool lockWaited = false;

    // A complete journal that the registry refused to apply (a key whose
    // writes are denied): until it is applied, the key reads as the key with
    // these changes on top, and a save journals its own on top of them.
    QList<Record> journal;

    Damage damage = Damage::None;
    int readError = 0;

    QStringList target; // the key last asked for, below the root
    QStringList key;    // the open key, below the root
    bool keyOpen = false;
    Values values; // of the open key: as read, with this accessor's writes
    QList<Record> changes;
    QString firstWritten;
    int storeError = 0;
    QByteArray snapshot;

    Private() = default;
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;
    ~Private() { unlock(); }

    int lock();
    void unlock();
    bool lockForWriting();
    LONG refused();
    LONG settleJournal();
    LONG apply(const QList<Record> &records);
    LONG readUnlocked(const QString &name, Values *stored, bool *found);
    bool read(const QStringList &path, bool *exists, Values *values, QByteArray *seen);
    int store();
    const Stored *findValue(const QString &name) const;
    void write(Stored value);
};

int Registry::Private::lock()
{
    if (!mutex) {
        mutex = CreateMutexW(nullptr, FALSE, wide(Registry::lockName()));
        if (!mutex)
            return errnoOf(LONG(GetLastError()));
    }
    if (!lockWaited) {
        lockWaited = true;
        lockDeadline = QDeadlineTimer(LockWaitMs);
    }
    // An abandoned mutex was held by a copy that was killed: the journal
    // makes whatever it left whole again.
    switch (WaitForSingleObject(mutex, DWORD(lockDeadline.remainingTime()))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        locked = true;
        return 0;
    case WAIT_TIMEOUT:
        return EWOULDBLOCK;
    default:
        return errnoOf(LONG(GetLastError()));
    }
}

void Registry::Private::unlock()
{
    if (locked)
        ReleaseMutex(mutex);
    locked = false;
    if (mutex)
        CloseHandle(mutex);
    mutex = nullptr;
}

bool Registry::Private::lockForWriting()
{
    if (lockTried)
        return locked;
    lockTried = true;
    // Two copies of the game may end at the same moment: each reads the key,
    // adds its rows and writes it under this mutex, so that neither loses
    // the other's (see the merge in the high-score store).
    lockError = lock();
    if (!lockError)
        lockError = errnoOf(settleJournal());
    if (lockError) {
        unlock();
        return false;
    }
    // Someone may have written the key since it was read; nothing has been
    // changed here yet, as changes take the mutex first.
    if (keyOpen) {
        bool exists = false;
        keyOpen = read(key, &exists, &values, &snapshot);
    }
    return true;
}

LONG Registry::Private::refused()
{
    return beforeWrite ? LONG(beforeWrite(++writes)) : ERROR_SUCCESS;
}

// A complete journal is a commit that a killed copy did not finish, or one
// that the registry refused to apply: it is applied again (its writes come
// out the same however far it had got), and what is refused still stays
// in it. An incomplete one is a commit that never was, and goes.
LONG Registry::Private::settleJournal()
{
    journal.clear();
    bool present = false;
    bool complete = false;
    QList<Record> records;
    QByteArray seen;
    if (const LONG result = readJournal(&present, &complete, &records, &seen))
        return result;
    if (!present)
        return ERROR_SUCCESS;
    if (complete && apply(records)) {
        journal = records;
        return ERROR_SUCCESS;
    }
    LONG result = refused();
    if (!result)
        result = RegDeleteKeyW(HKEY_CURRENT_USER, wide(JournalKey));
    // An applied journal left behind says what the key holds already.
    if (result && result != ERROR_FILE_NOT_FOUND && complete)
        journal = records;
    return ERROR_SUCCESS;
}

LONG Registry::Private::apply(const QList<Record> &records)
{
    for (const Record &record : records) {
        KeyHandle target;
        LONG result = refused();
        if (!result)
            result = createKey(record.key, &target);
        if (!result && record.value.type != KeyOnly) {
            result = refused();
            if (!result)
                result = setValue(target.get(), record.value);
        }
        if (result)
            return result;
    }
    return ERROR_SUCCESS;
}

// Another copy holds the mutex for longer than this one waits: it is
// saving, or it hangs. Its commit is whole in its journal before it changes
// the key, so the key and the journal, read twice the same, are a table that
// it stored or is storing.
LONG Registry::Private::readUnlocked(const QString &name, Values *stored, bool *found)
{
    constexpr int Rounds = 5;
    for (int round = 0; round < Rounds; ++round) {
        bool present = false;
        bool complete = false;
        bool completeAfter = false;
        QList<Record> records;
        QList<Record> recordsAfter;
        QByteArray before;
        QByteArray after;
        Values first;
        Values second;
        bool foundFirst = false;
        bool foundSecond = false;
        LONG result = readJournal(&present, &complete, &records, &before);
        if (!result)
            result = readKey(name, &first, &foundFirst);
        if (!result)
            result = readJournal(&present, &completeAfter, &recordsAfter, &after);
        if (!result)
            result = readKey(name, &second, &foundSecond);
        if (result)
            return result;
        if (complete == completeAfter && before == after && foundFirst == foundSecond && digest(first) == digest(second)) {
            journal = complete ? records : QList<Record>();
            *stored = first;
            *found = foundFirst;
            return ERROR_SUCCESS;
        }
    }
    return WAIT_TIMEOUT;
}

// The key at path as stored, with a journal that is not applied yet and what
// this accessor wrote to it and has not stored yet on top; seen gets the
// digest of the first two. False when it cannot be read (damage() says why);
// a missing key has no values.
bool Registry::Private::read(const QStringList &path, bool *exists, Values *values, QByteArray *seen)
{
    const QString name = path.join(u'\\');
    Values stored;
    bool found = false;
    int error = 0;
    if (locked) {
        error = errnoOf(readKey(name, &stored, &found));
    } else if (!(error = lock())) {
        // Reads wait for a copy that is saving too: its key is whole only
        // once its commit is.
        error = errnoOf(settleJournal());
        if (!error)
            error = errnoOf(readKey(name, &stored, &found));
        ReleaseMutex(mutex);
        locked = false;
    } else if (error == EWOULDBLOCK) {
        error = errnoOf(readUnlocked(name, &stored, &found));
    }
    if (error) {
        damage = Damage::Unreadable;
        readError = error;
        return false;
    }
    overlay(journal, name, &stored, &found);
    *seen = found ? digest(stored) : QByteArray();
    overlay(changes, name, &stored, &found);
    *exists = found;
    *values = stored;
    return true;
}

// The commit: every change into the journal, then its count, which makes it
// complete; then the changes themselves, then the journal goes. Killed
// before the count, the journal is dropped at the next OpenKey and the old
// values stand; killed after it, the journal is applied again. A journal the
// registry refused to apply before is added to: its count covers the new
// changes only once they are all in.
int Registry::Private::store()
{
    if (!lockForWriting())
        return lockError;
    const qsizetype base = journal.size();
    LONG result = ERROR_SUCCESS;
    {
        KeyHandle handle;
        result = refused();
        if (!result)
            result = createKey(JournalKey, &handle);
        for (qsizetype i = 0; !result && i < changes.size(); ++i) {
            result = refused();
            if (!result)
                result = setValue(handle.get(), Stored{QString::number(base + i + 1), REG_BINARY, encode(changes[i]), 0});
        }
        const DWORD count = DWORD(base + changes.size());
        if (!result)
            result = refused();
        if (!result)
            result = RegSetValueExW(handle.get(), CountName, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&count), sizeof count);
    }
    if (result) {
        // Neither applied nor journalled; a journal that was there stands.
        if (!base)
            RegDeleteKeyW(HKEY_CURRENT_USER, wide(JournalKey));
        return errnoOf(result);
    }
    // Stored from here on: what the registry refuses now is applied at the
    // next OpenKey that it allows, and read from the journal until then.
    journal += changes;
    if (!apply(journal) && !refused() && RegDeleteKeyW(HKEY_CURRENT_USER, wide(JournalKey)) == ERROR_SUCCESS)
        journal.clear();
    snapshot = digest(values);
    return 0;
}

const Stored *Registry::Private::findValue(const QString &name) const
{
    if (!keyOpen)
        return nullptr;
    const auto found = std::find_if(values.begin(), values.end(), [&](const Stored &value) { return sameName(value.name, name); });
    return found == values.end() ? nullptr : &*found;
}

void Registry::Private::write(Stored value)
{
    if (!keyOpen)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), value.name);
    lockForWriting();
    if (damage != Damage::None || !keyOpen)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), value.name);
    if (firstWritten.isNull())
        firstWritten = value.name;
    value.size = value.data.size();
    const QString name = key.join(u'\\');
    const auto old = std::find_if(values.begin(), values.end(), [&](const Stored &v) { return sameName(v.name, value.name); });
    if (old != values.end())
        *old = value;
    else
        values.append(value);
    // A value written twice goes into the journal once.
    const auto change = std::find_if(changes.begin(), changes.end(), [&](const Record &r) {
        return r.value.type != KeyOnly && sameName(r.key, name) && sameName(r.value.name, value.name);
    });
    if (change != changes.end())
        change->value = value;
    else
        changes.append(Record{name, value});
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
    const bool absolute = key.startsWith(u'\\') || !d->keyOpen;
    QStringList path = absolute ? QStringList() : d->key;
    path += components(key);
    d->target = path;
    if (canCreate)
        d->lockForWriting();
    // A store that could not be read is neither opened nor added to.
    if (d->damage != Damage::None)
        return false;
    bool exists = false;
    Values values;
    QByteArray seen;
    if (!d->read(path, &exists, &values, &seen) || (!exists && !canCreate))
        return false;
    d->key = path;
    d->keyOpen = true;
    d->values = values;
    d->snapshot = seen;
    if (!exists)
        d->changes.append(Record{path.join(u'\\'), Stored{QString(), KeyOnly, QByteArray(), 0}});
    return true;
}

void Registry::CloseKey()
{
    const int error = d->changes.isEmpty() ? 0 : d->store();
    const QString firstWritten = d->firstWritten;
    auto fresh = std::make_unique<Private>();
    fresh->beforeWrite = std::move(d->beforeWrite);
    fresh->snapshot = d->snapshot;
    fresh->storeError = error;
    d = std::move(fresh);
    if (error && !firstWritten.isNull())
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'"), firstWritten);
}

int Registry::ReadInteger(const QString &name) const
{
    const Stored *value = d->findValue(name);
    if (!value || value->size > MaxFileSize)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to get data for '%1'"), name);
    if (value->type != REG_DWORD || value->data.size() != sizeof(DWORD))
        fail(QT_TRANSLATE_NOOP("Registry", "Invalid data type for '%1'"), name);
    qint32 dword = 0;
    std::memcpy(&dword, value->data.constData(), sizeof dword);
    return dword;
}

QString Registry::ReadString(const QString &name) const
{
    const Stored *value = d->findValue(name);
    if (!value)
        return QString();
    if (value->size > MaxFileSize)
        fail(QT_TRANSLATE_NOOP("Registry", "Failed to get data for '%1'"), name);
    if (value->type != REG_SZ && value->type != REG_EXPAND_SZ)
        fail(QT_TRANSLATE_NOOP("Registry", "Invalid data type for '%1'"), name);
    // Unpaired surrogates are kept as stored; an odd last byte is no character.
    QString text(value->data.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), value->data.constData(), size_t(text.size()) * 2);
    const qsizetype end = text.indexOf(QChar(u'\0'));
    return end < 0 ? text : text.left(end);
}

void Registry::WriteInteger(const QString &name, int value)
{
    const qint32 dword = value;
    d->write(Stored{name, REG_DWORD, QByteArray(reinterpret_cast<const char *>(&dword), sizeof dword), 0});
}

void Registry::WriteString(const QString &name, const QString &value)
{
    // With its terminating null, as the registry's readers expect.
    QByteArray data(reinterpret_cast<const char *>(value.utf16()), (value.size() + 1) * 2);
    d->write(Stored{name, REG_SZ, data, 0});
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
    *error = 0;
    const QStringList path = d->target;
    const QByteArray seen = d->snapshot;
    d->keyOpen = false;
    if (!d->lockForWriting()) {
        *error = d->lockError;
        return QString();
    }
    d->damage = Damage::None;
    bool exists = false;
    Values values;
    QByteArray now;
    if (!d->read(path, &exists, &values, &now)) {
        *error = d->readError;
        return QString();
    }
    if (!exists) {
        *error = ENOENT;
        return QString();
    }
    if (now != seen) {
        *error = Stale;
        return QString();
    }
    KeyHandle source;
    LONG result = openKey(path.join(u'\\'), KEY_READ, &source);
    if (result) {
        *error = errnoOf(result);
        return QString();
    }
    const QString parent = path.mid(0, path.size() - 1).join(u'\\');
    const QString prefix = parent.isEmpty() ? QString() : parent + u'\\';
    for (int n = 1; n <= MaxAsideNames; ++n) {
        const QString aside = prefix + path.last() + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        KeyHandle backup;
        DWORD disposition = 0;
        if ((result = createKey(aside, &backup, &disposition))) {
            *error = errnoOf(result);
            return QString();
        }
        // Never into an earlier backup.
        if (disposition != REG_CREATED_NEW_KEY)
            continue;
        // Whole values, also those too large to have been read.
        for (const Stored &value : std::as_const(values)) {
            Stored copy{value.name, REG_NONE, QByteArray(), 0};
            if (!(result = queryValue(source.get(), value.name, &copy.type, &copy.data)))
                result = setValue(backup.get(), copy);
            if (result)
                break;
        }
        if (result) {
            RegDeleteKeyW(HKEY_CURRENT_USER, wide(aside));
            *error = errnoOf(result);
            return QString();
        }
        d->snapshot = now;
        return RootKey + u'\\' + aside;
    }
    *error = EEXIST;
    return QString();
}

const int Registry::Stale = -int(ERROR_INVALID_STATE);
// Reads wait too, at start: a second at most on the GUI thread.
const int Registry::LockWaitMs = 1000;

QString Registry::fileName()
{
    return RootKey + u'\\' + StoreKey;
}

bool Registry::storeIsFile()
{
    return false;
}

QString Registry::lockName()
{
    // Per user and session: another user's game in the same session (run as
    // someone else) has a hive of its own and must not hold up this one's.
    QString user;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        alignas(TOKEN_USER) BYTE buffer[256];
        DWORD size = 0;
        wchar_t *sid = nullptr;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)
            && ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer)->User.Sid, &sid)) {
            user = u'.' + QString::fromWCharArray(sid);
            LocalFree(sid);
        }
        CloseHandle(token);
    }
    return QStringLiteral("Local\\") + QLatin1String(OrganizationName) + u'.' + QLatin1String(ApplicationName)
        + QStringLiteral(".Top10") + user;
}

QString Registry::errorText(int error)
{
    if (error >= 0)
        return QString::fromLocal8Bit(std::strerror(error));
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, DWORD(-error), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    const QString message = length ? QString::fromWCharArray(text, int(length)).trimmed() : QStringLiteral("?");
    LocalFree(text);
    return message;
}

} // namespace Platform
