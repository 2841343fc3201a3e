// SPDX-License-Identifier: MIT
#include "platform/system/userfolders.h"

#include <QDir>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace Platform {

namespace {

QString knownFolder(const KNOWNFOLDERID &id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder;
}

} // namespace

// The roaming application data (%APPDATA%) itself, never a program's own
// folder in it: Qt's generic configuration folder on Windows is the local
// AppData, which stays on the machine, and its application folder already
// ends in the maker's and program's names.
QString settingsFolder()
{
    QString folder = knownFolder(FOLDERID_RoamingAppData);
    if (folder.isEmpty())
        folder = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    if (folder.isEmpty()) {
        const QString profile = knownFolder(FOLDERID_Profile);
        folder = (profile.isEmpty() ? QDir::homePath() : profile) + QLatin1String("/AppData/Roaming");
    }
    return QDir::cleanPath(folder);
}

} // namespace Platform
