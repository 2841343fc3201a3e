// SPDX-License-Identifier: MIT
#include "platform/core/exception.h"
#include "platform/system/registry.h"
#include "storetestutil.h"

#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

using Platform::Registry;
using namespace StoreTest;

namespace {

// A store with one value, for the writes that must leave it as it is.
const QByteArray OneValue = Header + KeyLine + "\"1.1\"=dword:00000064\n\n";

} // namespace

// Exercises the file-backed store through its public calls, with each test in a configuration
// folder of its own. The usual path is to plant a file, open the key, write values, close the key
// and compare the file's bytes. Writes are only collected until CloseKey, which takes the lock and
// replaces the file, so errors in storing are expected there and not at the write. Later tests
// disturb that path with a full disk quota, read-only or damaged files, and a lock name that is
// already taken.
class tst_Registry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    void unusableFilesAreTold_data();
    void unusableFilesAreTold();
    void setAsideNeverReplaces();
    void whatLiesAtTheLockNeverBlocks_data();
    void whatLiesAtTheLockNeverBlocks();
    void waitsForALiveLock();

private:
    // Owns the folder with the store and whatever a test puts beside it; resetting it deletes
    // them.
    std::unique_ptr<QTemporaryDir> m_config;
    QString m_file;
};

// Qt Test calls this before each test function and again for each data row, so no row sees the
// files of the one before.
void tst_Registry::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    // Points the configuration folder at the temporary one before a test creates a Registry, so
    // that the user's own store is not touched.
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
        // The leading backslash starts at the root. The next call has none and goes on from the
        // key just opened, so the two together reach the stored key.
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software"), false));
        QVERIFY(registry.OpenKey(QStringLiteral("Corvane\\TWINGLIMPSE"), false));
        QCOMPARE(registry.ReadInteger(QStringLiteral("PUNTEN")), 7);
        registry.WriteInteger(QStringLiteral("punten"), 8);
        registry.WriteString(QStringLiteral("Naam"), QStringLiteral("Zoë"));
        registry.CloseKey();
    }
    // The file keeps its own spelling of the key and of Punten, although other spellings were used
    // to open and write them. The new value Naam takes the spelling given and goes last.
    QCOMPARE(readAll(m_file),
             Header + "[HKEY_CURRENT_USER\\SOFTWARE\\corvane\\TwinGlimpse]\n\"Punten\"=dword:00000008\n\"Naam\"=\"Zoë\"\n\n");
}

void tst_Registry::keysAreCreatedOnlyWhenAllowed()
{
    {
        // The accessor ends with its block, so the check that follows also covers what its
        // destructor might have left behind.
        Registry registry;
        QVERIFY(!registry.OpenKey(TgKey, false));
    }
    QVERIFY(!QFile::exists(m_file));
    {
        // CloseKey is not called here: by the end of the block the new key must be in the file all
        // the same.
        Registry registry;
        QVERIFY(registry.OpenKey(TgKey, true));
    }
    // A key without values is kept.
    QCOMPARE(readAll(m_file), Header + "[HKEY_CURRENT_USER\\Software\\Corvane\\TwinGlimpse]\n\n");
    // The same call that failed at the start now succeeds, since the key exists even without
    // values.
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
}

void tst_Registry::reads_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // the value read, or the error raised

    QTest::newRow("integer") << true << "d" << "-1";
    // A missing number raises an error, whereas missing text, further down, reads as an empty
    // string.
    QTest::newRow("integer missing") << true << "m" << "Failed to get data for 'm'";
    // The stored text is 100, which could be converted, but a value of the wrong type is refused
    // and not converted.
    QTest::newRow("integer from text") << true << "t" << "Invalid data type for 't'";
    QTest::newRow("integer from binary") << true << "b" << "Invalid data type for 'b'";
    QTest::newRow("text") << false << "t" << "100";
    QTest::newRow("text missing") << false << "m" << "";
    QTest::newRow("text from dword") << false << "d" << "Invalid data type for 'd'";
    QTest::newRow("text from binary") << false << "b" << "Invalid data type for 'b'";
    // The stored units are %, A, null, B. Reading stops at the null and leaves the percent sign
    // unexpanded.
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
    // errorOf gives the message of the exception, or a fixed text when none was raised. In the
    // first case result stays empty, so the comparison picks whichever of the two applies.
    const QString error = errorOf<ERegistryException>([&] {
        result = integer ? QString::number(registry.ReadInteger(name)) : registry.ReadString(name);
    });
    QCOMPARE(error == u"<no error>" ? result : error, expected);
}

void tst_Registry::writesNeedAnOpenKey()
{
    Registry registry;
    // Without an open key, writing and reading a number raise errors, while reading text gives an
    // empty string, just as for a missing value.
    QCOMPARE(errorOf<ERegistryException>([&] { registry.WriteInteger(QStringLiteral("1.1"), 1); }), QStringLiteral("Failed to set data for '1.1'"));
    QCOMPARE(errorOf<ERegistryException>([&] { registry.ReadInteger(QStringLiteral("1.1")); }), QStringLiteral("Failed to get data for '1.1'"));
    QCOMPARE(registry.ReadString(QStringLiteral("1.2")), QString());

    // A store that cannot be written opens; the write fails when it is stored.
    writeAll(m_config->filePath(QStringLiteral("Corvane")), "not a folder");
    // A plain file now lies where the store's folder belongs, so the store's path cannot exist.
    // Opening fails unless creation is allowed, and then the key lives in memory only.
    QVERIFY(!registry.OpenKey(TgKey, false));
    QVERIFY(registry.OpenKey(TgKey, true));
    registry.WriteString(QStringLiteral("1.2"), QString());
    // The value written can be read back before it is stored, so this success says nothing about
    // the file.
    QCOMPARE(registry.ReadString(QStringLiteral("1.2")), QString());
    QCOMPARE(errorOf<ERegistryException>([&] { registry.CloseKey(); }), QStringLiteral("Failed to set data for '1.2'"));
    // The system's reason stays available after the exception, whose message names only the value.
    QCOMPARE(registry.storeError(), ENOTDIR);
    QCOMPARE(readAll(m_config->filePath(QStringLiteral("Corvane"))), QByteArray("not a folder"));
}

// The store is written at close, into a new file that replaces the old one
// only when it is complete.
void tst_Registry::failedStoreRaisesAtCloseForTheFirstValue()
{
    writeAll(m_file, OneValue);
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    // These 200 characters alone exceed the limit of 160 bytes set below, so the new file cannot
    // be completed.
    registry.WriteString(QStringLiteral("1.2"), QString(200, u'x'));

    QString error;
    // The exception is caught inside the limited call, so the limit covers only the save and not
    // the checks after it.
    withFileSizeLimit(160, [&] { error = errorOf<ERegistryException>([&] { registry.CloseKey(); }); });

    // The long text in 1.2 is what breaks the limit, but the save fails as a whole and the error
    // names the first value written.
    QCOMPARE(error, QStringLiteral("Failed to set data for '1.1'"));
    QCOMPARE(readAll(m_file), OneValue);
    // Hidden files are listed too, so a half-written new file or a forgotten lock would show up
    // here.
    QCOMPARE(QDir(m_config->filePath(QStringLiteral("Corvane"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("TwinGlimpse.reg")});
}

// Root may write any file: as root the test runs itself again as nobody.
void tst_Registry::readOnlyFileIsNotReplaced()
{
    const bool child = qEnvironmentVariableIsSet("TG_READ_ONLY_FILE_CONFIG");
    // The checks run directly for an ordinary user and for the child started further down. Only
    // root without the variable goes on to prepare the files and start that child.
    if (child || ::getuid() != 0) {
        if (child) {
            // The child's init has made a folder of its own. This switches to the parent's folder,
            // where the read-only file is waiting.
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
        // Replacing a file needs write access to its folder only, and that is granted here. The
        // refusal must therefore come from the file's own permissions.
        QCOMPARE(registry.storeError(), EACCES);
        // Asks the Registry for the path, because in the child m_file still names the folder made
        // by its own init.
        QCOMPARE(readAll(Registry::fileName()), OneValue);
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("Running as root without setpriv");
    writeAll(m_file, OneValue);
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                      | QFile::ExeOther;
    // Both folders are opened to everyone, so that nobody can reach the file and create others
    // beside it. The file's own mode is then the only obstacle.
    QVERIFY(QFile::setPermissions(m_config->path(), everyone));
    QVERIFY(QFile::setPermissions(QFileInfo(m_file).absolutePath(), everyone));
    QVERIFY(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    QByteArray output;
    // The child gives up root's user, group and extra groups before it runs the test. Its output
    // is shown if it ends with anything but 0.
    QVERIFY2(runAgainThrough({QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                              QStringLiteral("--clear-groups")},
                             "TG_READ_ONLY_FILE_CONFIG", m_config->path(), output)
                 == 0,
             output.constData());
    QCOMPARE(readAll(m_file), OneValue);
}

void tst_Registry::unusableFilesAreTold_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<Registry::Damage>("damage");

    QTest::newRow("whole") << OneValue << Registry::Damage::None;
    // An empty file counts as damaged, unlike a missing one, over which a new store may be
    // created.
    QTest::newRow("empty") << QByteArray() << Registry::Damage::Malformed;
    QTest::newRow("header only") << Header << Registry::Damage::Malformed;
    // Four bytes fewer removes both line ends and the digits 64, which leaves dword:000000 at the
    // end of the file.
    QTest::newRow("cut inside the last value") << OneValue.chopped(4) << Registry::Damage::Malformed;
    // Blank lines pad the valid store to exactly one byte above the limit, so its size is the only
    // reason to refuse it.
    QTest::newRow("just over 1 MiB") << OneValue + QByteArray(Registry::MaxFileSize - OneValue.size() + 1, '\n')
                                     << Registry::Damage::TooLarge;
}

void tst_Registry::unusableFilesAreTold()
{
    QFETCH(QByteArray, stored);
    QFETCH(Registry::Damage, damage);
    writeAll(m_file, stored);
    Registry registry;
    QCOMPARE(registry.OpenKey(TgKey, false), damage == Registry::Damage::None);
    QCOMPARE(registry.damage(), damage);
    // Neither opened nor created over.
    QCOMPARE(registry.OpenKey(TgKey, true), damage == Registry::Damage::None);
    registry.CloseKey();
    // The bytes stay the same in each row: damaged files are left alone, and the whole one had no
    // value changed.
    QCOMPARE(readAll(m_file), stored);
}

// Backups are numbered on; the store goes on empty.
void tst_Registry::setAsideNeverReplaces()
{
    // Takes the first backup name, so that the next backup has to move on to -2.
    writeAll(m_file + QStringLiteral(".damaged"), "first");
    writeAll(m_file, "second");
    Registry registry;
    // The failed open comes first because setAside acts on the file that was read and found
    // damaged.
    QVERIFY(!registry.OpenKey(TgKey, false));
    int error = -1;
    QCOMPARE(registry.setAside(&error), m_file + QStringLiteral(".damaged-2"));
    QCOMPARE(readAll(m_file + QStringLiteral(".damaged")), QByteArray("first"));
    QCOMPARE(readAll(m_file + QStringLiteral(".damaged-2")), QByteArray("second"));
    // With the file out of the way the damage is cleared, and the key can be created again.
    QCOMPARE(registry.damage(), Registry::Damage::None);
    QVERIFY(registry.OpenKey(TgKey, true));
    registry.WriteInteger(QStringLiteral("1.1"), 100);
    registry.CloseKey();
    // The new store holds only the value just written, 100 or hex 64, and nothing of the damaged
    // text.
    QCOMPARE(readAll(m_file), OneValue);

    // Only while it is still the file that was read.
    writeAll(m_file, "third");
    Registry later;
    QVERIFY(!later.OpenKey(TgKey, false));
    // The file changes between the failed read and setAside. Moving it now would put away content
    // that was not judged, so the call returns an empty name and ESTALE.
    writeAll(m_file, "fourth");
    QCOMPARE(later.setAside(&error), QString());
    QCOMPARE(error, ESTALE);
    QCOMPARE(readAll(m_file), QByteArray("fourth"));
}

void tst_Registry::whatLiesAtTheLockNeverBlocks_data()
{
    QTest::addColumn<int>("planted"); // a Planted, or -1: an empty lock file of a killed save
    QTest::newRow("empty lock file") << -1;
    QTest::newRow("FIFO") << int(Planted::Fifo);
    QTest::newRow("folder with a file") << int(Planted::FullFolder);
    QTest::newRow("dangling link") << int(Planted::DanglingLink);
    QTest::newRow("link to a folder") << int(Planted::LinkToFolder);
    QTest::newRow("link loop") << int(Planted::LinkLoop);
}

// Whatever a killed save or anyone else left at the lock's name: the save
// neither hangs nor fails, and nothing is written through a link.
void tst_Registry::whatLiesAtTheLockNeverBlocks()
{
    QFETCH(int, planted);
    writeAll(m_file, OneValue);
    const QString lock = Registry::lockFileName();
    // The lock lies beside the store under a fixed name, which is where the objects are planted.
    QCOMPARE(lock, m_file + QStringLiteral(".lock"));
    if (planted < 0)
        writeAll(lock, QByteArray());
    else
        plant(Planted(planted), lock);

    // The time covers the open as well as the save, since either could stall on the planted
    // object.
    QElapsedTimer timer;
    timer.start();
    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    QCOMPARE(errorOf<ERegistryException>([&] { registry.CloseKey(); }), QStringLiteral("<no error>"));
    // Generous for a slow build: a FIFO used to hang the save for good.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(readAll(m_file).contains("\"1.1\"=dword:00000005"));
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to show
    // that the link itself is gone.
    QVERIFY(!QFileInfo(lock).exists() && !QFileInfo(lock).isSymLink());
    // A folder with content is moved aside and not deleted: the file in it must turn up under the
    // .damaged name.
    if (planted == int(Planted::FullFolder))
        QVERIFY(QFile::exists(lock + QStringLiteral(".damaged/kept")));
}

// Another copy whose save takes long holds the lock: this one waits for it
// instead of giving up and losing its rows.
void tst_Registry::waitsForALiveLock()
{
    if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        QSKIP("No flock(1) here");
    writeAll(m_file, OneValue);
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedChannels);
    // flock holds the lock for as long as the shell runs. The store's path arrives as $0, so the
    // shell creates the .held file beside the store and then sleeps for three seconds.
    holder.start(QStringLiteral("flock"), {Registry::lockFileName(), QStringLiteral("sh"), QStringLiteral("-c"),
                                           QStringLiteral("echo > \"$0.held\"; sleep 3"), m_file});
    // The .held file proves that the lock is taken. Without this wait the save could run before
    // the other process has it, and the test would show nothing.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_file + QStringLiteral(".held")), 10000);

    Registry registry;
    QVERIFY(registry.OpenKey(TgKey, false));
    registry.WriteInteger(QStringLiteral("1.1"), 5);
    // The close has to outlast what is left of the three seconds and then succeed.
    QCOMPARE(errorOf<ERegistryException>([&] { registry.CloseKey(); }), QStringLiteral("<no error>"));
    QVERIFY(readAll(m_file).contains("\"1.1\"=dword:00000005"));
    // Lets the holder end by itself, so that it is not still running when its QProcess is
    // destroyed and the folder deleted.
    QVERIFY(holder.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_registry.moc"
