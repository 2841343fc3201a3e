// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace Platform {

// The typed registry accessor: keys under HKEY_CURRENT_USER, dword and text
// values, the registry's error texts. The hive is the export file fileName()
// (see regformat.h) on every system, so that one store is built and tested.
//
// The file is read at the first OpenKey() and changes are written when the
// key is closed, all at once and atomically, under the lock lockFileName():
// a write that cannot be stored raises at CloseKey() for the first value
// written, and the stored file keeps its previous contents. A store that can
// be read but not written still opens and reads.
class Registry
{
public:
    // What OpenKey() found at the file's place when it could not use it.
    enum class Damage {
        None,
        Malformed,  // not a whole export file: cut short, empty, no key
        TooLarge,   // over MaxFileSize: no Top 10 is that large
        NotAFile,   // a folder, FIFO, device, socket or looping link
        Unreadable, // readError() says why
    };
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // Root key HKEY_CURRENT_USER, no key open.
    Registry();
    // Closes the key; a failure to store is lost here, so callers that must
    // know call CloseKey() themselves.
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    // A path with a leading backslash starts at the root key, one without it
    // at the open key. Without canCreate the key must exist; with it the key
    // and the keys above it are created (stored at CloseKey()). Fails when the
    // store exists but cannot be used (damage()). Returns whether the key is
    // now open; on failure the key that was open stays open.
    bool OpenKey(const QString &key, bool canCreate);
    // Stores what was written; raises ERegistryException "Failed to set data
    // for '<name>'" naming the first value written when that fails.
    void CloseKey();

    // ERegistryException "Failed to get data for '<name>'" when the value is
    // missing, "Invalid data type for '<name>'" when it is not a dword.
    int ReadInteger(const QString &name) const;
    // The text up to its first null; empty when the value is missing.
    // "Invalid data type for '<name>'" when it is neither a text nor an
    // expandable text (which is not expanded).
    QString ReadString(const QString &name) const;
    // ERegistryException "Failed to set data for '<name>'" when no key is open.
    void WriteInteger(const QString &name, int value);
    void WriteString(const QString &name, const QString &value);

    // Why the last CloseKey() could not store the changes: an errno value
    // (EROFS, ENOSPC, EFBIG, ENOTDIR, ELOOP for a link out of the folder,
    // EWOULDBLOCK when another process held the lock for LockWaitMs). 0 when
    // it stored them or had none.
    int storeError() const;
    static constexpr int LockWaitMs = 30000;

    Damage damage() const;
    int readError() const;
    // Renames the file aside (see StoreFile::setAside), under the lock and
    // only while it is still what this accessor read, and goes on with an
    // empty store; no key is open afterwards. Returns the file's new name, or
    // an empty one with *error set (ESTALE when it changed meanwhile).
    QString setAside(int *error);
    // A digest of the stored file as this accessor last read or wrote it;
    // empty when there was no file. Two accessors that see different digests
    // saw a store that someone changed in between.
    QByteArray snapshot() const;

    // The export file that stands in for the registry: Organisation/Application.reg
    // (Corvane/TwinGlimpse.reg) under $XDG_CONFIG_HOME (~/.config), looked up
    // at the first OpenKey.
    static QString fileName();
    static QString lockFileName();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Platform
