// SPDX-License-Identifier: MIT
#include "platform/system/singleinstance_windows.h"

#include "platform/core/guard.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>
#include <QWindow>

#include <string>

#include <windows.h>

Q_LOGGING_CATEGORY(lcSingleInstance, "twinglimpse.singleinstance", QtCriticalMsg)

namespace {

// A later start ends within a second, whether or not it reached the primary.
constexpr int PrimaryWaitMs = 800;
constexpr int RetryPauseMs = 50;
// A primary that does not answer at once is busy or hung: it gets no more.
constexpr UINT AnswerTimeoutMs = 300;

const wchar_t WindowClass[] = L"TwinGlimpseInstance";
// Our own window class: nobody else gives this number a meaning there.
constexpr UINT ActivateMessage = WM_APP + 1;
// The answer of a primary that has no window to bring forward.
constexpr LRESULT HeardAnswer = 1;

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

QString fromWide(const wchar_t *text, int length)
{
    return QString::fromWCharArray(text, length);
}

QString fullPath(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    const DWORD size = ::GetFullPathNameW(wide(native), 0, nullptr, nullptr);
    if (size == 0)
        return native;
    std::wstring buffer(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide(native), size, buffer.data(), nullptr);
    return length == 0 || length >= size ? native : fromWide(buffer.data(), int(length));
}

// The path the file system itself gives an existing file: links, junctions
// and short (8.3) names resolved.
QString finalPath(const QString &path)
{
    const HANDLE file = ::CreateFileW(wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return QString();
    QString result;
    const DWORD size = ::GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size > 0) {
        std::wstring buffer(size, L'\0');
        const DWORD length = ::GetFinalPathNameByHandleW(file, buffer.data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length > 0 && length < size)
            result = fromWide(buffer.data(), int(length));
    }
    ::CloseHandle(file);
    if (result.startsWith(QLatin1String("\\\\?\\UNC\\")))
        return QLatin1String("\\\\") + result.mid(8);
    if (result.startsWith(QLatin1String("\\\\?\\")))
        return result.mid(4);
    return result;
}

// The file system's case rule, not the user's locale: the same name for
// every user of the machine.
QString foldCase(const QString &path)
{
    if (path.isEmpty())
        return path;
    const int size = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide(path), int(path.size()), nullptr, 0,
                                     nullptr, nullptr, 0);
    if (size <= 0)
        return path.toLower();
    std::wstring buffer(size_t(size), L'\0');
    const int length = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide(path), int(path.size()),
                                       buffer.data(), size, nullptr, nullptr, 0);
    return length > 0 ? fromWide(buffer.data(), length) : path.toLower();
}

LRESULT CALLBACK instanceWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != ActivateMessage)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    auto *d = reinterpret_cast<SingleInstance::Private *>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!d)
        return 0;
    // The asking process waits for this answer: the window is raised on this
    // side once the message is handled, not inside it.
    QMetaObject::invokeMethod(d->q, [q = d->q] {
        Platform::guarded([q] { Q_EMIT q->activationRequested(); });
    }, Qt::QueuedConnection);
    return d->window ? LRESULT(d->window) : HeardAnswer;
}

bool registerWindowClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = instanceWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = WindowClass;
        return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

// Process id has ended, or is gone already.
bool processEnded(DWORD pid)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

} // namespace

SingleInstance::SingleInstance(const QString &executablePath, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, instanceKey(executablePath)))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryBecomePrimary(Listening listening)
{
    return d->tryBecomePrimary(listening);
}

void SingleInstance::listen(QWindow *window)
{
    if (window)
        d->window = quintptr(window->winId());
    if (!d->listenLater)
        return;
    d->listenLater = false;
    d->startListening();
}

QString SingleInstance::instanceKey(const QString &executablePath)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(Private::identityPath(executablePath).toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(32));
}

SingleInstance::Private::Private(SingleInstance *q, const QString &key)
    : mutexName(QLatin1String("Global\\TwinGlimpse-") + key)
    , q(q)
    , key(key)
{
}

SingleInstance::Private::~Private()
{
    if (messageWindow)
        ::DestroyWindow(static_cast<HWND>(messageWindow));
    if (owned)
        ::ReleaseMutex(mutex);
    if (mutex)
        ::CloseHandle(mutex);
}

QString SingleInstance::Private::identityPath(const QString &executablePath)
{
    const QString full = fullPath(executablePath);
    const QString final = finalPath(full);
    return foldCase(final.isEmpty() ? full : final);
}

// True once this process owns the mutex.
bool SingleInstance::Private::takeMutex()
{
    if (!mutex) {
        mutex = ::CreateMutexW(nullptr, FALSE, wide(mutexName));
        if (!mutex && ::GetLastError() != ERROR_ACCESS_DENIED && mutexName.startsWith(QLatin1String("Global\\"))) {
            // No global namespace for this process (a sandbox): its session
            // at least keeps one instance.
            mutexName.replace(0, 6, QLatin1String("Local"));
            mutex = ::CreateMutexW(nullptr, FALSE, wide(mutexName));
        }
        // Denied: another user's instance made it; that one runs.
        if (!mutex)
            return false;
    }
    const DWORD result = ::WaitForSingleObject(mutex, 0);
    // Abandoned: its owner ended without letting go, which a crash does.
    owned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return owned;
}

bool SingleInstance::Private::tryBecomePrimary(Listening listening)
{
    const QDeadlineTimer deadline(PrimaryWaitMs);
    for (;;) {
        if (takeMutex()) {
            listenLater = listening == Listening::Later;
            if (!listenLater)
                startListening();
            return true;
        }
        // The owner may still be putting its window up, or may just have ended.
        if (activatePrimary())
            return false;
        if (deadline.hasExpired()) {
            qCWarning(lcSingleInstance) << "running instance does not answer:" << windowName();
            return false;
        }
        QThread::msleep(RetryPauseMs);
    }
}

// Asks the primary for its window and brings that forward; true once the
// primary has answered.
bool SingleInstance::Private::activatePrimary() const
{
    const HWND target = ::FindWindowExW(HWND_MESSAGE, nullptr, WindowClass, wide(windowName()));
    if (!target)
        return false;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(target, &pid);
    // This start has the foreground the user gave it; the primary may take it.
    ::AllowSetForegroundWindow(pid);
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(target, ActivateMessage, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, AnswerTimeoutMs,
                               &answer))
        // A window of a process that has just ended (killed: Wine takes a
        // moment to clean up after it) answers nothing, and the mutex is
        // about to be abandoned: asked again. A hung one ends this start.
        return !processEnded(pid);
    const HWND window = reinterpret_cast<HWND>(answer);
    DWORD windowPid = 0;
    // Only a window of the process that owns the instance window is touched.
    if (answer == DWORD_PTR(HeardAnswer) || !::IsWindow(window) || !::GetWindowThreadProcessId(window, &windowPid)
        || windowPid != pid)
        return true;
    if (::IsIconic(window))
        ::ShowWindow(window, SW_RESTORE);
    ::SetForegroundWindow(window);
    return true;
}

void SingleInstance::Private::startListening()
{
    if (messageWindow || !registerWindowClass())
        return;
    const HWND hwnd = ::CreateWindowExW(0, WindowClass, wide(windowName()), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) {
        qCWarning(lcSingleInstance) << "cannot make the instance window" << ::GetLastError();
        return;
    }
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(this));
    messageWindow = hwnd;
}
