// SPDX-License-Identifier: MIT
#include "storebackend.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

using namespace Platform;

namespace StoreTest {

namespace {

// Both paths are relative to HKEY_CURRENT_USER, which each registry call gets as its root. KeyPath
// is built from Parent, so Parent has to stay above it.
const QString Parent = QStringLiteral("Software\\Corvane");
const QString KeyPath = Parent + QStringLiteral("\\TwinGlimpse");

const wchar_t *wide(const QString &text)
{
    // The pointer borrows text's own buffer, so it is good only while text lives unchanged. The
    // cast works because wchar_t has 16 bits on Windows.
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

void writeKey(const QString &path, const Values &values)
{
    // Removing the old key with its values first leaves only the given ones afterwards. The result
    // goes unchecked, since a missing key is no error here.
    RegDeleteTreeW(HKEY_CURRENT_USER, wide(path));
    HKEY key = nullptr;
    QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, wide(path), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), LONG(ERROR_SUCCESS));
    for (const Value &value : values) {
        DWORD type = REG_BINARY;
        QByteArray bytes;
        if (const auto *dword = std::get_if<std::int32_t>(&value.data)) {
            type = REG_DWORD;
            bytes = QByteArray(reinterpret_cast<const char *>(dword), 4);
        } else if (const auto *text = std::get_if<QString>(&value.data)) {
            type = REG_SZ;
            // The terminating null is stored too, at two bytes a unit: "ab" takes (2 + 1) * 2 = 6
            // bytes.
            bytes = QByteArray(reinterpret_cast<const char *>(text->utf16()), (text->size() + 1) * 2);
        } else if (const auto *binary = std::get_if<RegFormat::Binary>(&value.data)) {
            type = binary->type;
            bytes = binary->bytes;
        }
        QCOMPARE(RegSetValueExW(key, wide(value.name), 0, type, reinterpret_cast<const BYTE *>(bytes.constData()), DWORD(bytes.size())),
                 LONG(ERROR_SUCCESS));
    }
    RegCloseKey(key);
}

std::optional<Values> readKey(const QString &path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(path), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    Values values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        // Set anew each round, because the call replaces the buffer's capacity with the length of
        // the name it found.
        DWORD nameLength = 16384;
        DWORD type = 0;
        DWORD size = 0;
        // With no data buffer this call gives just name, type and size; the query below then
        // fetches the bytes. Any failure ends the loop, running out of values included.
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        QByteArray bytes(int(size), '\0');
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE *>(bytes.data()), &size);
        const QString valueName = QString::fromWCharArray(name, int(nameLength));
        // Data that does not fit its type's usual form, such as a REG_DWORD of three bytes or a
        // REG_SZ without its final null, falls through to Binary with its bytes kept.
        if (type == REG_DWORD && size == 4) {
            qint32 dword = 0;
            std::memcpy(&dword, bytes.constData(), 4);
            values << Value{valueName, dword};
        } else if (type == REG_SZ && size % 2 == 0 && size >= 2 && bytes.endsWith(QByteArray(2, '\0'))) {
            // Leaves out the null: 6 bytes give 6 / 2 - 1 = 2 characters.
            values << Value{valueName, QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), size / 2 - 1)};
        } else {
            values << Value{valueName, RegFormat::Binary{type, bytes}};
        }
    }
    RegCloseKey(key);
    return sorted(values);
}

} // namespace

// The test process's own HKEY_CURRENT_USER (privateregistry_windows.cpp)
// holds no one else's table.
struct StoreBackend::Private
{
};

StoreBackend::StoreBackend()
    : d(std::make_unique<Private>())
{
    // The backups lie beside the Top 10's key under Parent, so this clears them as well.
    RegDeleteTreeW(HKEY_CURRENT_USER, wide(Parent));
    RegDeleteKeyW(HKEY_CURRENT_USER, wide(QStringLiteral("Software\\Corvane")));
}

StoreBackend::~StoreBackend()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, wide(Parent));
    RegDeleteKeyW(HKEY_CURRENT_USER, wide(Parent));
}

void StoreBackend::plant(const Values &values)
{
    writeKey(KeyPath, values);
}

std::optional<Values> StoreBackend::stored() const
{
    return readKey(KeyPath);
}

QString StoreBackend::backupName(int n) const
{
    return QStringLiteral("HKEY_CURRENT_USER\\") + KeyPath
        + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
}

void StoreBackend::plantBackup(int n, const Values &values)
{
    // The shown name starts with the root, which writeKey must not get; mid cuts those 18
    // characters.
    writeKey(backupName(n).mid(QStringLiteral("HKEY_CURRENT_USER\\").size()), values);
}

std::optional<Values> StoreBackend::backup(int n) const
{
    return readKey(backupName(n).mid(QStringLiteral("HKEY_CURRENT_USER\\").size()));
}

int StoreBackend::nativeError(int error)
{
    // An errno value not listed, such as EPERM, becomes ERROR_INVALID_FUNCTION.
    switch (error) {
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EACCES:
        return ERROR_ACCESS_DENIED;
    case EIO:
        return ERROR_REGISTRY_IO_FAILED;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

} // namespace StoreTest
