// SPDX-License-Identifier: MIT
#pragma once

// Every place where the program bends to a window manager, a compositor or
// this Qt (6.4, as Debian 12 ships it) asks here by name, so that a
// workaround can go when what it works around moves: delete its predicate
// and the compiler lists what to simplify. Each line names the Qt version or
// window manager and the upstream report where there is one ("none filed"
// where there is not).
namespace Workaround {

// Wayland, Qt 6.4's wayland plugin with an xdg-shell compositor (weston in the tests).

// Weston ends a client whose maximised or full-screen window draws a frame of another size
// than it gave (xdg-shell protocol error); none filed: the protocol demands it.
bool compositorEndsClientOnStretchedFrameSize();
// Xdg-shell compositors ignore leaving a state that no frame has shown yet; none filed.
bool compositorIgnoresUnshownStateChange();
// Qt 6.4 sends a window's new size only while it counts the window as exposed, which a late
// frame callback ends, and never sends it later; none filed.
bool waylandDropsGeometryAfterLateFrame();
// Qt 6.4 draws its own title bar on Wayland: a 14-pixel title centred over the whole width
// by its width in the application's font and cut where its buttons begin; none filed.
bool qtDrawsOwnTitleBar();
// Wayland has no window opacity for clients; Qt 6.4 warns at every try; none filed.
bool noWindowOpacity();
// Xdg-shell has no "stay on top": only a transient parent keeps a box above its window
// (any compositor); none filed.
bool staysOnTopIgnored();

// X11 window managers.

// xfwm4's focus-stealing prevention refuses an activation whose time precedes the player's
// last click, and Qt 6.4 stamps it with the last event read; none filed.
bool xfwm4RefusesStaleActivation();
// Without a window manager (a bare X server) nobody gives a window the keyboard, neither when
// it is shown nor when a box above it closes; by design of X11.
bool noWindowManagerHandsOverKeyboard();
// On X11 a click or a second start can focus a window that Qt has disabled; none filed.
bool disabledWindowTakesFocus();
// Window managers (openbox, xfwm4) may move a window as they map it and frame it only then,
// so the first placement is made without the frame; by design of X11.
bool windowManagerPlacesOnMap();

// Qt 6.4's accessibility bridge (AT-SPI), as Orca 43 hears it.

// Qt 6.4 sends a name or description change without the new text, and Orca does not speak
// the focus landing again on the object it is on; none filed.
bool atspiChangeCarriesNoText();
// Qt 6.4 passes no value text to AT-SPI, so a progress bar reads as a bare percentage; none filed.
bool atspiDropsValueText();
// Qt 6.4's accessibility cache connects to an object's end once per interface it makes and
// never disconnects; none filed.
bool accessibleCacheKeepsConnections();
// Qt 6.4 holds each key back while the screen reader is asked about it (up to 100 ms, then
// "QSpiApplication::keyEventError ... NoReply"), but takes the Alt+letter of a menu at once: the
// Alt before it arrives after the menu opened, and a menu closes on Alt; none filed.
bool atspiDeliversAltAfterItsMenu();

} // namespace Workaround
