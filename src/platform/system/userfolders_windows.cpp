// SPDX-License-Identifier: MIT
#include "platform/system/userfolders.h"

#include <QDir>
#include <QStandardPaths>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace Platform {

// Qt's generic configuration folder on Windows is the local AppData, which
// stays on the machine.
QString settingsFolder()
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
}

} // namespace Platform
