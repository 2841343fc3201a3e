// SPDX-License-Identifier: MIT
#pragma once

// The system's side of Registry: what registry.cpp, which holds the contract
// (paths, the pending writes, the type checks and the error texts), asks of
// the store. registry_posix.cpp implements it over the export file,
// registry_windows.cpp over the real registry. Nothing else includes this.

#include "platform/system/registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Platform {

// The root key of every path, as the player is told it.
inline const QString RegistryRootKey = QStringLiteral("HKEY_CURRENT_USER");

// One value of the open key as the contract checks it.
struct RegistryValue
{
    enum class Kind {
        Dword,
        Text,     // a text or an expandable text (not expanded)
        Other,    // any other type, or a dword of another size
        TooLarge, // over Registry::MaxFileSize: it cannot be got
    };
    Kind kind = Kind::Other;
    qint32 dword = 0;
    QString text; // as stored, nulls and all
};

// What the store showed: the contract answers damage(), readError() and
// snapshot() from it, and keeps the snapshot across CloseKey().
struct RegistryStatus
{
    Registry::Damage damage = Registry::Damage::None;
    int readError = 0;
    QByteArray snapshot;
};

// The store as one accessor sees it, from OpenKey() to CloseKey() (a fresh
// one then). Paths are below the root key. Errors are errno values, see
// Registry::storeError().
class RegistryBackend
{
public:
    virtual ~RegistryBackend() = default;

    // Takes the saves' lock, waiting Registry::LockWaitMs at most, and makes
    // the store whole again after a save that was killed; 0 or why not.
    virtual int lock() = 0;
    // Right after lock(): reads again what may have been written since it was
    // read. False when the key open then (keyOpen) cannot be read now: it is
    // closed.
    virtual bool reread(bool keyOpen) = 0;
    // Reads what is read whole before any key opens; damage tells of failure.
    virtual void readStore() = 0;
    struct Opened
    {
        QStringList key; // as it is to be named from now on (the stored spelling)
        bool created = false;
    };
    // Opens the key at path, creating it (a pending change) when it is
    // missing and canCreate; none when it is missing or cannot be read.
    virtual std::optional<Opened> open(const QStringList &path, bool canCreate) = 0;
    // The open key's value name; none when it has no such value.
    virtual std::optional<RegistryValue> value(const QString &name) const = 0;
    // Sets a value of the open key among the pending changes; value is a
    // Dword or a Text.
    virtual void write(const QString &name, const RegistryValue &value) = 0;
    // Stores the pending changes, under the lock, all or none.
    virtual int store() = 0;
    // Registry::setAside() under the lock for the key last asked for: seen
    // is the snapshot this accessor read.
    virtual QString setAside(const QStringList &target, const QByteArray &seen, int *error) = 0;
};

// The system's backend for an accessor whose writes run beforeWrite first.
// Both live as long as the backend; beforeWrite may be empty.
std::unique_ptr<RegistryBackend> createRegistryBackend(const Registry::WriteHook *beforeWrite, RegistryStatus *status);

} // namespace Platform
