// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// A launch shows a busy cursor or a spinner until the started program is up.
// A second start only hands over to the running game and shows no window, so
// nothing of its own would end that. On X11 the desktop waits to be told
// (freedesktop.org startup notification; Qt tells it when the first window
// shows), and a second start tells it itself. Windows ends the feedback by
// itself when the started process ends or first waits for input: there the
// launch has no id and there is nothing to tell.

// The id of this process's launch; read before Qt starts (it takes
// DESKTOP_STARTUP_ID out of the environment). Empty where launches have none.
QByteArray launchId();

// Tells the desktop that the launch with that id is over. Does nothing
// without an id, or where no desktop listens for it.
void endLaunchFeedback(const QByteArray &launchId);
