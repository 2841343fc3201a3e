// SPDX-License-Identifier: MIT
// Stand-in until the backend on the session's end messages lands: Qt's
// event loop already returns when the session ends.
#include "platform/system/shutdownsignals.h"

ShutdownSignals::ShutdownSignals(QObject *parent)
    : QObject(parent)
{
}

ShutdownSignals::~ShutdownSignals() = default;

void ShutdownSignals::reportFileSizeLimit()
{
}
