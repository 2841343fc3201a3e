// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace Platform {

// The typed registry accessor: keys under HKEY_CURRENT_USER, dword and text
// values, the registry's error texts. Its rules are registry.cpp's, over two
// backends (registry_p.h): on Windows the real registry
// (registry_windows.cpp), elsewhere the export file fileName() (see
// regformat.h) standing in for the hive (registry_posix.cpp).
//
// What is read is read at OpenKey(); changes are written when the key is
// closed, all at once, under the lock lockName(), so that a save killed at any
// moment leaves the old or the new values, never a mix (the file: a renamed
// complete file; the registry: a complete journal in a sibling key, replayed
// at the next OpenKey). A write that cannot be stored raises at CloseKey() for
// the first value written, and the store keeps its previous contents. A store
// that can be read but not written still opens and reads. A registry key
// that refuses writes for good (an ACL, a policy) has the saves journalled
// beside it, each on top of the last: it reads as the key with the journal
// until an OpenKey may write it; only a save that cannot even be journalled
// fails.
class Registry
{
public:
    // What OpenKey() found at the store's place when it could not use it. The
    // registry is never Malformed, TooLarge or NotAFile: it has no file.
    enum class Damage {
        None,
        Malformed,  // not a whole export file: cut short, empty, no key
        TooLarge,   // over MaxFileSize: no Top 10 is that large
        NotAFile,   // a folder, FIFO, device, socket or looping link
        Unreadable, // readError() says why
    };
    // The most a file store, or one registry value, may hold: no Top 10 is
    // that large. A larger registry value cannot be got.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // A seam for tests: called before each write the store makes to the
    // system (1, 2, ...; the file: its replacement; the registry: each change
    // of the commit); a nonzero error of the system (errno, or a Win32 error)
    // fails that write as if the system had refused it.
    using WriteHook = std::function<int(int write)>;

    // Root key HKEY_CURRENT_USER, no key open.
    Registry();
    explicit Registry(WriteHook beforeWrite);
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
    // EWOULDBLOCK when another process held the lock for LockWaitMs; Win32
    // errors mapped to these, one without an errno as its negative). 0 when
    // it stored them or had none.
    int storeError() const;
    // How long an accessor waits for the lock in all: on Windows, where reads
    // take it too, about a second, so that neither a start nor a save nor
    // the session's end hangs on a copy that holds it.
    static const int LockWaitMs;

    Damage damage() const;
    int readError() const;
    // Keeps what the store holds under another name, under the lock and only
    // while it is still what this accessor read; no key is open afterwards.
    // The file is renamed aside (see StoreFile::setAside) and the store goes
    // on empty; the registry's key last asked for has its values copied into
    // a new sibling key (<key>.damaged, .damaged-2, ..., never an existing
    // one) and keeps them until they are written over. Returns the new name
    // as the player is told it, or an empty one with *error set (Stale when
    // it changed meanwhile, ENOENT when there was nothing to keep).
    QString setAside(int *error);
    // setAside()'s error for a store changed meanwhile: ESTALE where the C
    // library has it.
    static const int Stale;
    // A digest of the store (the file; the registry: the key last opened) as
    // this accessor last read or wrote it; empty when there was none. Two
    // accessors that see different digests saw a store that someone changed
    // in between.
    QByteArray snapshot() const;

    // The store's place as the player is told it: the export file
    // Organisation/Application.reg (Corvane/TwinGlimpse.reg) under
    // $XDG_CONFIG_HOME (~/.config), looked up at the first OpenKey; on Windows
    // the key HKEY_CURRENT_USER\Software\Corvane\TwinGlimpse.
    static QString fileName();
    // Whether fileName() is a file (the messages name it so) or a key.
    static bool storeIsFile();
    // The lock of the saves: a file beside the store, or a named mutex.
    static QString lockName();
    // The system's own text for an error that has no reason of the game's.
    static QString errorText(int error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Platform
