// SPDX-License-Identifier: MIT
#include "platform/exception.h"
#include "platform/registry.h"
#include "storetestutil.h"

#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using Platform::Registry;
using namespace StoreTest;

namespace {

const QString TgKey = QStringLiteral("\\Software\\Corvane\\TwinGlimpse");
const QByteArray Header = "Windows Registry Editor Version 5.00\n\n";
// A store with one value, for the writes that must leave it as it is.
const QByteArray OneValue = Header + "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\n\"1.1\"=dword:00000064\n\n";

} // namespace

class tst_Registry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void followsTheConfigFolder();
    void namesIgnoreLetterCase();
    void keysAreCreatedOnlyWhenAllowed();
    void reads_data();
    void reads();
    void writesNeedAnOpenKey();
    void failedStoreRaisesAtCloseForTheFirstValue();
    void readOnlyFileIsNotReplaced();
    void leftLocksDoNotHoldUpTheStore_data();
    void leftLocksDoNotHoldUpTheStore();

private:
    std::unique_ptr<QTemporaryDir> m_config;
    QString m_file;
};

void tst_Registry::initTestCase()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows the accessor is the registry itself, not the export file tested here");
#endif
}

void tst_Registry::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    m_file = useConfigFolder(*m_config);
}

void tst_Registry::cleanup()
{
    m_config.reset();
}

void tst_Registry::followsTheConfigFolder()
{
    QCOMPARE(Registry::fileName(), m_file);
}

void tst_Registry::namesIgnoreLetterCase()
{
    writeAll(m_file, Header + "[HKEY_CURRENT_USER\\SOFTWARE\\corvane\\TwinGlimpse]\n\"Punten\"=dword:00000007\n\n");
    {
        Registry registry;
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software"), false));
        QVERIFY(registry.OpenKey(QStringLiteral("Corvane\\TWINGLIMPSE"), false));
        QCOMPARE(registry.ReadInteger(QStringLiteral("PUNTEN")), 7);
        registry.WriteInteger(QStringLiteral("punten"), 8);
        registry.WriteString(QStringLiteral("Naam"), QStringLiteral("Zoë"));
        registry.CloseKey();
    }
    QCOMPARE(readAll(m_file),
             Header + "[HKEY_CURRENT_USER\\SOFTWARE\\corvane\\TwinGlimpse]\n\"Naam\"=\"Zoë\"\n\"Punten\"=dword:00000008\n\n");
}

void tst_Registry::keysAreCreatedOnlyWhenAllowed()
{
    {
        Registry registry;
        QVERIFY(!registry.OpenKey(TgKey, false));
    }
    QVERIFY(!QFile::exists(m_file));
    {
        Registry registry;
        QVERIFY(registry.OpenKey(TgKey, true));
    }
    // A key without values is kept.
    QCOMPARE(readAll(m_file), Header + "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\n\n");
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
}

void tst_Registry::reads_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // the value read, or the error raised

    QTest::newRow("integer") << true << "d" << "-1";
    QTest::newRow("integer missing") << true << "m" << "Failed to get data for 'm'";
    QTest::newRow("integer from text") << true << "t" << "Invalid data type for 't'";
    QTest::newRow("integer from binary") << true << "b" << "Invalid data type for 'b'";
    QTest::newRow("text") << false << "t" << "100";
    QTest::newRow("text missing") << false << "m" << "";
    QTest::newRow("text from dword") << false << "d" << "Invalid data type for 'd'";
    QTest::newRow("text from binary") << false << "b" << "Invalid data type for 'b'";
    QTest::newRow("expandable text") << false << "e" << "%A";
    QTest::newRow("text up to its null") << false << "n" << "a";
}

void tst_Registry::reads()
{
    QFETCH(bool, integer);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    writeAll(m_file, Header + "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\n"
                              "\"d\"=dword:ffffffff\n\"t\"=\"100\"\n\"b\"=hex:01,02,03,04\n"
                              "\"e\"=hex(2):25,00,41,00,00,00,42,00\n"
                              "\"n\"=hex(1):61,00,00,00,62,00,00,00\n");
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    QString result;
    const QString error = errorOf<ERegistryException>([&] {
        result = integer ? QString::number(registry.ReadInteger(name)) : registry.ReadString(name);
    });
    QCOMPARE(error == u"<no error>" ? result : error, expected);
}

void tst_Registry::writesNeedAnOpenKey()
{
    Registry registry;
    QCOMPARE(errorOf<ERegistryException>([&] { registry.WriteInteger(QStringLiteral("1.1"), 1); }), QStringLiteral("Failed to set data for '1.1'"));
    QCOMPARE(errorOf<ERegistryException>([&] { registry.ReadInteger(QStringLiteral("1.1")); }), QStringLiteral("Failed to get data for '1.1'"));
    QCOMPARE(registry.ReadString(QStringLiteral("1.2")), QString());

    // A store that cannot be written opens; the write fails when it is stored.
    writeAll(m_config->filePath(QStringLiteral("Corvane")), "not a folder");
    QVERIFY(!registry.OpenKey(TgKey, false));
    QVERIFY(registry.OpenKey(TgKey, true));
    registry.WriteString(QStringLiteral("1.2"), QString());
    QCOMPARE(registry.ReadString(QStringLiteral("1.2")), QString());
    QCOMPARE(errorOf<ERegistryException>([&] { registry.CloseKey(); }), QStringLiteral("Failed to set data for '1.2'"));
    QCOMPARE(registry.storeError(), ENOTDIR);
    QCOMPARE(readAll(m_config->filePath(QStringLiteral("Corvane"))), QByteArray("not a folder"));
}

// The store is written at close, into a new file that replaces the old one
// only when it is complete.
void tst_Registry::failedStoreRaisesAtCloseForTheFirstValue()
{
#ifndef Q_OS_UNIX
    QSKIP("Needs a file size limit");
#else
    writeAll(m_file, OneValue);
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    registry.WriteString(QStringLiteral("1.2"), QString(200, u'x'));

    QString error;
    withFileSizeLimit(160, [&] { error = errorOf<ERegistryException>([&] { registry.CloseKey(); }); });

    QCOMPARE(error, QStringLiteral("Failed to set data for '1.1'"));
    QCOMPARE(readAll(m_file), OneValue);
    QCOMPARE(QDir(m_config->filePath(QStringLiteral("Corvane"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("TwinGlimpse.reg")});
#endif
}

// Root may write any file: as root the test runs itself again as nobody.
void tst_Registry::readOnlyFileIsNotReplaced()
{
#ifndef Q_OS_UNIX
    QSKIP("Needs file modes");
#else
    const bool child = qEnvironmentVariableIsSet("TG_READ_ONLY_FILE_CONFIG");
    if (child || ::getuid() != 0) {
        if (child) {
            qputenv("XDG_CONFIG_HOME", qgetenv("TG_READ_ONLY_FILE_CONFIG"));
        } else {
            writeAll(m_file, OneValue);
            QVERIFY(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        Registry registry;
        QVERIFY(registry.OpenKey(TgKey, false));
        QCOMPARE(registry.ReadInteger(QStringLiteral("1.1")), 100);
        registry.WriteInteger(QStringLiteral("1.1"), 5);
        QCOMPARE(errorOf<ERegistryException>([&] { registry.CloseKey(); }), QStringLiteral("Failed to set data for '1.1'"));
        QCOMPARE(registry.storeError(), EACCES);
        QCOMPARE(readAll(Registry::fileName()), OneValue);
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("Running as root without setpriv");
    writeAll(m_file, OneValue);
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                      | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(m_config->path(), everyone));
    QVERIFY(QFile::setPermissions(QFileInfo(m_file).absolutePath(), everyone));
    QVERIFY(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    QByteArray output;
    QVERIFY2(runAgainThrough({QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                              QStringLiteral("--clear-groups")},
                             "TG_READ_ONLY_FILE_CONFIG", m_config->path(), output)
                 == 0,
             output.constData());
    QCOMPARE(readAll(m_file), OneValue);
#endif
}

void tst_Registry::leftLocksDoNotHoldUpTheStore_data()
{
    QTest::addColumn<QString>("left"); // what lies at the lock's place
    QTest::addColumn<bool>("stores");

    QTest::newRow("empty lock file") << "empty" << true;
    QTest::newRow("empty lock and helper lock") << "empty+rmlock" << true;
    QTest::newRow("empty folder") << "folder" << true;
    QTest::newRow("folder with a file") << "full folder" << false;
    QTest::newRow("lock of a live owner") << "live" << false;
}

// A save killed while it held the lock leaves it behind, sometimes empty.
void tst_Registry::leftLocksDoNotHoldUpTheStore()
{
    QFETCH(QString, left);
    QFETCH(bool, stores);
    writeAll(m_file, OneValue);
    const QString lock = Registry::lockFileName();
    QCOMPARE(lock, m_file + QStringLiteral(".lock"));
    QLockFile owner(lock);
    // Old enough to be stale, too young for QLockFile's own 30 s.
    const QDateTime lately = QDateTime::currentDateTime().addSecs(-5);
    if (left.startsWith(u"empty")) {
        writeAll(lock, QByteArray());
        if (left.endsWith(u"rmlock")) {
            writeAll(lock + QStringLiteral(".rmlock"), QByteArray());
            for (const QString &path : {lock, lock + QStringLiteral(".rmlock")}) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(lately, QFileDevice::FileModificationTime));
            }
        }
    } else if (left.endsWith(u"folder")) {
        QVERIFY(QDir().mkpath(lock));
        if (left.startsWith(u"full"))
            writeAll(lock + QStringLiteral("/x"), "x");
    } else {
        QVERIFY(owner.tryLock(0));
    }

    QElapsedTimer timer;
    timer.start();
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    const QString error = errorOf<ERegistryException>([&] { registry.CloseKey(); });
    // Generous for a slow build: a stale lock used to hold a save up for 30 s
    // and a folder for ever.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    if (stores) {
        QCOMPARE(error, QStringLiteral("<no error>"));
        QVERIFY(readAll(m_file).contains("\"1.1\"=dword:00000005"));
        QVERIFY(!QFileInfo::exists(lock));
    } else {
        QCOMPARE(error, QStringLiteral("Failed to set data for '1.1'"));
        QCOMPARE(registry.storeError(), EBUSY);
        QCOMPARE(readAll(m_file), OneValue);
    }
}

QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_registry.moc"
