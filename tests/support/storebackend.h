// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/regformat.h"

#include <QList>
#include <QString>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

// The Top 10's store as the tests of both backends see it: planted and read
// back by the means of the system, not through the accessor under test (a
// file on POSIX, registry values on Windows).
namespace StoreTest {

using Platform::RegFormat::Value;
using Values = QList<Value>;

// Sorted by name, the registry's order being its own.
inline Values sorted(Values values)
{
    std::stable_sort(values.begin(), values.end(),
                     [](const Value &a, const Value &b) { return a.name.toCaseFolded() < b.name.toCaseFolded(); });
    return values;
}

// What stored() and backup() give for a key with these values.
inline std::optional<Values> keyWith(const Values &values)
{
    return sorted(values);
}
// ... and for a missing key.
inline const std::optional<Values> NoKey;

// A dword, a text, or any other data of a registry type.
inline Value dword(const QString &name, qint32 data) { return Value{name, data}; }
inline Value text(const QString &name, const QString &data) { return Value{name, data}; }
inline Value typed(const QString &name, std::uint32_t type, const QByteArray &bytes)
{
    return Value{name, Platform::RegFormat::Binary{type, bytes}};
}

// A fresh empty store for its lifetime.
class StoreBackend
{
public:
    StoreBackend();
    ~StoreBackend();
    StoreBackend(const StoreBackend &) = delete;
    StoreBackend &operator=(const StoreBackend &) = delete;

    // The Top 10's key holding these values and nothing else.
    void plant(const Values &values);
    // Its values, sorted; nothing when the key is missing.
    std::optional<Values> stored() const;
    // The n-th place a damaged store is kept in (1: .damaged, then
    // .damaged-2, ...), as the player is told it, and the Top 10's values
    // there.
    QString backupName(int n) const;
    void plantBackup(int n, const Values &values);
    std::optional<Values> backup(int n) const;
    // The system's error for an errno value, as the write seam gives it.
    static int nativeError(int error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace StoreTest

namespace Platform::RegFormat {

// Values as failed comparisons print them: "name=data".
inline char *toString(const Value &value)
{
    QString data;
    if (const auto *dword = std::get_if<std::int32_t>(&value.data))
        data = QStringLiteral("dword:%1").arg(*dword);
    else if (const auto *text = std::get_if<QString>(&value.data))
        data = u'"' + (text->size() > 60 ? text->left(60) + QStringLiteral("...") : *text) + u'"';
    else if (const auto *binary = std::get_if<Binary>(&value.data))
        data = QStringLiteral("hex(%1):%2").arg(binary->type).arg(QString::fromLatin1(binary->bytes.left(30).toHex(',')));
    return QTest::toString(value.name + u'=' + data);
}

} // namespace Platform::RegFormat

namespace QTest {

// A store's values as failed comparisons print them.
template<>
inline char *toString(const std::optional<StoreTest::Values> &values)
{
    if (!values)
        return qstrdup("<no key>");
    QByteArray text = "{";
    for (const StoreTest::Value &value : *values) {
        char *one = Platform::RegFormat::toString(value);
        text += (text.size() > 1 ? ", " : "") + QByteArray(one);
        delete[] one;
    }
    return qstrdup(text + '}');
}

} // namespace QTest
