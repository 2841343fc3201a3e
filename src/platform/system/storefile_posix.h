// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The file operations of the program's own small files (the Top 10 store, its
// lock, the single-instance lock and note), made safe against whatever a home
// can hold at their names: FIFOs, devices, folders, links to elsewhere,
// dangling links and loops. None of them blocks, none follows a link out of
// the file's folder for writing, and each says why it failed by an errno
// value.
namespace Platform::StoreFile {

enum class Read {
    Done,       // bytes holds the whole file
    Missing,    // nothing there (not even a folder), or a link to nothing
    NotAFile,   // a folder, FIFO, device or socket
    TooLarge,   // more than the limit
    Failed,     // could not be read: error says why
};

// Reads path, following links, when it is a regular file of at most maxBytes.
Read readSmall(const QString &path, qint64 maxBytes, QByteArray *bytes, int *error);

// Replaces path by a file holding bytes, all or nothing (QSaveFile: a fresh
// unnamed temporary, the old file's permissions, renamed over it once
// written and synced). A link at path is written through only when it leads
// to a file in the same folder; otherwise ELOOP. A private file is made
// readable by its user only (0600). 0 or an errno value.
enum class Access { Kept, Private };
int write(const QString &path, const QByteArray &bytes, Access access = Access::Kept);

// Renames what is at path (file, folder, link, FIFO) to the first free name
// of path + ".damaged", ".damaged-2", ..., never replacing anything there.
// Returns the new path, or an empty one with *error set.
QString setAside(const QString &path, int *error);

// An exclusive lock held by an open file (flock): the kernel drops it when
// its owner ends, however it ends, so a killed owner never holds up the next
// one. The file is removed when the lock is let go. Whatever other than a
// regular file lies at the lock's name is set aside first. The file is
// private to the user (0600).
class Lock
{
public:
    explicit Lock(const QString &path);
    ~Lock();
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    // Takes the lock, waiting up to waitMs while another process holds it.
    // 0, EWOULDBLOCK when it is still held, or why the lock file could not
    // be had (EROFS, EACCES, ENOSPC, ...).
    int lock(int waitMs);
    bool isLocked() const { return m_fd >= 0; }
    void unlock();
    QString fileName() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

// mkdir -p that says why it failed (ENOTDIR for a file where a folder
// belongs). 0 when the folder exists.
int makeFolder(const QString &folder);

} // namespace Platform::StoreFile
