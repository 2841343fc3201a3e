// SPDX-License-Identifier: MIT
#include "platform/system/registry.h"

#include "platform/core/version.h"
#include "platform/system/registry_p.h"
#include "platform/system/registryjournal_windows.h"
#include "platform/system/registrykey_windows.h"
#include "platform/system/registrylock_windows.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

namespace Platform {

using namespace RegistryKeys;

namespace {

constexpr int MaxAsideNames = 99;

using Record = RegistryJournal::Record;

// The real registry, key by key; the commit goes through the journal.
class KeyBackend : public RegistryBackend
{
public:
    KeyBackend(const Registry::WriteHook *beforeWrite, RegistryStatus *status)
        : m_gate(beforeWrite)
        , m_journal(&m_gate)
        , m_status(status)
    {
    }

    int lock() override;
    bool reread(bool keyOpen) override;
    void readStore() override {}
    std::optional<Opened> open(const QStringList &path, bool canCreate) override;
    std::optional<RegistryValue> value(const QString &name) const override;
    void write(const QString &name, const RegistryValue &value) override;
    int store() override;
    QString setAside(const QStringList &target, const QByteArray &seen, int *error) override;

private:
    bool read(const QStringList &path, bool *exists, Values *values, QByteArray *seen);

    WriteGate m_gate;
    RegistryLock m_lock;
    RegistryJournal m_journal;
    RegistryStatus *m_status;
    QStringList m_key;  // the open key, below the root
    Values m_values;    // of the open key: as read, with this accessor's writes
    QList<Record> m_changes;
};

int KeyBackend::lock()
{
    int error = m_lock.acquire();
    if (!error)
        error = errnoOf(m_journal.settle());
    if (error)
        m_lock.close();
    return error;
}

bool KeyBackend::reread(bool keyOpen)
{
    bool exists = false;
    return !keyOpen || read(m_key, &exists, &m_values, &m_status->snapshot);
}

// The key at path as stored, with a journal that is not applied yet and what
// this accessor wrote to it and has not stored yet on top; seen gets the
// digest of the first two. False when it cannot be read (damage says why);
// a missing key has no values.
bool KeyBackend::read(const QStringList &path, bool *exists, Values *values, QByteArray *seen)
{
    const QString name = path.join(u'\\');
    Values stored;
    bool found = false;
    int error = 0;
    if (m_lock.isHeld()) {
        error = errnoOf(readKey(name, &stored, &found));
    } else if (!(error = m_lock.acquire())) {
        // Reads wait for a copy that is saving too: its key is whole only
        // once its commit is.
        error = errnoOf(m_journal.settle());
        if (!error)
            error = errnoOf(readKey(name, &stored, &found));
        m_lock.release();
    } else if (error == EWOULDBLOCK) {
        error = errnoOf(m_journal.readUnlocked(name, &stored, &found));
    }
    if (error) {
        m_status->damage = Registry::Damage::Unreadable;
        m_status->readError = error;
        return false;
    }
    RegistryJournal::overlay(m_journal.pending(), name, &stored, &found);
    *seen = found ? digest(stored) : QByteArray();
    RegistryJournal::overlay(m_changes, name, &stored, &found);
    *exists = found;
    *values = stored;
    return true;
}

std::optional<RegistryBackend::Opened> KeyBackend::open(const QStringList &path, bool canCreate)
{
    bool exists = false;
    Values values;
    QByteArray seen;
    if (!read(path, &exists, &values, &seen) || (!exists && !canCreate))
        return std::nullopt;
    m_key = path;
    m_values = values;
    m_status->snapshot = seen;
    if (!exists)
        m_changes.append(RegistryJournal::keyOnly(path.join(u'\\')));
    return Opened{path, !exists};
}

std::optional<RegistryValue> KeyBackend::value(const QString &name) const
{
    const auto stored = std::find_if(m_values.begin(), m_values.end(), [&](const Stored &value) { return sameName(value.name, name); });
    if (stored == m_values.end())
        return std::nullopt;
    RegistryValue value;
    if (stored->size > Registry::MaxFileSize) {
        value.kind = RegistryValue::Kind::TooLarge;
    } else if (stored->type == REG_DWORD && stored->data.size() == sizeof(DWORD)) {
        value.kind = RegistryValue::Kind::Dword;
        std::memcpy(&value.dword, stored->data.constData(), sizeof value.dword);
    } else if (stored->type == REG_SZ || stored->type == REG_EXPAND_SZ) {
        // Unpaired surrogates are kept as stored; an odd last byte is no character.
        value.kind = RegistryValue::Kind::Text;
        value.text = QString(stored->data.size() / 2, Qt::Uninitialized);
        std::memcpy(value.text.data(), stored->data.constData(), size_t(value.text.size()) * 2);
    }
    return value;
}

void KeyBackend::write(const QString &name, const RegistryValue &written)
{
    Stored value{name, REG_DWORD, QByteArray(), 0};
    if (written.kind == RegistryValue::Kind::Dword) {
        value.data = QByteArray(reinterpret_cast<const char *>(&written.dword), sizeof written.dword);
    } else {
        // With its terminating null, as the registry's readers expect.
        value.type = REG_SZ;
        value.data = QByteArray(reinterpret_cast<const char *>(written.text.utf16()), (written.text.size() + 1) * 2);
    }
    value.size = value.data.size();
    const QString key = m_key.join(u'\\');
    const auto old = std::find_if(m_values.begin(), m_values.end(), [&](const Stored &v) { return sameName(v.name, value.name); });
    if (old != m_values.end())
        *old = value;
    else
        m_values.append(value);
    // A value written twice goes into the journal once.
    const auto change = std::find_if(m_changes.begin(), m_changes.end(), [&](const Record &r) {
        return r.value.type != RegistryJournal::KeyOnly && sameName(r.key, key) && sameName(r.value.name, value.name);
    });
    if (change != m_changes.end())
        change->value = value;
    else
        m_changes.append(Record{key, value});
}

int KeyBackend::store()
{
    if (const LONG result = m_journal.commit(m_changes))
        return errnoOf(result);
    m_status->snapshot = digest(m_values);
    return 0;
}

QString KeyBackend::setAside(const QStringList &path, const QByteArray &seen, int *error)
{
    *error = 0;
    m_status->damage = Registry::Damage::None;
    bool exists = false;
    Values values;
    QByteArray now;
    if (!read(path, &exists, &values, &now)) {
        *error = m_status->readError;
        return QString();
    }
    if (!exists) {
        *error = ENOENT;
        return QString();
    }
    if (now != seen) {
        *error = Registry::Stale;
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
            deleteKey(aside);
            *error = errnoOf(result);
            return QString();
        }
        m_status->snapshot = now;
        return RegistryRootKey + u'\\' + aside;
    }
    *error = EEXIST;
    return QString();
}

} // namespace

std::unique_ptr<RegistryBackend> createRegistryBackend(const Registry::WriteHook *beforeWrite, RegistryStatus *status)
{
    return std::make_unique<KeyBackend>(beforeWrite, status);
}

const int Registry::Stale = -int(ERROR_INVALID_STATE);
// Reads wait too, at start: a second at most on the GUI thread.
const int Registry::LockWaitMs = 1000;

QString Registry::fileName()
{
    return RegistryRootKey + u'\\' + StoreKey;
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
