// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace Platform {

// Hands a web or "mailto:" address to the desktop's "open" action, which
// starts the user's browser or mail program on its own; nobody waits for it.
void shellOpen(const QString &address);

} // namespace Platform
