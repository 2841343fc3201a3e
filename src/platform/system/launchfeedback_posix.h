// SPDX-License-Identifier: MIT
#pragma once

#include "platform/system/launchfeedback.h"

#include <QList>

// The X11 "remove" message for a launch, in the 20-byte pieces that client
// messages carry, the last one ending the text with its NUL.
QList<QByteArray> launchEndPieces(const QByteArray &startupId);
