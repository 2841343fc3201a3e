// SPDX-License-Identifier: MIT
#include "platform/system/singleinstance_windows.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

#include <windows.h>

// Waits are upper bounds for things that normally take milliseconds.
static constexpr int WaitMs = 10000;

// Plays the primary in this thread, mostly, and starts later instances as probe processes. A
// primary answers through this thread's messages, so whether a helper handles them while it waits
// decides if the primary seems alive or hung. The helpers expectSecondary() and expectOwnGame()
// cover the two outcomes of a later start: it hands over and exits, or it becomes a primary
// itself.
class tst_SingleInstanceWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void instanceKey_data();
    void instanceKey();

    void secondStartActivatesTheFirst();
    void secondStartRestoresTheMinimisedWindow();
    void otherPathRunsOnItsOwn();
    void crashedPrimaryNeverBlocks_data();
    void crashedPrimaryNeverBlocks();
    void laterStartPlaysWhenThePrimaryDoesNotAnswer_data();
    void laterStartPlaysWhenThePrimaryDoesNotAnswer();
    void nameHeldByWhatThisUserMayNotOpen();

private:
    static std::unique_ptr<QProcess> startProbe(const QString &path);
    static QByteArray readLine(QProcess &process);
    // Runs a later start and waits for its end, handling this thread's
    // messages meanwhile: the primary under test answers from here.
    static void expectSecondary(const QString &path);
    // Runs a later start that must run a game of its own; with answering,
    // this thread's messages are handled meanwhile, else it is a primary
    // that has stopped answering.
    static void expectOwnGame(const QString &path, bool answering);

    QTemporaryDir m_files;
    QString m_exe;
};

void tst_SingleInstanceWindows::initTestCase()
{
    QVERIFY(m_files.isValid());
    // The folder name has a letter beyond ASCII, so every test that uses m_exe also carries such a
    // path through the probe's command line.
    QVERIFY(QDir(m_files.path()).mkpath(QStringLiteral("Spiele/Ärger")));
    QVERIFY(QDir(m_files.path()).mkpath(QStringLiteral("other")));
    m_exe = m_files.filePath(QStringLiteral("Spiele/Ärger/TwinGlimpse.exe"));
    for (const QString &path : {m_exe, m_files.filePath(QStringLiteral("other/TwinGlimpse.exe"))}) {
        QFile exe(path);
        // Opening for writing creates the empty file; the destructor closes it.
        QVERIFY(exe.open(QIODevice::WriteOnly));
    }
}

void tst_SingleInstanceWindows::instanceKey_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");

    const QString exe = m_exe;
    const QString native = QDir::toNativeSeparators(exe);
    QTest::newRow("same path") << exe << exe << true;
    QTest::newRow("backslashes") << exe << native << true;
    QTest::newRow("upper case") << exe << native.toUpper() << true;
    // The folder "x" does not exist: "./x/.." has to cancel out in the text of the path.
    QTest::newRow("dot segments") << exe << m_files.filePath(QStringLiteral("Spiele/./x/../Ärger/TwinGlimpse.exe"))
                                  << true;
    QTest::newRow("copy elsewhere") << exe << m_files.filePath(QStringLiteral("other/TwinGlimpse.exe")) << false;
    // Files that need not exist: the key comes from the path alone.
    QTest::newRow("drive letter case") << QStringLiteral("c:\\Games\\TwinGlimpse.exe")
                                       << QStringLiteral("C:\\GAMES\\twinglimpse.EXE") << true;
    // Folding the case of ASCII letters alone would give two keys here, for ē and Ē as well as for
    // the Greek letters.
    QTest::newRow("letters beyond ASCII") << QStringLiteral("C:\\Spēles\\ΣΩ\\TwinGlimpse.exe")
                                          << QStringLiteral("C:\\SPĒLES\\σω\\TWINGLIMPSE.EXE") << true;
    QTest::newRow("UNC path") << QStringLiteral("\\\\server\\Share\\TwinGlimpse.exe")
                              << QStringLiteral("\\\\SERVER\\share\\twinglimpse.exe") << true;
    QTest::newRow("other drive") << QStringLiteral("C:\\Games\\TwinGlimpse.exe")
                                 << QStringLiteral("D:\\Games\\TwinGlimpse.exe") << false;
    QTest::newRow("other folder") << QStringLiteral("C:\\Games\\TwinGlimpse.exe")
                                  << QStringLiteral("C:\\Other\\TwinGlimpse.exe") << false;
}

void tst_SingleInstanceWindows::instanceKey()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);

    QCOMPARE(SingleInstance::instanceKey(first) == SingleInstance::instanceKey(second), same);
}

void tst_SingleInstanceWindows::secondStartActivatesTheFirst()
{
    SingleInstance first(m_exe);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryBecomePrimary());

    // The path differs in separators and letter case, yet has to lead to the same instance.
    expectSecondary(QDir::toNativeSeparators(m_exe).toUpper());
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

void tst_SingleInstanceWindows::secondStartRestoresTheMinimisedWindow()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("primary"));
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    // Minimising takes effect with a delay. Without this wait the checks at the end could see a
    // window that had not been minimised yet.
    QTRY_VERIFY_WITH_TIMEOUT(::IsIconic(hwnd), WaitMs);

    SingleInstance first(m_exe);
    // The lock is taken first and the window handed over with listen(), which is what lets a
    // request restore it.
    QVERIFY(first.tryBecomePrimary(SingleInstance::Listening::Later));
    first.listen(window.windowHandle());
    expectSecondary(m_exe);
    QTRY_VERIFY_WITH_TIMEOUT(!::IsIconic(hwnd), WaitMs);
    // Windows and Qt each keep a state of the window; both have to agree that it is no longer
    // minimised.
    QTRY_VERIFY_WITH_TIMEOUT(!(window.windowState() & Qt::WindowMinimized), WaitMs);
}

void tst_SingleInstanceWindows::otherPathRunsOnItsOwn()
{
    SingleInstance first(m_exe);
    QVERIFY(first.tryBecomePrimary());
    const auto copy = startProbe(m_files.filePath(QStringLiteral("other/TwinGlimpse.exe")));
    // The other path gives its own primary even while this one runs. It stays until its input is
    // closed.
    QCOMPARE(readLine(*copy), QByteArray("primary"));
    copy->closeWriteChannel();
    QVERIFY(copy->waitForFinished(WaitMs));
}

void tst_SingleInstanceWindows::crashedPrimaryNeverBlocks_data()
{
    QTest::addColumn<bool>("abandoned"); // someone else held the mutex open meanwhile
    QTest::newRow("mutex gone with its owner") << false;
    QTest::newRow("mutex abandoned") << true;
}

void tst_SingleInstanceWindows::crashedPrimaryNeverBlocks()
{
    QFETCH(bool, abandoned);

    // Exists before the crash to supply the mutex name; it does not try to become primary until
    // the probe is dead.
    SingleInstance next(m_exe);
    HANDLE held = nullptr;
    {
        const auto crashed = startProbe(m_exe);
        QCOMPARE(readLine(*crashed), QByteArray("primary"));
        if (abandoned) {
            // An open handle keeps the mutex alive after its owner dies, and Windows then marks it
            // as abandoned. Without the handle the object disappears with the process, which is
            // the other row.
            held = ::OpenMutexW(SYNCHRONIZE, FALSE, reinterpret_cast<const wchar_t *>(next.backend().mutexName.utf16()));
            QVERIFY(held);
        }
        crashed->kill();
        QVERIFY(crashed->waitForFinished(WaitMs));
    }
    QVERIFY(next.tryBecomePrimary());
    // Closed after the takeover, so that the new primary really met the old mutex.
    if (held)
        ::CloseHandle(held);
    QSignalSpy activations(&next, &SingleInstance::activationRequested);
    expectSecondary(m_exe);
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

void tst_SingleInstanceWindows::laterStartPlaysWhenThePrimaryDoesNotAnswer_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("answering"); // this thread handles its messages
    QTest::addColumn<bool>("closing");   // its main window already hidden

    // Messages are handled here, but listen() is never called, so the later start finds a primary
    // it cannot reach.
    QTest::newRow("hung before it listens") << false << true << false;
    // The reverse: it listens, but this thread handles no messages while the later start waits.
    QTest::newRow("hung while it listens") << true << false << false;
    QTest::newRow("closing") << true << true << true;
}

// Hung, stopped or ending: the later start is the player's game, never an
// exit that shows nothing.
void tst_SingleInstanceWindows::laterStartPlaysWhenThePrimaryDoesNotAnswer()
{
    QFETCH(bool, listening);
    QFETCH(bool, answering);
    QFETCH(bool, closing);

    QWidget window;
    window.setWindowTitle(QStringLiteral("primary"));
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SingleInstance first(m_exe);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryBecomePrimary(SingleInstance::Listening::Later));
    if (listening)
        first.listen(window.windowHandle());
    if (closing)
        window.hide();

    expectOwnGame(m_exe, answering);
    // A hung primary gets the requests once it wakes; a closing one ignores them.
    if (answering) {
        // Handles whatever is still queued before the count, so that a late request would show.
        // The row with the hung primary is left out, as its requests may rightly arrive now.
        QCoreApplication::processEvents();
        QCOMPARE(activations.count(), 0);
    }
}

// Anyone may make an object of the instance's name first, of another kind
// (Wine does not check a mutex's access list on an open by name, which
// takes the same way): the game starts all the same.
void tst_SingleInstanceWindows::nameHeldByWhatThisUserMayNotOpen()
{
    SingleInstance victim(m_exe);
    // Named events and mutexes share one namespace, so opening this name as a mutex fails because
    // the object is of the wrong type.
    const HANDLE squatter =
        ::CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<const wchar_t *>(victim.backend().mutexName.utf16()));
    QVERIFY(squatter);
    QVERIFY(victim.tryBecomePrimary());
    // With the name taken by something else the instances cannot find each other, so a second
    // start also runs a game instead of exiting.
    expectOwnGame(m_exe, true);
    ::CloseHandle(squatter);
}

std::unique_ptr<QProcess> tst_SingleInstanceWindows::startProbe(const QString &path)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(SINGLEINSTANCE_PROBE), {path});
    return process;
}

// A failed check returns from this helper and not from the test that called it; the test is still
// reported as failed, but its remaining lines run.
void tst_SingleInstanceWindows::expectSecondary(const QString &path)
{
    const auto later = startProbe(path);
    // Polls the state through the event loop. waitForFinished() would block this thread, and the
    // primary could not answer the later start.
    QTRY_VERIFY_WITH_TIMEOUT(later->state() == QProcess::NotRunning, WaitMs);
    QCOMPARE(later->readAllStandardOutput().trimmed(), QByteArray("secondary"));
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
}

// The word "primary" from the probe stands for a game of its own. If answering is false, the first
// wait is skipped and readLine() blocks this thread, which is how the primary comes to look hung.
void tst_SingleInstanceWindows::expectOwnGame(const QString &path, bool answering)
{
    const auto later = startProbe(path);
    if (answering)
        QTRY_VERIFY_WITH_TIMEOUT(later->canReadLine() || later->state() == QProcess::NotRunning, WaitMs);
    QCOMPARE(readLine(*later), QByteArray("primary"));
    later->closeWriteChannel();
    QVERIFY(later->waitForFinished(WaitMs));
    QCOMPARE(later->exitCode(), 0);
}

// Blocks in steps of 100 ms without handling window messages. It gives up when the process has
// ended or the time is over, and an empty result then fails the caller's comparison.
QByteArray tst_SingleInstanceWindows::readLine(QProcess &process)
{
    QDeadlineTimer deadline(WaitMs);
    while (!process.canReadLine() && !deadline.hasExpired()) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
    }
    return process.readLine().trimmed();
}

// The tests with a QWidget need the full application object this macro creates.
QTEST_MAIN(tst_SingleInstanceWindows)
#include "tst_singleinstance_windows.moc"
