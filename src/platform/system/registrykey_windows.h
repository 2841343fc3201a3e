// SPDX-License-Identifier: MIT
#pragma once

// The Win32 registry calls the store is made of, its values as the registry
// holds them, and its errors as the errno values the store's messages know.
// Only the Windows registry store includes this.

#include "platform/core/version.h"
#include "platform/system/registry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <windows.h>

namespace Platform::RegistryKeys {

// The store's key below the root: Software\Corvane\TwinGlimpse.
inline const QString StoreKey = QStringLiteral("Software\\") + QLatin1String(OrganizationName) + QLatin1Char('\\')
    + QLatin1String(ApplicationName);

inline const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

inline bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Win32 errors as the errno values the store's messages know; one without
// a counterpart comes as its negative, for Registry::errorText().
int errnoOf(LONG error);

// One value of a key as the registry holds it.
struct Stored
{
    QString name;
    DWORD type = REG_NONE;
    QByteArray data;
    qint64 size = 0; // data is left empty when over MaxFileSize
};
using Values = QList<Stored>;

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

// Keys at paths below HKEY_CURRENT_USER.
LONG openKey(const QString &path, REGSAM access, KeyHandle *key);
LONG createKey(const QString &path, KeyHandle *key, DWORD *disposition = nullptr);
LONG deleteKey(const QString &path);
LONG setValue(HKEY key, const Stored &value);
// The data of one value, whatever its size.
LONG queryValue(HKEY key, const QString &name, DWORD *type, QByteArray *data);
// Every value of an open key; the data of those over the limit is left out
// (their size is kept), as no Top 10 value is that large.
LONG readValues(HKEY key, Values *values);
// The values of the key at name as stored, and whether it exists.
LONG readKey(const QString &name, Values *values, bool *found);
// Of values in any order, names in any case.
QByteArray digest(Values values);

// The tests' fault seam, asked before each write of one accessor (1, 2, ...).
class WriteGate
{
public:
    explicit WriteGate(const Registry::WriteHook *hook)
        : m_hook(hook)
    {
    }
    // ERROR_SUCCESS, or the error that fails this write.
    LONG next() { return *m_hook ? LONG((*m_hook)(++m_writes)) : ERROR_SUCCESS; }

private:
    const Registry::WriteHook *m_hook;
    int m_writes = 0;
};

} // namespace Platform::RegistryKeys
