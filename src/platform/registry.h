// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class QSettings;
class QVariant;

namespace Platform {

// The typed registry accessor: keys under HKEY_CURRENT_USER, dword and text
// values, the registry's error texts. On Windows it is the registry itself;
// elsewhere the hive is the export file fileName() (see regformat.h).
//
// Changes are written when the key is closed, all at once and atomically:
// a write that cannot be stored raises at CloseKey() for the first value
// written, and the stored file keeps its previous contents.
class Registry
{
public:
    // Root key HKEY_CURRENT_USER, no key open.
    Registry();
    // Closes the key; a failure to store is lost here, so callers that must
    // know call CloseKey() themselves.
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    // A path with a leading backslash starts at the root key, one without it
    // at the open key. Without canCreate the key must exist; with it the key
    // and the keys above it are created, which fails when the store cannot be
    // written. Returns whether the key is now open; on failure the key that
    // was open stays open.
    bool OpenKey(const QString &key, bool canCreate);
    // Stores what was written; raises ERegistryException "Failed to set data
    // for '<name>'" naming the first value written when that fails.
    void CloseKey();

    // ERegistryException "Failed to get data for '<name>'" when the value is
    // missing, "Invalid data type for '<name>'" when it is not a dword.
    int ReadInteger(const QString &name) const;
    // Empty when the value is missing; "Invalid data type for '<name>'" when
    // it is neither a text nor an expandable text (which is not expanded).
    QString ReadString(const QString &name) const;
    // ERegistryException "Failed to set data for '<name>'" when no key is open.
    void WriteInteger(const QString &name, int value);
    void WriteString(const QString &name, const QString &value);

    // The export file that stands in for the registry where there is none:
    // Corvane/TwinGlimpse.reg under $XDG_CONFIG_HOME (~/.config), looked up
    // at every OpenKey.
    static QString fileName();

private:
    QString findValue(const QString &name) const;
    void write(const QString &name, const QVariant &value);

    std::unique_ptr<QSettings> m_settings;
    QString m_group; // the open key as a QSettings group
    bool m_keyOpen = false;
    bool m_written = false;
    QString m_firstWritten;
};

} // namespace Platform
