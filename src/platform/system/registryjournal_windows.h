// SPDX-License-Identifier: MIT
#pragma once

#include "platform/system/registrykey_windows.h"

#include <QList>
#include <QString>

namespace Platform {

// The registry store's commit: every change goes first into a journal key
// beside the store's, then its count, which makes it complete; then the
// changes themselves, then the journal goes. Killed before the count, the
// journal is dropped at the next open and the old values stand; killed after
// it, the journal is applied again. A journal the registry refuses to apply
// (a key whose writes are denied) stays, is read on top of the key, and the
// next commit adds to it.
class RegistryJournal
{
public:
    // A change: its key below the root, and the value to set.
    struct Record
    {
        QString key;
        RegistryKeys::Stored value;
    };
    // A record that only creates its key.
    static constexpr DWORD KeyOnly = 0xffffffff;
    static Record keyOnly(const QString &key) { return Record{key, RegistryKeys::Stored{QString(), KeyOnly, QByteArray(), 0}}; }

    // Every write asks gate first.
    explicit RegistryJournal(RegistryKeys::WriteGate *gate)
        : m_gate(gate)
    {
    }

    // Under the lock: applies a complete journal again and drops an
    // incomplete one; what the registry refuses stays in it, pending().
    LONG settle();
    // Under the lock: the changes journalled on top of pending() and then
    // applied; an error when they could not be journalled (then nothing is
    // stored). What the registry refuses to apply stays pending().
    LONG commit(const QList<Record> &changes);
    // Without the lock, which another copy holds longer than this one waits:
    // the key at name and the journal, read twice the same; pending() is then
    // that journal. WAIT_TIMEOUT when they kept changing.
    LONG readUnlocked(const QString &name, RegistryKeys::Values *stored, bool *found);
    // The complete journal that is not applied yet.
    const QList<Record> &pending() const { return m_pending; }

    // The changes to the key at name, in their order, on top of its values.
    static void overlay(const QList<Record> &changes, const QString &name, RegistryKeys::Values *values, bool *found);

private:
    LONG apply(const QList<Record> &records);

    RegistryKeys::WriteGate *m_gate;
    QList<Record> m_pending;
};

} // namespace Platform
