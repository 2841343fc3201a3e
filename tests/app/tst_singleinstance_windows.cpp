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

class tst_SingleInstanceWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void instanceKey_data();
    void instanceKey();
    void oneInstanceForTheWholeMachine();

    void secondStartActivatesTheFirst();
    void secondStartRestoresTheMinimisedWindow();
    void otherPathRunsOnItsOwn();
    void crashedPrimaryNeverBlocks_data();
    void crashedPrimaryNeverBlocks();
    void laterStartEndsWhenThePrimaryNeverAnswers();

private:
    static std::unique_ptr<QProcess> startProbe(const QString &path);
    static QByteArray readLine(QProcess &process);
    // Runs a later start and waits for its end, handling this thread's
    // messages meanwhile: the primary under test answers from here.
    static void expectSecondary(const QString &path);

    QTemporaryDir m_files;
    QString m_exe;
};

void tst_SingleInstanceWindows::initTestCase()
{
    QVERIFY(m_files.isValid());
    QVERIFY(QDir(m_files.path()).mkpath(QStringLiteral("Spiele/Ärger")));
    QVERIFY(QDir(m_files.path()).mkpath(QStringLiteral("other")));
    m_exe = m_files.filePath(QStringLiteral("Spiele/Ärger/TwinGlimpse.exe"));
    for (const QString &path : {m_exe, m_files.filePath(QStringLiteral("other/TwinGlimpse.exe"))}) {
        QFile exe(path);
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
    QTest::newRow("dot segments") << exe << m_files.filePath(QStringLiteral("Spiele/./x/../Ärger/TwinGlimpse.exe"))
                                  << true;
    QTest::newRow("copy elsewhere") << exe << m_files.filePath(QStringLiteral("other/TwinGlimpse.exe")) << false;
    // Files that need not exist: the key comes from the path alone.
    QTest::newRow("drive letter case") << QStringLiteral("c:\\Games\\TwinGlimpse.exe")
                                       << QStringLiteral("C:\\GAMES\\twinglimpse.EXE") << true;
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

// Every user's start sees the same name.
void tst_SingleInstanceWindows::oneInstanceForTheWholeMachine()
{
    SingleInstance instance(m_exe);
    QVERIFY(instance.tryBecomePrimary());
    QCOMPARE(instance.backend().mutexName,
             QStringLiteral("Global\\TwinGlimpse-") + SingleInstance::instanceKey(m_exe));
}

void tst_SingleInstanceWindows::secondStartActivatesTheFirst()
{
    SingleInstance first(m_exe);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryBecomePrimary());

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
    QTRY_VERIFY_WITH_TIMEOUT(::IsIconic(hwnd), WaitMs);

    SingleInstance first(m_exe);
    QVERIFY(first.tryBecomePrimary(SingleInstance::Listening::Later));
    first.listen(window.windowHandle());
    expectSecondary(m_exe);
    QTRY_VERIFY_WITH_TIMEOUT(!::IsIconic(hwnd), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!(window.windowState() & Qt::WindowMinimized), WaitMs);
}

void tst_SingleInstanceWindows::otherPathRunsOnItsOwn()
{
    SingleInstance first(m_exe);
    QVERIFY(first.tryBecomePrimary());
    const auto copy = startProbe(m_files.filePath(QStringLiteral("other/TwinGlimpse.exe")));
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

    SingleInstance next(m_exe);
    HANDLE held = nullptr;
    {
        const auto crashed = startProbe(m_exe);
        QCOMPARE(readLine(*crashed), QByteArray("primary"));
        if (abandoned) {
            held = ::OpenMutexW(SYNCHRONIZE, FALSE, reinterpret_cast<const wchar_t *>(next.backend().mutexName.utf16()));
            QVERIFY(held);
        }
        crashed->kill();
        QVERIFY(crashed->waitForFinished(WaitMs));
    }
    QVERIFY(next.tryBecomePrimary());
    if (held)
        ::CloseHandle(held);
    QSignalSpy activations(&next, &SingleInstance::activationRequested);
    expectSecondary(m_exe);
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, WaitMs);
}

// A primary that holds the mutex but never listens (hung while starting):
// the later start gives up and ends all the same.
void tst_SingleInstanceWindows::laterStartEndsWhenThePrimaryNeverAnswers()
{
    SingleInstance first(m_exe);
    QVERIFY(first.tryBecomePrimary(SingleInstance::Listening::Later));
    expectSecondary(m_exe);
}

std::unique_ptr<QProcess> tst_SingleInstanceWindows::startProbe(const QString &path)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(SINGLEINSTANCE_PROBE), {path});
    return process;
}

void tst_SingleInstanceWindows::expectSecondary(const QString &path)
{
    const auto later = startProbe(path);
    QTRY_VERIFY_WITH_TIMEOUT(later->state() == QProcess::NotRunning, WaitMs);
    QCOMPARE(later->readAllStandardOutput().trimmed(), QByteArray("secondary"));
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
}

QByteArray tst_SingleInstanceWindows::readLine(QProcess &process)
{
    QDeadlineTimer deadline(WaitMs);
    while (!process.canReadLine() && !deadline.hasExpired()) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
    }
    return process.readLine().trimmed();
}

QTEST_MAIN(tst_SingleInstanceWindows)
#include "tst_singleinstance_windows.moc"
