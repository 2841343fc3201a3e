// SPDX-License-Identifier: MIT
#include "storebackend.h"

#include "platform/system/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>


using namespace Platform;

namespace StoreTest {

namespace {

// The one key these helpers deal with: writeKey prints a document holding it alone, and readKey
// picks it out of the parsed keys. plant and stored work on the store's own file, plantBackup and
// backup on a sibling whose name ends in .damaged.
const QString KeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse");

void writeKey(const QString &path, const Values &values)
{
    const auto bytes = RegFormat::print({RegFormat::Key{KeyPath, values}});
    // A failed check here returns from this helper only; the calling test function runs on.
    QVERIFY(bytes);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(*bytes), bytes->size());
}

std::optional<Values> readKey(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened, does not parse or lacks the key gives the same empty result.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto document = RegFormat::parse(file.readAll());
    if (!document)
        return std::nullopt;
    for (const RegFormat::Key &key : *document) {
        if (RegFormat::sameName(key.path, KeyPath))
            return sorted(key.values);
    }
    return std::nullopt;
}

} // namespace

struct StoreBackend::Private
{
    QTemporaryDir config;
};

StoreBackend::StoreBackend()
    : d(std::make_unique<Private>())
{
    // d is built before this body runs, so the temporary folder already has its path.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(d->config.path()));
}

StoreBackend::~StoreBackend() = default;

void StoreBackend::plant(const Values &values)
{
    writeKey(Registry::fileName(), values);
}

std::optional<Values> StoreBackend::stored() const
{
    return readKey(Registry::fileName());
}

QString StoreBackend::backupName(int n) const
{
    return Registry::fileName() + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
}

void StoreBackend::plantBackup(int n, const Values &values)
{
    writeKey(backupName(n), values);
}

std::optional<Values> StoreBackend::backup(int n) const
{
    return readKey(backupName(n));
}

int StoreBackend::nativeError(int error)
{
    // errno values already are the system's own errors here.
    return error;
}

} // namespace StoreTest
