// SPDX-License-Identifier: MIT
#include "platform/system/launchfeedback.h"

// The "working in background" cursor of a launch ends when the process ends,
// which a second start does at once.

QByteArray launchId()
{
    return QByteArray();
}

void endLaunchFeedback(const QByteArray &)
{
}
