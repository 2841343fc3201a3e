// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>

class QWindow;

namespace Platform {

// The frame that window will get once it is shown, asked before it is, so
// that it can be placed where it will stay: on X11 of a window manager that
// answers _NET_REQUEST_FRAME_EXTENTS (waited for briefly), on Windows from
// the window's style. Empty where it cannot be told before the window is
// framed. window must have its native window already.
QMargins frameBeforeShowing(QWindow *window);

} // namespace Platform
