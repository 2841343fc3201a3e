// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace Platform {

// For a window that can't be resized (its minimum and maximum size are set
// equal by its owner): asks for no maximise button, so that no window manager
// or compositor offers maximise or full screen, and undoes a maximise or a
// full screen that one of them makes anyway. Call it before the first show.
void refuseMaximise(QWidget *window);

// Whether this platform can make a window see-through, asked once: where it
// can't (Workaround::noWindowOpacity), every attempt would only warn.
bool windowOpacitySupported();

} // namespace Platform
