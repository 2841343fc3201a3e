// SPDX-License-Identifier: MIT
#include "platform/system/registryjournal_windows.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace Platform {

using namespace RegistryKeys;

namespace {

// The journal lies beside the store's key, not in it: the key holds the
// values a player or regedit sees and nothing else of ours.
const QString JournalKey = StoreKey + QStringLiteral(".journal");
const wchar_t *const CountName = L"count";

using Record = RegistryJournal::Record;

QByteArray encode(const Record &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << record.key << record.value.name << quint32(record.value.type) << record.value.data;
    return bytes;
}

bool decode(const QByteArray &bytes, Record *record)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 type = 0;
    in >> record->key >> record->value.name >> type >> record->value.data;
    record->value.type = type;
    record->value.size = record->value.data.size();
    return in.status() == QDataStream::Ok && in.atEnd();
}

// The journal as stored: whether its key is there, and its changes when it
// is complete (its count written, each record whole); seen gets its bytes,
// to tell whether it changed between two reads.
LONG readJournal(bool *present, bool *complete, QList<Record> *records, QByteArray *seen)
{
    *present = false;
    *complete = false;
    records->clear();
    seen->clear();
    KeyHandle journal;
    const LONG result = openKey(JournalKey, KEY_READ, &journal);
    if (result == ERROR_FILE_NOT_FOUND)
        return ERROR_SUCCESS;
    if (result != ERROR_SUCCESS)
        return result;
    *present = true;
    DWORD count = 0;
    DWORD type = 0;
    DWORD size = sizeof count;
    bool whole = RegQueryValueExW(journal.get(), CountName, nullptr, &type, reinterpret_cast<BYTE *>(&count), &size)
            == ERROR_SUCCESS
        && type == REG_DWORD && size == sizeof count;
    for (DWORD i = 1; whole && i <= count; ++i) {
        QByteArray bytes;
        Record record;
        whole = queryValue(journal.get(), QString::number(i), &type, &bytes) == ERROR_SUCCESS && type == REG_BINARY
            && decode(bytes, &record);
        records->append(record);
        *seen += bytes;
    }
    if (!whole) {
        records->clear();
        seen->clear();
    }
    *complete = whole;
    return ERROR_SUCCESS;
}

} // namespace

void RegistryJournal::overlay(const QList<Record> &changes, const QString &name, Values *values, bool *found)
{
    for (const Record &change : changes) {
        if (!sameName(change.key, name))
            continue;
        *found = true;
        if (change.value.type == KeyOnly)
            continue;
        const auto old = std::find_if(values->begin(), values->end(),
                                      [&](const Stored &value) { return sameName(value.name, change.value.name); });
        if (old != values->end())
            *old = change.value;
        else
            values->append(change.value);
    }
}

// A complete journal is a commit that a killed copy did not finish, or one
// that the registry refused to apply: it is applied again (its writes come
// out the same however far it had got), and what is refused still stays
// in it. An incomplete one is a commit that never was, and goes.
LONG RegistryJournal::settle()
{
    m_pending.clear();
    bool present = false;
    bool complete = false;
    QList<Record> records;
    QByteArray seen;
    if (const LONG result = readJournal(&present, &complete, &records, &seen))
        return result;
    if (!present)
        return ERROR_SUCCESS;
    if (complete && apply(records)) {
        m_pending = records;
        return ERROR_SUCCESS;
    }
    LONG result = m_gate->next();
    if (!result)
        result = deleteKey(JournalKey);
    // An applied journal left behind says what the key holds already.
    if (result && result != ERROR_FILE_NOT_FOUND && complete)
        m_pending = records;
    return ERROR_SUCCESS;
}

LONG RegistryJournal::apply(const QList<Record> &records)
{
    for (const Record &record : records) {
        KeyHandle target;
        LONG result = m_gate->next();
        if (!result)
            result = createKey(record.key, &target);
        if (!result && record.value.type != KeyOnly) {
            result = m_gate->next();
            if (!result)
                result = setValue(target.get(), record.value);
        }
        if (result)
            return result;
    }
    return ERROR_SUCCESS;
}

// A journal that was refused before is added to: its count covers the new
// changes only once they are all in.
LONG RegistryJournal::commit(const QList<Record> &changes)
{
    const qsizetype base = m_pending.size();
    LONG result = ERROR_SUCCESS;
    {
        KeyHandle handle;
        result = m_gate->next();
        if (!result)
            result = createKey(JournalKey, &handle);
        for (qsizetype i = 0; !result && i < changes.size(); ++i) {
            result = m_gate->next();
            if (!result)
                result = setValue(handle.get(), Stored{QString::number(base + i + 1), REG_BINARY, encode(changes[i]), 0});
        }
        const DWORD count = DWORD(base + changes.size());
        if (!result)
            result = m_gate->next();
        if (!result)
            result = RegSetValueExW(handle.get(), CountName, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&count), sizeof count);
    }
    if (result) {
        // Neither applied nor journalled; a journal that was there stands.
        if (!base)
            deleteKey(JournalKey);
        return result;
    }
    // Stored from here on: what the registry refuses now is applied at the
    // next open that it allows, and read from the journal until then.
    m_pending += changes;
    if (!apply(m_pending) && !m_gate->next() && deleteKey(JournalKey) == ERROR_SUCCESS)
        m_pending.clear();
    return ERROR_SUCCESS;
}

// Another copy holds the mutex for longer than this one waits: it is
// saving, or it hangs. Its commit is whole in its journal before it changes
// the key, so the key and the journal, read twice the same, are a table that
// it stored or is storing.
LONG RegistryJournal::readUnlocked(const QString &name, Values *stored, bool *found)
{
    constexpr int Rounds = 5;
    for (int round = 0; round < Rounds; ++round) {
        bool present = false;
        bool complete = false;
        bool completeAfter = false;
        QList<Record> records;
        QList<Record> recordsAfter;
        QByteArray before;
        QByteArray after;
        Values first;
        Values second;
        bool foundFirst = false;
        bool foundSecond = false;
        LONG result = readJournal(&present, &complete, &records, &before);
        if (!result)
            result = readKey(name, &first, &foundFirst);
        if (!result)
            result = readJournal(&present, &completeAfter, &recordsAfter, &after);
        if (!result)
            result = readKey(name, &second, &foundSecond);
        if (result)
            return result;
        if (complete == completeAfter && before == after && foundFirst == foundSecond && digest(first) == digest(second)) {
            m_pending = complete ? records : QList<Record>();
            *stored = first;
            *found = foundFirst;
            return ERROR_SUCCESS;
        }
    }
    return WAIT_TIMEOUT;
}

} // namespace Platform
