// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace Platform {

// Hands a web or "mailto:" address to the desktop's "open" action, which
// starts the user's browser or mail program on its own; nobody waits for it,
// and an address that cannot be opened is ignored. Anything else (a file, a
// program, another scheme) is ignored too, and never opened.
void shellOpen(const QString &address);

// Whether address is one that shellOpen() hands on: http, https or mailto.
bool isShellAddress(const QString &address);

} // namespace Platform
