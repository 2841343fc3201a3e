// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace Platform {

// The user's own folder for a program's settings, which the program's maker
// folder goes into: $XDG_CONFIG_HOME (~/.config) on Unix, the roaming
// application data (AppData\Roaming) on Windows, which follows the user from
// machine to machine. Looked up at each call.
QString settingsFolder();

} // namespace Platform
