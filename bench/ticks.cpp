// SPDX-License-Identifier: MIT
// Runs the game clock (Platform::Timer) through whole time bars and reports
// how its real tick periods compare with the nominal ones.
#include "platform/core/timer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int TicksPerBar = 100;
// The fastest tick and the tick of level 1.
constexpr int FastestMs = 50;
constexpr int LevelOneMs = 500;
constexpr qint64 LateLimitNs = 5'000'000;
constexpr double BarTolerance = 0.01;

// Time of each tick since the timer was enabled, in nanoseconds.
std::vector<qint64> runBar(int intervalMs)
{
    std::vector<qint64> ticks;
    // Reserved up front so recording a tick never allocates or throws.
    ticks.reserve(TicksPerBar);
    Platform::Timer timer;
    timer.setInterval(intervalMs);
    QEventLoop loop;
    QElapsedTimer clock;
    QObject::connect(&timer, &Platform::Timer::timeout, &loop, [&] {
        ticks.push_back(clock.nsecsElapsed());
        if (ticks.size() == TicksPerBar) {
            timer.setEnabled(false);
            loop.quit();
        }
    });
    clock.start();
    timer.setEnabled(true);
    loop.exec();
    return ticks;
}

double ms(qint64 ns) { return double(ns) / 1e6; }

// Prints one line of the table; returns whether the bar met both targets.
bool report(int intervalMs, const std::vector<qint64> &ticks)
{
    const qint64 nominalNs = qint64(intervalMs) * 1'000'000;
    qint64 previous = 0;
    qint64 worst = 0;
    qint64 best = ticks.empty() ? 0 : ticks.front();
    qint64 worstDrift = 0;
    int late = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const qint64 period = ticks[i] - previous;
        previous = ticks[i];
        worst = std::max(worst, period);
        best = std::min(best, period);
        if (period - nominalNs > LateLimitNs)
            ++late;
        // How far the tick is behind its place on the nominal schedule.
        worstDrift = std::max(worstDrift, ticks[i] - qint64(i + 1) * nominalNs);
    }
    const qint64 total = ticks.empty() ? 0 : ticks.back();
    const qint64 nominalTotal = nominalNs * TicksPerBar;
    const double deviation = double(total - nominalTotal) / double(nominalTotal);
    const bool ok = std::abs(deviation) <= BarTolerance && late == 0;
    std::printf("%6d ms  %9.3f ms  %9.3f ms  %9.3f ms  %8.3f s  %6.2f s  %+7.3f %%  %9.3f ms  %8d  %s\n",
                intervalMs, ms(total) / TicksPerBar, ms(worst), ms(best), ms(total) / 1e3,
                ms(nominalTotal) / 1e3, deviation * 100.0, ms(worstDrift), late, ok ? "ok" : "MISSED");
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_ticks"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the game clock through whole time bars of %1 ticks at %2 ms and %3 ms and prints "
        "mean, worst and best period, the bar's total against nominal and the ticks late by more than %4 ms.")
                                         .arg(TicksPerBar).arg(FastestMs).arg(LevelOneMs).arg(LateLimitNs / 1'000'000));
    parser.addHelpOption();
    const QCommandLineOption quick(QStringLiteral("quick"), QStringLiteral("Run only the %1 ms bar (5 s instead of 55 s).").arg(FastestMs));
    parser.addOption(quick);
    parser.process(app);

    std::vector<int> intervals{FastestMs};
    if (!parser.isSet(quick))
        intervals.push_back(LevelOneMs);

    std::printf("Platform::Timer, %d ticks per bar; targets: bar within %.0f %% of nominal, no period over nominal + %lld ms\n",
                TicksPerBar, BarTolerance * 100.0, LateLimitNs / 1'000'000);
    std::printf("%9s  %12s  %12s  %12s  %10s  %8s  %9s  %12s  %8s  %s\n", "interval", "mean", "worst", "best",
                "total", "nominal", "deviation", "worst drift", "late>5ms", "verdict");
    bool allOk = true;
    for (const int interval : intervals)
        allOk = report(interval, runBar(interval)) && allOk;
    std::printf("%s\n", allOk ? "all targets met" : "target missed");
    return 0;
}
