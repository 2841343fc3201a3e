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

#include <sddl.h>

Q_LOGGING_CATEGORY(lcSingleInstance, "twinglimpse.singleinstance", QtCriticalMsg)

namespace {

// A later start hands over within about a second, or runs a game of its own.
constexpr int PrimaryWaitMs = 1000;
constexpr int RetryPauseMs = 50;
// A primary that does not answer at once is busy or hung: it gets no more.
constexpr int AnswerTimeoutMs = 300;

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
    // A main window already hidden is closing: nothing to bring forward.
    if (!d || (d->window && !::IsWindowVisible(reinterpret_cast<HWND>(d->window))))
        return 0;
    // The asking process waits for this answer: the window is raised on this
    // side once the message is handled, not inside it.
    QMetaObject::invokeMethod(d->q, [q = d->q] {
        Platform::guarded([q] { Q_EMIT q->activationRequested(); });
    }, Qt::QueuedConnection);
    return d->window ? LRESULT(d->window) : HeardAnswer;
}

// The user this process runs as, as a SID's bytes.
QByteArray processUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return QByteArray();
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(int(size), '\0');
    QByteArray sid;
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID user = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
        if (::IsValidSid(user))
            sid = QByteArray(static_cast<const char *>(user), int(::GetLengthSid(user)));
    }
    ::CloseHandle(token);
    return sid;
}

QString sidText(const QByteArray &sid)
{
    if (sid.isEmpty())
        return QString();
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(const_cast<char *>(sid.constData()), &text))
        return QString();
    const QString result = QString::fromWCharArray(text);
    ::LocalFree(text);
    return result;
}

bool runsAs(DWORD pid, const QByteArray &sid)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return false;
    const bool same = processUser(process) == sid;
    ::CloseHandle(process);
    return same;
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
    : user(processUser(::GetCurrentProcess()))
    , q(q)
    , key(key)
{
    const QString sid = sidText(user);
    // Without its user the name would be anyone's: no instance is kept then.
    if (sid.isEmpty())
        return;
    mutexName = QLatin1String("Local\\TwinGlimpse-") + sid + u'-' + key;
    instanceWindowName = QLatin1String("TwinGlimpse-") + sid + u'-' + key;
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

SingleInstance::Private::Take SingleInstance::Private::takeMutex()
{
    if (mutexName.isEmpty())
        return Take::Unusable;
    if (!mutex) {
        // The user alone may open it, so that nobody else holds it for them.
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        const QString sddl = QLatin1String("D:P(A;;GA;;;") + sidText(user) + u')';
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(wide(sddl), SDDL_REVISION_1, &descriptor,
                                                                    nullptr))
            return Take::Unusable;
        SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
        mutex = ::CreateMutexW(&attributes, FALSE, wide(mutexName));
        const DWORD error = ::GetLastError();
        ::LocalFree(descriptor);
        // Denied, or another kind of object under the name: somebody took
        // it who has no instance to hand over to.
        if (!mutex) {
            qCWarning(lcSingleInstance) << "instance name unusable:" << mutexName << error;
            return Take::Unusable;
        }
    }
    const DWORD result = ::WaitForSingleObject(mutex, 0);
    // Abandoned: its owner ended without letting go, which a crash does.
    owned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return owned ? Take::Owned : Take::Held;
}

bool SingleInstance::Private::tryBecomePrimary(Listening listening)
{
    const QDeadlineTimer deadline(PrimaryWaitMs);
    for (;;) {
        switch (takeMutex()) {
        case Take::Owned:
            listenLater = listening == Listening::Later;
            if (!listenLater)
                startListening();
            return true;
        case Take::Unusable:
            return true;
        case Take::Held:
            break;
        }
        // The owner may still be putting its window up, or may just have ended.
        if (activatePrimary(int(qBound(qint64(1), deadline.remainingTime(), qint64(AnswerTimeoutMs)))))
            return false;
        if (deadline.hasExpired()) {
            // Hung, stopped or closing: this start is the player's game.
            qCWarning(lcSingleInstance) << "running instance does not answer:" << windowName();
            return true;
        }
        QThread::msleep(RetryPauseMs);
    }
}

// Asks the primary for its window and brings that forward; true once a
// window of the primary's shows in front, or the primary brings its own.
bool SingleInstance::Private::activatePrimary(int timeoutMs) const
{
    const HWND target = ::FindWindowExW(HWND_MESSAGE, nullptr, WindowClass, wide(windowName()));
    if (!target)
        return false;
    DWORD pid = 0;
    // Only a process of this user speaks for its instance.
    if (!::GetWindowThreadProcessId(target, &pid) || !runsAs(pid, user))
        return false;
    // This start has the foreground the user gave it; the primary may take it.
    ::AllowSetForegroundWindow(pid);
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(target, ActivateMessage, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, UINT(timeoutMs),
                               &answer)
        || answer == 0)
        return false;
    if (answer == DWORD_PTR(HeardAnswer))
        return true;
    const HWND window = reinterpret_cast<HWND>(answer);
    DWORD windowPid = 0;
    // Only a shown window of the process that owns the instance window is touched.
    if (!::IsWindow(window) || !::GetWindowThreadProcessId(window, &windowPid) || windowPid != pid
        || !::IsWindowVisible(window))
        return false;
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
