// SPDX-License-Identifier: MIT
#include "platform/system/shell.h"

#include <windows.h>

#include <shellapi.h>

namespace Platform {

void shellOpen(const QString &address)
{
    // The open action would as well start a program or open a file named
    // there; only the checked web and mail address, encoded, is handed on.
    const QString checked = QString::fromLatin1(shellAddress(address));
    if (checked.isEmpty())
        return;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Nobody hears of an address that cannot be opened: no box of the shell's.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = reinterpret_cast<const wchar_t *>(checked.utf16());
    info.nShow = SW_SHOWNORMAL;
    ::ShellExecuteExW(&info);
}

} // namespace Platform
