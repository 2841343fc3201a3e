// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace Platform {

// Centres window, by outer (frame) sizes, over the outer rectangle of `over`,
// or over the work area of its screen when `over` is null; integer halving,
// then moved right or down where needed so that it starts inside the work
// area. Call it before each showing: a window manager frames a window only
// once it is mapped, so the window is centred again, once per showing, when
// its frame turns out other than it was when placed.
void centreWindow(QWidget *window, const QWidget *over = nullptr);
// Centres window on the work area of the screen (monitor) that `screenOf`
// stands on, likewise.
void centreOnScreenOf(QWidget *window, const QWidget *screenOf);

} // namespace Platform
