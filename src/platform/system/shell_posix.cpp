// SPDX-License-Identifier: MIT
#include "platform/system/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace Platform {

void shellOpen(const QString &address)
{
    const QByteArray checked = shellAddress(address);
    if (checked.isEmpty())
        return;
    // Starts the desktop's opener detached; its verdict is of no use to anyone.
    QDesktopServices::openUrl(QUrl::fromEncoded(checked, QUrl::StrictMode));
}

} // namespace Platform
