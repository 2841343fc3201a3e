// SPDX-License-Identifier: MIT
#include "platform/core/timer.h"

#include <QSignalSpy>
#include <QTest>

// Checks the timer's semantics by order of ticks, never by how long they took.
class tst_Timer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsDisabled();
    void sameIntervalDoesNotRestart();
    void newIntervalRestartsCount();
    void enablingTwiceDoesNotRestart();
    void disableStops();
};

void tst_Timer::startsDisabled()
{
    Platform::Timer timer;
    QVERIFY(!timer.enabled());
    QVERIFY(!timer.isRunning());
    timer.setInterval(10);
    QVERIFY(!timer.isRunning());
    timer.setEnabled(true);
    QVERIFY(timer.isRunning());
}

void tst_Timer::sameIntervalDoesNotRestart()
{
    // A 200 ms timer rewritten with 200 every 20 ms still ticks; a restart
    // at every write would keep it from ever firing.
    Platform::Timer timer;
    timer.setInterval(200);
    timer.setEnabled(true);
    QSignalSpy ticks(&timer, &Platform::Timer::timeout);
    QTimer rewriter;
    QObject::connect(&rewriter, &QTimer::timeout, &timer, [&timer] { timer.setInterval(200); });
    rewriter.start(20);
    QVERIFY(ticks.wait(5000));
}

void tst_Timer::newIntervalRestartsCount()
{
    // Alternating writes of different values keep restarting the count. The
    // writes come 30 times as often as the interval, so a busy machine may
    // hold one back for a second without a tick slipping through; the count
    // is watched for more than two intervals, which a timer that is not
    // restarted would tick in.
    Platform::Timer timer;
    timer.setInterval(1000);
    timer.setEnabled(true);
    QSignalSpy ticks(&timer, &Platform::Timer::timeout);
    QTimer rewriter;
    int value = 1000;
    QObject::connect(&rewriter, &QTimer::timeout, &timer, [&] {
        value = value == 1000 ? 1001 : 1000;
        timer.setInterval(value);
    });
    rewriter.start(30);
    QTest::qWait(2500);
    QCOMPARE(ticks.count(), 0);
    rewriter.stop();
    QVERIFY(ticks.wait(5000));
}

void tst_Timer::enablingTwiceDoesNotRestart()
{
    Platform::Timer timer;
    timer.setInterval(200);
    timer.setEnabled(true);
    QSignalSpy ticks(&timer, &Platform::Timer::timeout);
    QTimer rewriter;
    QObject::connect(&rewriter, &QTimer::timeout, &timer, [&timer] { timer.setEnabled(true); });
    rewriter.start(20);
    QVERIFY(ticks.wait(5000));
}

void tst_Timer::disableStops()
{
    Platform::Timer timer;
    timer.setInterval(10);
    timer.setEnabled(true);
    QSignalSpy ticks(&timer, &Platform::Timer::timeout);
    QVERIFY(ticks.wait(5000));
    timer.setEnabled(false);
    QVERIFY(!timer.isRunning());
    const auto count = ticks.count();
    QTest::qWait(50);
    QCOMPARE(ticks.count(), count);
}

QTEST_GUILESS_MAIN(tst_Timer)
#include "tst_timer.moc"
