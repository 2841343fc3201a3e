// SPDX-License-Identifier: MIT
#include "platform/system/shutdownsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {
// Written inside a signal handler and read outside it, hence volatile sig_atomic_t.
volatile std::sig_atomic_t s_previousHandlerCalls = 0;
extern "C" void countingHandler(int)
{
    s_previousHandlerCalls = s_previousHandlerCalls + 1;
}
} // namespace

// Raises real signals in the test's own process. A ShutdownSignals must exist before each raise
// that expects a request: the default action of these signals would end the test run.
class tst_ShutdownSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalRequestsTermination_data();
    void signalRequestsTermination();
    void previousHandlersComeBack();
};

void tst_ShutdownSignals::signalRequestsTermination_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void tst_ShutdownSignals::signalRequestsTermination()
{
    QFETCH(int, signalNumber);

    ShutdownSignals shutdown;
    QSignalSpy requests(&shutdown, &ShutdownSignals::terminationRequested);
    QCOMPARE(std::raise(signalNumber), 0);
    // The request may arrive through the event loop after raise() has returned, so the count is
    // polled while events run.
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, 10000);
}

void tst_ShutdownSignals::previousHandlersComeBack()
{
    // Once the object is gone a signal must not reach its closed pipe.
    const auto previous = std::signal(SIGTERM, countingHandler);
    {
        ShutdownSignals shutdown;
        QSignalSpy requests(&shutdown, &ShutdownSignals::terminationRequested);
        QCOMPARE(std::raise(SIGTERM), 0);
        QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, 10000);
        // Still zero: while the object lives, its handler stands in for the earlier one and does
        // not call it.
        QCOMPARE(int(s_previousHandlerCalls), 0);
    }
    QCOMPARE(std::raise(SIGTERM), 0);
    QCOMPARE(int(s_previousHandlerCalls), 1);
    // Signal handlers belong to the whole process, so the one found at the start is put back.
    std::signal(SIGTERM, previous);
}

QTEST_MAIN(tst_ShutdownSignals)
#include "tst_shutdownsignals.moc"
