// SPDX-License-Identifier: MIT
// Usage: singleinstance_probe <executable path> [--on-go]
// With --on-go it first prints "ready" and waits for a line on standard input,
// so that a test can let several starts go at the same moment. Prints "primary" or "secondary". A secondary ends at once with code 0; a
// primary prints "activated" for every request and ends when its standard
// input closes.
#include "platform/system/singleinstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    if (argc > 2 && qstrcmp(argv[2], "--on-go") == 0) {
        std::puts("ready");
        std::fflush(stdout);
        char c = 0;
        while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        }
    }

    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (!instance.tryBecomePrimary()) {
        std::puts("secondary");
        return 0;
    }
    std::puts("primary");
    std::fflush(stdout);

    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::puts("activated");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    // Never outlive a test that forgot to end it.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
