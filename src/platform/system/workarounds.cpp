// SPDX-License-Identifier: MIT
#include "platform/system/workarounds.h"

#include <QGuiApplication>

namespace Workaround {

namespace {

// The one check for Wayland; the platform is chosen before any window exists.
bool onWayland()
{
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return wayland;
}

} // namespace

bool compositorEndsClientOnStretchedFrameSize() { return onWayland(); }
bool compositorIgnoresUnshownStateChange() { return onWayland(); }
bool waylandDropsGeometryAfterLateFrame() { return onWayland(); }
bool qtDrawsOwnTitleBar() { return onWayland(); }
bool noWindowOpacity() { return onWayland(); }
// Harmless elsewhere, and a compositor does not say whether it honours the hint.
bool staysOnTopIgnored() { return true; }

// The window manager is not asked for its name: a retry costs nothing elsewhere.
bool xfwm4RefusesStaleActivation() { return true; }
bool noWindowManagerHandsOverKeyboard() { return true; }
bool disabledWindowTakesFocus() { return true; }
bool windowManagerPlacesOnMap() { return true; }

bool atspiChangeCarriesNoText() { return true; }
bool atspiDropsValueText() { return true; }
bool accessibleCacheKeepsConnections() { return true; }
// Where no screen reader is asked, no Alt comes late, and nothing is held back.
bool atspiDeliversAltAfterItsMenu() { return true; }

} // namespace Workaround
