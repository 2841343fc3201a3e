// SPDX-License-Identifier: MIT
#include "platform/system/singleinstance.h"
#include "storetestutil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// Waits are upper bounds for things that normally take milliseconds.
static constexpr int WaitMs = 10000;

// Runs primaries and later starts against each other, partly as objects in this thread and partly
// as probe processes that print their role. init() points the runtime and config folders at fresh
// temporary ones, which both kinds see through the environment. A test normally makes one primary,
// lets a later start fail to become primary, and then counts activationRequested once the event
// loop has run.
class tst_SingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void instanceKey_data();
    void instanceKey();
    void lockLiesNextToTheStore();
    void socketIsTheUsersOnly_data();
    void socketIsTheUsersOnly();

    void secondStartActivatesTheFirst();
    void laterStartWaitsForAPrimaryThatListensLate();
    void oneInstanceWhateverTheRuntimeFolder();
    void otherPathRunsOnItsOwn();
    void ignoresForeignRequests_data();
    void ignoresForeignRequests();

    void leftoversOfAKilledInstanceDoNotBlock_data();
    void leftoversOfAKilledInstanceDoNotBlock();
    void whatLiesAtItsNamesNeverBlocks_data();
    void whatLiesAtItsNamesNeverBlocks();
    void unwritableConfigFolderStillGivesOneInstance();
    void unusableRuntimeFolderStillAnswers();
    void simultaneousStartsGiveOnePrimary();

private:
    // Asks the primary for an activation the way a later start does.
    static bool requestActivation(const QString &path);
    // With onGo the probe gets "--on-go": it prints "ready" and holds back until it reads a line.
    static std::unique_ptr<QProcess> startProbe(const QString &path, bool onGo = false);
    static QByteArray readLine(QProcess &process);
    // Where a primary writes the path of its socket.
    static QString socketNote(const SingleInstance &instance);

    // Made once for all tests, unlike the two folders below, which init() replaces before each
    // test and each data row.
    QTemporaryDir m_files;
    std::unique_ptr<QTemporaryDir> m_runtimeDir;
    std::unique_ptr<QTemporaryDir> m_configDir;
    QString m_exe;
};

// The program files are empty, since no test runs them; they serve as paths. The link and the copy
// exist on disk so that a link can be told from a second file.
void tst_SingleInstance::initTestCase()
{
    QVERIFY(m_files.isValid());
    QFile exe(m_files.filePath(QStringLiteral("TwinGlimpse")));
    QVERIFY(exe.open(QIODevice::WriteOnly));
    exe.close();
    QVERIFY(QFile::link(exe.fileName(), m_files.filePath(QStringLiteral("link"))));
    QVERIFY(QFile::copy(exe.fileName(), m_files.filePath(QStringLiteral("copy"))));
}

void tst_SingleInstance::init()
{
    // Fresh folders for every test: no lock or socket carries over.
    m_runtimeDir = std::make_unique<QTemporaryDir>();
    m_configDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtimeDir->isValid());
    QVERIFY(m_configDir->isValid());
    // Has to happen before a test starts a probe, which inherits the environment of that moment.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeDir->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configDir->path()));
    m_exe = m_files.filePath(QStringLiteral("TwinGlimpse"));
}

void tst_SingleInstance::instanceKey_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");

    const QString exe = m_files.filePath(QStringLiteral("TwinGlimpse"));
    QTest::newRow("same path") << exe << exe << true;
    // These paths need not exist: the key has to ignore letter case for them as well.
    QTest::newRow("letter case") << QStringLiteral("/opt/Games/TwinGlimpse")
                                 << QStringLiteral("/OPT/games/twinglimpse") << true;
    QTest::newRow("dot segments") << QStringLiteral("/opt/games/../games/./TwinGlimpse")
                                  << QStringLiteral("/opt/games/TwinGlimpse") << true;
    // A link counts as the file it points to, while the copy in the next row is a program of its
    // own although its content is the same.
    QTest::newRow("link to the file") << m_files.filePath(QStringLiteral("link")) << exe << true;
    QTest::newRow("copy elsewhere") << m_files.filePath(QStringLiteral("copy")) << exe << false;
    QTest::newRow("other folder") << QStringLiteral("/opt/games/TwinGlimpse")
                                  << QStringLiteral("/opt/other/TwinGlimpse") << false;
}

void tst_SingleInstance::instanceKey()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);

    QCOMPARE(SingleInstance::instanceKey(first) == SingleInstance::instanceKey(second), same);
}

void tst_SingleInstance::lockLiesNextToTheStore()
{
    // The folder need not exist yet; the test expects the lock directly inside it.
    const QDir store(m_configDir->filePath(QStringLiteral("Corvane")));
    {
        SingleInstance instance(m_exe);
        QCOMPARE(QFileInfo(instance.lockFilePath()).absolutePath(), store.path());
        QVERIFY(instance.tryBecomePrimary());
        // They tell where the user's instance listens: the user's only.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                        | QFile::WriteOther | QFile::ExeOther;
        // The lock and the note with the socket's path are both there by now, because
        // tryBecomePrimary() listens at once by default. A missing file would report no
        // permissions and pass this check unnoticed.
        for (const QString &path : {instance.lockFilePath(), socketNote(instance)})
            QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());
    }
    // An instance that ended leaves nothing beside the Top 10 file.
    QCOMPARE(store.entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_SingleInstance::socketIsTheUsersOnly_data()
{
    QTest::addColumn<QString>("runtimeDir"); // below the test's runtime folder; null: unset

    // An empty string is not a null one: filePath("") gives the runtime folder itself, while the
    // null string of the next row leads to the variable being unset.
    QTest::newRow("runtime folder") << QString("");
    QTest::newRow("no runtime folder") << QString();
    // Too long for a socket path (about 100 bytes).
    QTest::newRow("long runtime folder") << QString(110, u'r');
}

// Also: a later start still reaches the primary, wherever it listens.
void tst_SingleInstance::socketIsTheUsersOnly()
{
    QFETCH(QString, runtimeDir);
    if (runtimeDir.isNull()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        const QString path = m_runtimeDir->filePath(runtimeDir);
        QVERIFY(QDir().mkpath(path));
        // mkpath() follows the umask, which may let others in; a runtime folder is expected to be
        // the user's alone.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }

    SingleInstance primary(m_exe);
    QSignalSpy activations(&primary, &SingleInstance::activationRequested);
    QVERIFY(primary.tryBecomePrimary());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(primary.socketPath()).permissions() & others, QFile::Permissions());
    // The folder around the socket matters too, above all when the primary had to choose another
    // place than the runtime folder.
    QCOMPARE(QFileInfo(QFileInfo(primary.socketPath()).absolutePath()).permissions() & others, QFile::Permissions());
    QVERIFY(requestActivation(m_exe));
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

void tst_SingleInstance::secondStartActivatesTheFirst()
{
    SingleInstance first(m_exe);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryBecomePrimary());

    // The same program reached by a differently written path.
    SingleInstance second(m_exe.toUpper());
    // The later start has handed over its request by the time it returns false. The signal comes
    // when this thread's event loop runs, in the wait below.
    QVERIFY(!second.tryBecomePrimary());
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

// The game listens only once its window is on the screen.
void tst_SingleInstance::laterStartWaitsForAPrimaryThatListensLate()
{
    SingleInstance primary(m_exe);
    QSignalSpy activations(&primary, &SingleInstance::activationRequested);
    // Takes the lock without opening a socket. Until listen() is called there is neither a socket
    // path nor a note, so a later start has nothing to connect to.
    QVERIFY(primary.tryBecomePrimary(SingleInstance::Listening::Later));
    QVERIFY(primary.socketPath().isEmpty());
    QVERIFY(!QFile::exists(socketNote(primary)));

    // It has to be another process: a later start in this thread would block inside
    // tryBecomePrimary(), and listen() below would never be reached.
    const auto later = startProbe(m_exe);
    // Gives the probe time to meet the lock while nobody listens. If it starts more slowly, it
    // finds the socket at once and the test passes all the same.
    QTest::qWait(200);
    primary.listen();
    QCOMPARE(readLine(*later), QByteArray("secondary"));
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

// Started once from a desktop session and once from a shell without one.
void tst_SingleInstance::oneInstanceWhateverTheRuntimeFolder()
{
    SingleInstance first(m_exe);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryBecomePrimary());

    // The socket of the first instance stays in the folder the variable named before. The lock
    // depends on the config folder, which is unchanged, so both starts still meet at the same one.
    qunsetenv("XDG_RUNTIME_DIR");
    SingleInstance second(m_exe);
    QVERIFY(!second.tryBecomePrimary());
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

void tst_SingleInstance::otherPathRunsOnItsOwn()
{
    SingleInstance first(m_exe);
    SingleInstance copy(m_files.filePath(QStringLiteral("copy")));
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryBecomePrimary());
    // Both are primary at once because their keys differ. The request below goes out under the
    // first path and has to reach that instance.
    QVERIFY(copy.tryBecomePrimary());
    QVERIFY(requestActivation(m_exe));
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

void tst_SingleInstance::ignoresForeignRequests_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("senderCloses");

    // The rows are variations of the real message, so a primary that compares just the beginning,
    // or ignores letter case, fails here.
    const QByteArray message = SingleInstance::ActivationMessage;
    QTest::newRow("garbage") << QByteArray("hello\n") << false;
    QTest::newRow("wrong letter case") << message.toLower() << false;
    // Starts like the real message, without its last byte, and goes on for 64 KiB.
    QTest::newRow("oversized") << message.chopped(1) + QByteArray(64 * 1024, 'x') << false;
    QTest::newRow("trailing bytes") << message + QByteArray("more\n") << false;
    // The length is given because the data begins with a NUL, where a plain C string would end.
    QTest::newRow("binary") << QByteArray("\0\xff\n", 3) << false;
    // The first eight bytes, then nothing more while the connection stays open: the primary's
    // timeout has to end it, as it does for the silent sender.
    QTest::newRow("slow sender") << message.left(8) << false;
    QTest::newRow("silent sender") << QByteArray() << false;
    QTest::newRow("cut short") << message.chopped(1) << true;
}

void tst_SingleInstance::ignoresForeignRequests()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, senderCloses);

    SingleInstance primary(m_exe);
    QSignalSpy activations(&primary, &SingleInstance::activationRequested);
    QVERIFY(primary.tryBecomePrimary());

    // Driven through the event loop: the primary shares this thread.
    QLocalSocket client;
    client.connectToServer(primary.socketPath());
    // Connecting and waiting for the state through the event loop lets the primary accept the
    // client; a blocking wait would keep it from running.
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::ConnectedState, WaitMs);
    if (!payload.isEmpty())
        client.write(payload);
    if (senderCloses)
        client.disconnectFromServer();
    // The primary judges a request before it drops the connection, at once
    // or after its timeout.
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, WaitMs);
    // Checked once the connection has gone, since a count of zero before that would prove nothing.
    QCOMPARE(activations.count(), 0);

    // Still listening.
    QVERIFY(requestActivation(m_exe));
    // Exactly one: the good request got through, and the foreign one was not counted belatedly.
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

void tst_SingleInstance::leftoversOfAKilledInstanceDoNotBlock_data()
{
    // The flags say what is left of the killed instance. Each row starts from a full set of lock
    // and socket, and the test removes or empties what the row does not keep.
    QTest::addColumn<bool>("keepLock");
    QTest::addColumn<bool>("keepSocket");
    QTest::addColumn<bool>("emptyLock"); // killed before it wrote its lock

    QTest::newRow("lock and socket") << true << true << false;
    QTest::newRow("lock only") << true << false << false;
    QTest::newRow("socket only") << false << true << false;
    QTest::newRow("empty lock") << true << true << true;
}

void tst_SingleInstance::leftoversOfAKilledInstanceDoNotBlock()
{
    QFETCH(bool, keepLock);
    QFETCH(bool, keepSocket);
    QFETCH(bool, emptyLock);

    // Built first because it knows the lock's path; it takes nothing until tryBecomePrimary()
    // further down.
    SingleInstance next(m_exe);
    {
        const auto crashed = startProbe(m_exe);
        // The word "primary" has to be read before the kill, or the probe might die before it has
        // left anything behind.
        QCOMPARE(readLine(*crashed), QByteArray("primary"));
        // SIGKILL cannot be caught, so the probe has no chance to tidy up.
        crashed->kill();
        QVERIFY(crashed->waitForFinished(WaitMs));
    }
    // The note tells where the dead instance listened. The socket path of the new instance is of
    // no use here, as it does not listen yet.
    QFile note(socketNote(next));
    QVERIFY(note.open(QIODevice::ReadOnly));
    const QString socket = QString::fromUtf8(note.readAll()).trimmed();
    // Makes sure that there are leftovers at all; otherwise the rows would test a plain first
    // start.
    QVERIFY(QFile::exists(next.lockFilePath()));
    QVERIFY(QFile::exists(socket));
    if (!keepLock)
        QVERIFY(QFile::remove(next.lockFilePath()));
    if (emptyLock)
        QVERIFY(QFile(next.lockFilePath()).resize(0));
    if (!keepSocket)
        QVERIFY(QFile::remove(socket));

    QSignalSpy activations(&next, &SingleInstance::activationRequested);
    QVERIFY(next.tryBecomePrimary());
    // Becoming primary is not enough: a stale socket or note must not keep later starts from
    // reaching the new instance.
    QVERIFY(requestActivation(m_exe));
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

void tst_SingleInstance::whatLiesAtItsNamesNeverBlocks_data()
{
    using StoreTest::Planted;
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<Planted>("planted");
    // Five kinds of obstacle at each of two names make ten rows.
    for (const char *suffix : {".lock", ".socket"}) {
        QTest::addRow("FIFO at %s", suffix) << suffix << Planted::Fifo;
        QTest::addRow("folder with a file at %s", suffix) << suffix << Planted::FullFolder;
        QTest::addRow("dangling link at %s", suffix) << suffix << Planted::DanglingLink;
        QTest::addRow("link to a folder at %s", suffix) << suffix << Planted::LinkToFolder;
        QTest::addRow("link loop at %s", suffix) << suffix << Planted::LinkLoop;
    }
}

// A FIFO used to hang the start for good, a folder to end every start
// without a window.
void tst_SingleInstance::whatLiesAtItsNamesNeverBlocks()
{
    QFETCH(QString, suffix);
    QFETCH(StoreTest::Planted, planted);
    SingleInstance first(m_exe);
    // A copy, since replace() changes the string in place. For the suffix ".lock" it stays the
    // lock's own path; for ".socket" it becomes that of the note.
    QString path = first.lockFilePath();
    StoreTest::plant(planted, path.replace(QLatin1String(".lock"), suffix));

    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryBecomePrimary());
    QVERIFY(requestActivation(m_exe));
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

// A config folder that cannot be written: the lock goes elsewhere, the same
// for every start, instead of letting two instances run.
void tst_SingleInstance::unwritableConfigFolderStillGivesOneInstance()
{
    // A plain file where the folder should be stops the creation of the lock even for root, whom
    // permission bits would not hold back.
    StoreTest::writeAll(m_configDir->filePath(QStringLiteral("Corvane")), "not a folder");
    SingleInstance first(m_exe);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryBecomePrimary());
    // Asked after tryBecomePrimary(), when the fallback place has been chosen.
    QVERIFY(!first.lockFilePath().startsWith(m_configDir->path()));
    QVERIFY(requestActivation(m_exe));
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

// The socket cannot be made in the runtime folder: the primary listens
// elsewhere, and a later start still finds it at once.
void tst_SingleInstance::unusableRuntimeFolderStillAnswers()
{
    StoreTest::plant(StoreTest::Planted::FullFolder,
                     m_runtimeDir->filePath(QStringLiteral("twinglimpse-%1.sock").arg(SingleInstance::instanceKey(m_exe))));
    SingleInstance first(m_exe);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryBecomePrimary());
    // Also guards the setup: if the planted name no longer matched the socket's name, the primary
    // would listen in the runtime folder and this would fail.
    QVERIFY(!first.socketPath().startsWith(m_runtimeDir->path()));
    QVERIFY(requestActivation(m_exe));
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

void tst_SingleInstance::simultaneousStartsGiveOnePrimary()
{
    // One primary and three later starts, which all have to report to it.
    constexpr int Starts = 4;
    std::vector<std::unique_ptr<QProcess>> probes;
    for (int i = 0; i < Starts; ++i)
        probes.push_back(startProbe(m_exe, true));
    // Works as a barrier: once every probe is up and waiting, the "go" lines release them close
    // together, so slow process starts do not spread the race out.
    for (const auto &probe : probes)
        QCOMPARE(readLine(*probe), QByteArray("ready"));
    for (const auto &probe : probes)
        probe->write("go\n");

    QProcess *primary = nullptr;
    for (const auto &probe : probes) {
        // Takes one line from each probe. "activated" lines that the primary has already printed
        // stay in its buffer for the count below.
        const QByteArray role = readLine(*probe);
        if (role == "primary") {
            QVERIFY2(!primary, "two primaries");
            primary = probe.get();
        } else {
            QCOMPARE(role, QByteArray("secondary"));
            // A later start ends by itself once it has handed over its request, whereas the
            // primary runs until its input is closed.
            QVERIFY(probe->waitForFinished(WaitMs));
            QCOMPARE(probe->exitStatus(), QProcess::NormalExit);
            QCOMPARE(probe->exitCode(), 0);
        }
    }
    QVERIFY(primary);

    QByteArray heard;
    // The macro evaluates the expression again and again, so the output is gathered in heard:
    // lines that arrive in separate reads add up until there are 4 - 1 = 3.
    QTRY_VERIFY_WITH_TIMEOUT((heard += primary->readAllStandardOutput()).count("activated\n") == Starts - 1,
                             WaitMs);
    // End of input tells the probe to finish normally, so that its exit code can be checked.
    primary->closeWriteChannel();
    QVERIFY(primary->waitForFinished(WaitMs));
    QCOMPARE(primary->exitCode(), 0);
}

// Returns true if another instance took the request. With no primary around, the temporary object
// becomes primary itself, the result is false, and its lock goes with it on return.
bool tst_SingleInstance::requestActivation(const QString &path)
{
    // The secondary's wait works because the kernel queues the connection and
    // the bytes until the primary, in this thread, gets round to them.
    SingleInstance later(path);
    return !later.tryBecomePrimary();
}

// Does not wait for the process; a probe that fails to start shows up as an empty line in
// readLine(). Destroying the QProcess kills a probe that still runs, so a test that fails early
// leaves none behind.
std::unique_ptr<QProcess> tst_SingleInstance::startProbe(const QString &path, bool onGo)
{
    auto process = std::make_unique<QProcess>();
    // Error output goes to the test's own, which keeps the probe's standard output to the words
    // the tests compare.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{path};
    if (onGo)
        arguments << QStringLiteral("--on-go");
    process->start(QStringLiteral(SINGLEINSTANCE_PROBE), arguments);
    return process;
}

// The note shares the lock's folder and base name: "x.lock" gives "x.socket".
QString tst_SingleInstance::socketNote(const SingleInstance &instance)
{
    QString path = instance.lockFilePath();
    return path.replace(QLatin1String(".lock"), QLatin1String(".socket"));
}

// Waits without running this thread's event loop, so a primary living here handles no requests
// meanwhile. After the time limit, or when the process has ended, it returns what is there,
// possibly nothing, and the caller's comparison fails.
QByteArray tst_SingleInstance::readLine(QProcess &process)
{
    QDeadlineTimer deadline(WaitMs);
    while (!process.canReadLine() && !deadline.hasExpired()) {
        // The wait also returns false after a quiet 100 ms, so that alone must not end the loop;
        // the process has to be gone as well.
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
    }
    return process.readLine().trimmed();
}

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
