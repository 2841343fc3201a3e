// SPDX-License-Identifier: MIT
// Deals of the player's own photos in the real main window: the time from a
// new game's command to the preview on screen, and the longest the GUI
// thread went without serving a 1 ms timer meanwhile. bench/photos runs it.
//
// Usage: bench_photos_deal FOLDER [DEALS]
// Prints one line per deal: "deal MS GAP_MS CPU_GAP_MS FILE..." (the six
// photos' names). GAP is wall time between two ticks; CPU_GAP is the GUI
// thread's own CPU time in that span, which a busy machine's scheduling does
// not stretch.

#include "game/twinglimpseform.h"
#include "platform/widgets/imagecontrol.h"
#include "platform/widgets/statusbar.h"
#include "platform/core/timer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_photos_deal FOLDER [DEALS]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int deals = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    TTwinGlimpseForm form;
    form.show();
    auto *gameTimer = form.findChild<Platform::Timer *>(QStringLiteral("GameTimer"));
    auto *status = form.findChild<Platform::StatusBar *>(QStringLiteral("StatusBar"));
    auto *beginner = form.findChild<QAction *>(QStringLiteral("Level01MenuItem"));
    if (!gameTimer || !status || !beginner)
        return 3;

    // The longest time between two ticks of a 1 ms timer: how long the GUI
    // thread was busy elsewhere.
    QElapsedTimer clock;
    clock.start();
    const auto threadCpu = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    };
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    qint64 lastCpu = 0;
    qint64 longestCpu = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpu();
        longestGap = std::max(longestGap, now - lastTick);
        longestCpu = std::max(longestCpu, cpu - lastCpu);
        lastTick = now;
        lastCpu = cpu;
    });
    ticker.start();
    const auto waitFor = [&](const auto &done) {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };

    form.usePhotos({folder});
    waitFor([&] { return status->message().isEmpty(); });

    for (int deal = 0; deal < deals; ++deal) {
        lastTick = clock.nsecsElapsed();
        lastCpu = threadCpu();
        longestGap = 0;
        longestCpu = 0;
        const qint64 start = clock.nsecsElapsed();
        beginner->trigger();
        const qint64 triggered = clock.nsecsElapsed();
        waitFor([&] { return gameTimer->enabled(); });
        form.repaint(); // the preview drawn
        const qint64 end = clock.nsecsElapsed();
        QStringList names;
        for (auto *card : form.findChildren<Platform::ImageControl *>()) {
            const QString name = card->accessibleName();
            const qsizetype at = name.lastIndexOf(QStringLiteral("open, "));
            if (card->objectName().startsWith(QStringLiteral("Card")) && at >= 0)
                names << name.mid(at + 6);
        }
        names.removeDuplicates();
        std::printf("deal %.1f %.1f %.1f %s\n", double(end - start) / 1e6, double(longestGap) / 1e6,
                    double(longestCpu) / 1e6, qPrintable(names.join(u' ')));
        if (qEnvironmentVariableIsSet("BENCH_DETAIL"))
            std::fprintf(stderr, "command %.1f ms\n", double(triggered - start) / 1e6);
        std::fflush(stdout);
    }
    return 0;
}
