// SPDX-License-Identifier: MIT
#include "platform/system/registry.h"

#include "platform/core/exception.h"
#include "platform/system/registry_p.h"

#include <QCoreApplication>

namespace Platform {

namespace {

[[noreturn]] void fail(const char *format, const QString &name)
{
    throw ERegistryException(QCoreApplication::translate("Registry", format).arg(name));
}

const char *const FailedToGet = QT_TRANSLATE_NOOP("Registry", "Failed to get data for '%1'");
const char *const InvalidType = QT_TRANSLATE_NOOP("Registry", "Invalid data type for '%1'");
const char *const FailedToSet = QT_TRANSLATE_NOOP("Registry", "Failed to set data for '%1'");

QStringList components(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

} // namespace

struct Registry::Private
{
    // Where the saves' lock stands; it is taken once per accessor, at the
    // first write or create, and goes at CloseKey(), which starts afresh.
    enum class State {
        Reading, // not tried: reads only (on Windows each under the lock)
        Writing, // held, the store made whole and read again under it
        Refused, // could not be had (lockError): a save fails at CloseKey()
    };

    explicit Private(WriteHook hook)
        : beforeWrite(std::move(hook))
        , backend(createRegistryBackend(&beforeWrite, &status))
    {
    }

    bool lockForWriting();
    void write(const QString &name, const RegistryValue &value);
    std::optional<RegistryValue> value(const QString &name) const
    {
        return key ? backend->value(name) : std::nullopt;
    }

    WriteHook beforeWrite;
    RegistryStatus status;
    State state = State::Reading;
    int lockError = 0;
    std::optional<QStringList> key; // the open key below the root, if any
    QStringList target;             // the key last asked for
    bool pending = false;           // changes to store at CloseKey()
    QString firstWritten;
    int storeError = 0;
    std::unique_ptr<RegistryBackend> backend;
};

bool Registry::Private::lockForWriting()
{
    if (state != State::Reading)
        return state == State::Writing;
    // Two copies of the game may end at the same moment: each reads the
    // store, adds its rows and writes it under this lock, so that neither
    // loses the other's (see the merge in the high-score store).
    lockError = backend->lock();
    if (lockError) {
        state = State::Refused;
        return false;
    }
    state = State::Writing;
    // Someone may have written the store since it was read; nothing has been
    // changed here yet, as changes take the lock first.
    if (!backend->reread(key.has_value()))
        key.reset();
    return true;
}

void Registry::Private::write(const QString &name, const RegistryValue &value)
{
    if (!key)
        fail(FailedToSet, name);
    lockForWriting();
    if (status.damage != Damage::None || !key)
        fail(FailedToSet, name);
    if (firstWritten.isNull())
        firstWritten = name;
    pending = true;
    backend->write(name, value);
}

Registry::Registry()
    : d(std::make_unique<Private>(WriteHook()))
{
}

Registry::Registry(WriteHook beforeWrite)
    : d(std::make_unique<Private>(std::move(beforeWrite)))
{
}

Registry::~Registry()
{
    try {
        CloseKey();
    } catch (const ERegistryException &) {
        // Documented: callers that must know close the key themselves.
    }
}

bool Registry::OpenKey(const QString &key, bool canCreate)
{
    const bool absolute = key.startsWith(u'\\') || !d->key;
    QStringList path = absolute ? QStringList() : *d->key;
    path += components(key);
    d->target = path;
    if (canCreate)
        d->lockForWriting();
    d->backend->readStore();
    // A store that could not be read is neither opened nor added to.
    if (d->status.damage != Damage::None)
        return false;
    const auto opened = d->backend->open(path, canCreate);
    if (!opened)
        return false;
    d->key = opened->key;
    if (opened->created)
        d->pending = true;
    return true;
}

void Registry::CloseKey()
{
    int error = 0;
    if (d->pending)
        error = d->lockForWriting() ? d->backend->store() : d->lockError;
    const QString firstWritten = d->firstWritten;
    // Afresh, the lock let go; only the hook and what was last seen stay.
    auto fresh = std::make_unique<Private>(std::move(d->beforeWrite));
    fresh->status.snapshot = d->status.snapshot;
    fresh->storeError = error;
    d = std::move(fresh);
    if (error && !firstWritten.isNull())
        fail(FailedToSet, firstWritten);
}

int Registry::ReadInteger(const QString &name) const
{
    const auto value = d->value(name);
    if (!value || value->kind == RegistryValue::Kind::TooLarge)
        fail(FailedToGet, name);
    if (value->kind != RegistryValue::Kind::Dword)
        fail(InvalidType, name);
    return value->dword;
}

QString Registry::ReadString(const QString &name) const
{
    const auto value = d->value(name);
    if (!value)
        return QString();
    if (value->kind == RegistryValue::Kind::TooLarge)
        fail(FailedToGet, name);
    if (value->kind != RegistryValue::Kind::Text)
        fail(InvalidType, name);
    const qsizetype end = value->text.indexOf(QChar(u'\0'));
    return end < 0 ? value->text : value->text.left(end);
}

void Registry::WriteInteger(const QString &name, int value)
{
    d->write(name, RegistryValue{RegistryValue::Kind::Dword, value, QString()});
}

void Registry::WriteString(const QString &name, const QString &value)
{
    d->write(name, RegistryValue{RegistryValue::Kind::Text, 0, value});
}

int Registry::storeError() const
{
    return d->storeError;
}

QByteArray Registry::snapshot() const
{
    return d->status.snapshot;
}

Registry::Damage Registry::damage() const
{
    return d->status.damage;
}

int Registry::readError() const
{
    return d->status.readError;
}

QString Registry::setAside(int *error)
{
    d->backend->readStore();
    const QByteArray seen = d->status.snapshot;
    d->key.reset();
    if (!d->lockForWriting()) {
        *error = d->lockError;
        return QString();
    }
    return d->backend->setAside(d->target, seen, error);
}

} // namespace Platform
