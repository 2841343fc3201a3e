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
//   registry_probe deny KEY...  makes these keys below HKEY_CURRENT_USER
//                           refuse writes (their ACL), as a policy does
//   registry_probe allow KEY... takes that back
//   registry_probe cancel-end  asks the windows titled "Twin Glimpse"
//                           whether the session may end, then tells them
//                           that it does not (another program refused);
//                           prints how many windows were asked
#include "platform/system/registry.h"
#include "regacl_windows.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QList>
#include <QThread>

#include <cstdio>
#include <cwchar>

#include <windows.h>

using Platform::Registry;

namespace {

BOOL CALLBACK collectGameWindow(HWND window, LPARAM windows)
{
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (IsWindowVisible(window) && std::wcscmp(title, L"Twin Glimpse") == 0)
        reinterpret_cast<QList<HWND> *>(windows)->append(window);
    return TRUE;
}

// What Windows does when another program refuses a logout: every window
// was asked, then each is told that the session goes on.
int cancelEndOfSession()
{
    QList<HWND> windows;
    EnumWindows(collectGameWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : std::as_const(windows)) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer))
            return 2;
    }
    for (HWND window : std::as_const(windows)) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer))
            return 2;
    }
    std::printf("%d\n", int(windows.size()));
    return windows.isEmpty() ? 1 : 0;
}

} // namespace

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
    if (arguments.size() >= 3 && (arguments[1] == u"deny" || arguments[1] == u"allow")) {
        for (const QString &key : arguments.mid(2)) {
            if (StoreTest::setWritesDenied(key, arguments[1] == u"deny") != ERROR_SUCCESS)
                return 2;
        }
        return 0;
    }
    if (arguments.size() == 2 && arguments[1] == u"cancel-end")
        return cancelEndOfSession();
    return 2;
}
