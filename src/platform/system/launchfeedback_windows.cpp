// SPDX-License-Identifier: MIT
// Windows ends a launch's busy cursor itself when the new process shows a
// window or waits for input: there is nothing to send.
#include "platform/system/launchfeedback.h"

QList<QByteArray> launchEndPieces(const QByteArray &)
{
    return {};
}

void endLaunchFeedback(const QByteArray &)
{
}
