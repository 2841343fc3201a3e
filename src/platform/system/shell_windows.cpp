// SPDX-License-Identifier: MIT
// Stand-in until the backend on the shell's open action lands.
#include "platform/system/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace Platform {

void shellOpen(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace Platform
