// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>

// The desktop shows a busy cursor or a spinner from a launch until the started
// program says it is up (freedesktop.org startup notification), which Qt does
// when the first window shows. A second start only hands over to the running
// game and shows no window, so it says so itself.

// The X11 "remove" message for a launch, in the 20-byte pieces that client
// messages carry, the last one ending the text with its NUL.
QList<QByteArray> launchEndPieces(const QByteArray &startupId);

// Sends that message for the launch named by DESKTOP_STARTUP_ID (read before
// Qt takes it out of the environment). Does nothing without one, or when the
// program does not run on X11.
void endLaunchFeedback(const QByteArray &startupId);
