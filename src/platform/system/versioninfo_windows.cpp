// SPDX-License-Identifier: MIT
#include "platform/system/versioninfo_windows.h"

#include "platform/system/versioninfo.h"

#include "platform/core/exception.h"

#include <QDir>

#include <vector>

#include <windows.h>

namespace Platform {

namespace {

QString systemReason(DWORD error)
{
    return qt_error_string(int(error));
}

QString ownPath()
{
    // Long paths exist; the buffer grows until the name fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return QString();
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), int(length));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

FileVersion fileVersion(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    const auto *name = reinterpret_cast<const wchar_t *>(native.utf16());
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(name, &ignored);
    if (size == 0) {
        const DWORD error = ::GetLastError();
        throw Exception(QStringLiteral("%1 has no version information: %2").arg(native, systemReason(error)));
    }
    std::vector<char> data(size);
    if (!::GetFileVersionInfoW(name, 0, size, data.data())) {
        const DWORD error = ::GetLastError();
        throw Exception(QStringLiteral("Cannot read the version information of %1: %2").arg(native, systemReason(error)));
    }
    void *block = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), L"\\", &block, &length) || length < sizeof(VS_FIXEDFILEINFO))
        throw Exception(QStringLiteral("%1 has no version information").arg(native));
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(block);
    if (fixed->dwSignature != 0xFEEF04BDu)
        throw Exception(QStringLiteral("%1 has no version information").arg(native));
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                       LOWORD(fixed->dwFileVersionLS)};
}

// The running executable's own file, not whatever argv[0] names.
FileVersion executableVersion()
{
    const QString path = ownPath();
    if (path.isEmpty())
        throw Exception(QStringLiteral("Cannot find the program's own file: %1").arg(systemReason(::GetLastError())));
    return fileVersion(path);
}

} // namespace Platform
