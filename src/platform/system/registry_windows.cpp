// SPDX-License-Identifier: MIT
// Stand-in until the backend on the Windows registry lands: the keys live in
// this process alone, so the Top 10 starts from its defaults at every start.
#include "platform/system/registry.h"

#include "platform/core/exception.h"
#include "platform/core/version.h"

#include <QCoreApplication>
#include <QMap>
#include <QVariant>

namespace Platform {

namespace {

[[noreturn]] void fail(const char *format, const QString &name)
{
    throw ERegistryException(QCoreApplication::translate("Registry", format).arg(name));
}

// Key paths, lower-cased as Windows compares them, to their values.
QMap<QString, QMap<QString, QVariant>> &keys()
{
    static QMap<QString, QMap<QString, QVariant>> store;
    return store;
}

} // namespace

struct Registry::Private
{
    QString key; // empty: none open
};

Registry::Registry()
    : d(std::make_unique<Private>())
{
}

Registry::~Registry() = default;

bool Registry::OpenKey(const QString &key, bool canCreate)
{
    QString path = key.startsWith(u'\\') || d->key.isEmpty() ? key : d->key + u'\\' + key;
    path = path.toLower();
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    if (!keys().contains(path)) {
        if (!canCreate)
            return false;
        keys()[path];
    }
    d->key = path;
    return true;
}

void Registry::CloseKey()
{
    d->key.clear();
}

int Registry::ReadInteger(const QString &name) const
{
    const auto values = keys().value(d->key);
    if (!values.contains(name))
        fail("Failed to get data for '%1'", name);
    const QVariant value = values.value(name);
    if (value.typeId() != QMetaType::Int)
        fail("Invalid data type for '%1'", name);
    return value.toInt();
}

QString Registry::ReadString(const QString &name) const
{
    const QVariant value = keys().value(d->key).value(name);
    if (value.isValid() && value.typeId() != QMetaType::QString)
        fail("Invalid data type for '%1'", name);
    const QString text = value.toString();
    return text.left(text.indexOf(QChar(0)));
}

void Registry::WriteInteger(const QString &name, int value)
{
    if (d->key.isEmpty())
        fail("Failed to set data for '%1'", name);
    keys()[d->key][name] = value;
}

void Registry::WriteString(const QString &name, const QString &value)
{
    if (d->key.isEmpty())
        fail("Failed to set data for '%1'", name);
    keys()[d->key][name] = value;
}

int Registry::storeError() const
{
    return 0;
}

Registry::Damage Registry::damage() const
{
    return Damage::None;
}

int Registry::readError() const
{
    return 0;
}

QString Registry::setAside(int *error)
{
    *error = 0;
    return QString();
}

QByteArray Registry::snapshot() const
{
    return QByteArray();
}

QString Registry::fileName()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\%1\\%2")
        .arg(QLatin1String(OrganizationName), QLatin1String(ApplicationName));
}

QString Registry::lockFileName()
{
    return fileName();
}

} // namespace Platform
