// SPDX-License-Identifier: MIT
#include "platform/system/registrykey_windows.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <string>

namespace Platform::RegistryKeys {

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
    // The same errno RegistryLock::acquire() gives for a mutex held past the wait, so both kinds
    // of timeout look alike to a caller.
    case WAIT_TIMEOUT:
        return EWOULDBLOCK;
    default:
        return -int(error);
    }
}

// key must not hold a handle yet: out() exposes the bare slot, and a handle already in it would be
// overwritten without being closed.
LONG openKey(const QString &path, REGSAM access, KeyHandle *key)
{
    return RegOpenKeyExW(HKEY_CURRENT_USER, wide(path), 0, access, key->out());
}

LONG createKey(const QString &path, KeyHandle *key, DWORD *disposition)
{
    // An existing key is opened rather than refused; disposition, where given, tells which of the
    // two happened.
    return RegCreateKeyExW(HKEY_CURRENT_USER, wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                           nullptr, key->out(), disposition);
}

LONG deleteKey(const QString &path)
{
    return RegDeleteKeyW(HKEY_CURRENT_USER, wide(path));
}

LONG setValue(HKEY key, const Stored &value)
{
    // The length comes from data, not from size: a Stored whose data readValues() left out would
    // be written as an empty value.
    return RegSetValueExW(key, wide(value.name), 0, value.type, reinterpret_cast<const BYTE *>(value.data.constData()),
                          DWORD(value.data.size()));
}

LONG queryValue(HKEY key, const QString &name, DWORD *type, QByteArray *data)
{
    // Starting with an empty buffer, a 12-byte value first reports its size, the buffer grows to
    // 12, and the second call fetches it. Should the value grow in between, another round follows.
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

LONG readValues(HKEY key, Values *values)
{
    values->clear();
    DWORD count = 0;
    DWORD longestName = 0;
    if (const LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                             &longestName, nullptr, nullptr, nullptr))
        return result;
    // The longest name is reported without its terminating null, but the enumeration needs room
    // for it: 5 characters take a buffer of 6.
    std::wstring name(longestName + 1, L'\0');
    for (DWORD index = 0;; ++index) {
        // Reset on each turn, because the call takes the buffer's capacity here and leaves the
        // name's length in its place.
        DWORD nameLength = DWORD(name.size());
        DWORD type = 0;
        DWORD size = 0;
        LONG result = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size);
        if (result == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        if (result == ERROR_MORE_DATA) {
            // A longer name came meanwhile.
            name.resize(name.size() * 2 + 256);
            // Cancels the loop's increment so that the same value is asked for again; at index 0
            // the unsigned counter wraps round and comes back to 0.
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
            // The value may have changed since it was enumerated, so size follows the data
            // actually read.
            value.size = value.data.size();
        }
        values->append(value);
    }
}

LONG readKey(const QString &name, Values *values, bool *found)
{
    values->clear();
    *found = false;
    KeyHandle handle;
    LONG result = openKey(name, KEY_READ, &handle);
    // A missing key is success with found false. On any other error found is false too, so the
    // result has to be checked first.
    if (result == ERROR_FILE_NOT_FOUND)
        return ERROR_SUCCESS;
    if (result == ERROR_SUCCESS)
        result = readValues(handle.get(), values);
    *found = result == ERROR_SUCCESS;
    return result;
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
        // The stream puts lengths before name and data, so neighbouring fields cannot run
        // together; size tells a value whose data was left out from an empty one.
        out << value.name.toCaseFolded() << quint32(value.type) << qint64(value.size) << value.data;
        hash.addData(record);
    }
    return hash.result();
}

} // namespace Platform::RegistryKeys
