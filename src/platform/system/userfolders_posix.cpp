// SPDX-License-Identifier: MIT
#include "platform/system/userfolders.h"

#include <QStandardPaths>

namespace Platform {

// Takes Qt's generic configuration location, which has no organisation or application name
// appended.
QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace Platform
