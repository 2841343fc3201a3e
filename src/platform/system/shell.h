// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace Platform {

// Hands a web or "mailto:" address to the desktop's "open" action, which
// starts the user's browser or mail program on its own; nobody waits for it,
// and an address that cannot be opened is ignored. Anything else (a file, a
// program, another scheme) is ignored too, and never opened. What the
// desktop gets is shellAddress(address), never the text itself.
void shellOpen(const QString &address);

// The form of address that shellOpen() hands on, fully percent-encoded
// (ASCII only, no space, quote or control character), or empty where it
// hands on nothing. Only http and https with a host and without user info,
// and mailto with exactly one address and at most a subject and a body.
QByteArray shellAddress(const QString &address);

inline bool isShellAddress(const QString &address)
{
    return !shellAddress(address).isEmpty();
}

} // namespace Platform
