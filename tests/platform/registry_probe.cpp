// SPDX-License-Identifier: MIT
// A second copy of the game as far as the Top 10's store sees it, for the
// Windows registry's tests:
//   registry_probe save N   writes the probe's table ("New", 1000 + rank
//                           points, level 7) and kills itself before the
//                           save's write N (exit code 3); 0 when the save
//                           has fewer writes
//   registry_probe hold FILE MS  takes the saves' mutex, creates FILE,
//                           holds the mutex for MS milliseconds, creates
//                           FILE.released and lets it go
#include "platform/system/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <windows.h>

using Platform::Registry;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == u"save") {
        const int killAt = arguments[2].toInt();
        Registry registry([&](int write) {
            if (write == killAt)
                TerminateProcess(GetCurrentProcess(), 3);
            return 0;
        });
        registry.OpenKey(QStringLiteral("\\Software\\Corvane\\TwinGlimpse"), true);
        for (int rank = 1; rank <= 10; ++rank)
            registry.WriteInteger(QStringLiteral("%1.1").arg(rank), 1000 + rank);
        for (int rank = 1; rank <= 10; ++rank)
            registry.WriteString(QStringLiteral("%1.2").arg(rank), QStringLiteral("New"));
        for (int rank = 1; rank <= 10; ++rank)
            registry.WriteInteger(QStringLiteral("%1.3").arg(rank), 7);
        registry.CloseKey();
        return 0;
    }
    if (arguments.size() == 4 && arguments[1] == u"hold") {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(Registry::lockName().utf16()));
        if (!mutex || WaitForSingleObject(mutex, INFINITE) != WAIT_OBJECT_0)
            return 2;
        if (!QFile(arguments[2]).open(QIODevice::WriteOnly))
            return 2;
        QThread::msleep(arguments[3].toULong());
        if (!QFile(arguments[2] + QStringLiteral(".released")).open(QIODevice::WriteOnly))
            return 2;
        ReleaseMutex(mutex);
        return 0;
    }
    return 2;
}
