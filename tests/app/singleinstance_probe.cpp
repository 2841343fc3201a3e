// SPDX-License-Identifier: MIT
// Usage: singleinstance_probe <executable path> [--on-go]
// With --on-go it first prints "ready" and waits for a line on standard input,
// so that a test can let several starts go at the same moment. Prints
// "primary" or "secondary". A secondary ends at once with code 0; a primary
// prints "activated" for every request and ends when its standard input
// closes.
#include "platform/system/singleinstance.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <cstdio>
#include <thread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    if (argc > 2 && qstrcmp(argv[2], "--on-go") == 0) {
        std::puts("ready");
        std::fflush(stdout);
        int c = 0;
        while ((c = std::getchar()) != EOF && c != '\n') {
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
    // Standard input is no socket on every system: a thread waits for its end.
    std::thread input([&app] {
        while (std::getchar() != EOF) {
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    input.detach();
    // Never outlive a test that forgot to end it.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
