// SPDX-License-Identifier: MIT
#include "registry.h"

#include "exception.h"
#include "regformat.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

namespace Platform {

namespace {

// On Windows the QSettings root is the hive itself; the export file holds
// every root key, so there the root key is the first group.
#ifdef Q_OS_WIN
const QStringList RootGroups;
QString encodeKeyName(const QString &name) { return name; }
QString decodeKeyName(const QString &name) { return name; }
QString encodeValueName(const QString &name) { return name; }
QString decodeValueName(const QString &name) { return name; }
#else
const QStringList RootGroups{QStringLiteral("HKEY_CURRENT_USER")};
QString encodeKeyName(const QString &name) { return RegFormat::encodeSegment(name); }
QString decodeKeyName(const QString &name) { return RegFormat::decodeSegment(name); }
QString encodeValueName(const QString &name) { return RegFormat::encodeValueName(name); }
QString decodeValueName(const QString &name) { return RegFormat::decodeValueName(name); }
#endif

QString joined(const QString &group, const QString &child)
{
    return group.isEmpty() ? child : group + u'/' + child;
}

QStringList children(QSettings &settings, const QString &group, bool groups)
{
    if (!group.isEmpty())
        settings.beginGroup(group);
    QStringList names = groups ? settings.childGroups() : settings.childKeys();
    if (!group.isEmpty())
        settings.endGroup();
    return names;
}

[[noreturn]] void fail(const char *format, const QString &name)
{
    throw ERegistryException(QString::fromLatin1(format).arg(name));
}

} // namespace

Registry::Registry() = default;

Registry::~Registry() = default;

bool Registry::OpenKey(const QString &key, bool canCreate)
{
    if (!m_settings) {
#ifdef Q_OS_WIN
        m_settings = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
        m_settings = std::make_unique<QSettings>(fileName(), RegFormat::settingsFormat());
#endif
    }
    // A store that could not be read is neither opened nor added to.
    if (m_settings->status() != QSettings::NoError)
        return false;

    const bool absolute = key.startsWith(u'\\') || !m_keyOpen;
    QStringList path = absolute ? RootGroups : QStringList();
    path += key.split(u'\\', Qt::SkipEmptyParts);

    // Registry names ignore letter case: follow the stored spelling.
    QString group = absolute ? QString() : m_group;
    bool exists = true;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QString &name = path[i];
        QString found;
        if (exists) {
            for (const QString &child : children(*m_settings, group, true)) {
                if (RegFormat::sameName(decodeKeyName(child), name)) {
                    found = child;
                    break;
                }
            }
        }
        if (found.isNull()) {
            exists = false;
            found = encodeKeyName(name);
        }
        group = joined(group, found);
    }
    if (!exists && !canCreate)
        return false;
    // The registry is opened for full access, which a store that cannot be
    // written does not give.
    if (!m_settings->isWritable())
        return false;
#ifndef Q_OS_WIN
    // Keeps a new key even while it holds no values.
    if (!exists)
        m_settings->setValue(joined(group, RegFormat::keyMarker()), QString());
#endif
    m_group = group;
    m_keyOpen = true;
    return true;
}

void Registry::CloseKey()
{
    if (!m_settings)
        return;
    m_settings->sync();
    const bool failed = m_written && m_settings->status() != QSettings::NoError;
    const QString firstWritten = m_firstWritten;
    m_settings.reset();
    m_group.clear();
    m_keyOpen = false;
    m_written = false;
    m_firstWritten.clear();
    if (failed)
        fail("Failed to set data for '%1'", firstWritten);
}

QString Registry::findValue(const QString &name) const
{
    if (!m_keyOpen)
        return QString();
    for (const QString &child : children(*m_settings, m_group, false)) {
#ifndef Q_OS_WIN
        if (child == RegFormat::keyMarker())
            continue;
#endif
        if (RegFormat::sameName(decodeValueName(child), name))
            return joined(m_group, child);
    }
    return QString();
}

int Registry::ReadInteger(const QString &name) const
{
    const QString key = findValue(name);
    if (key.isNull())
        fail("Failed to get data for '%1'", name);
    const QVariant data = m_settings->value(key);
    if (data.typeId() != QMetaType::Int)
        fail("Invalid data type for '%1'", name);
    return data.toInt();
}

QString Registry::ReadString(const QString &name) const
{
    const QString key = findValue(name);
    if (key.isNull())
        return QString();
    const QVariant data = m_settings->value(key);
    if (data.typeId() == QMetaType::QString)
        return data.toString();
#ifndef Q_OS_WIN
    // An expandable text is read as it is stored, up to its terminating null.
    if (data.metaType() == QMetaType::fromType<RegFormat::Binary>()) {
        const auto binary = data.value<RegFormat::Binary>();
        if (binary.type == RegFormat::RegExpandSz || binary.type == RegFormat::RegSz) {
            QString text;
            for (qsizetype i = 0; i + 1 < binary.bytes.size(); i += 2) {
                const auto c = char16_t(uchar(binary.bytes[i]) | uchar(binary.bytes[i + 1]) << 8);
                if (c == 0)
                    break;
                text.append(QChar(c));
            }
            return text;
        }
    }
#endif
    fail("Invalid data type for '%1'", name);
}

void Registry::WriteInteger(const QString &name, int value)
{
    write(name, value);
}

void Registry::WriteString(const QString &name, const QString &value)
{
    write(name, value);
}

void Registry::write(const QString &name, const QVariant &value)
{
    if (!m_keyOpen)
        fail("Failed to set data for '%1'", name);
    QString key = findValue(name);
    if (key.isNull())
        key = joined(m_group, encodeValueName(name));
    m_settings->setValue(key, value);
    if (!m_written) {
        m_written = true;
        m_firstWritten = name;
    }
}

QString Registry::fileName()
{
#ifdef Q_OS_WIN
    return QString();
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Corvane/TwinGlimpse.reg");
#endif
}

} // namespace Platform
