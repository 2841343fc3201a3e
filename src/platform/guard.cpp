// SPDX-License-Identifier: MIT
#include "guard.h"

#include "dialogs.h"

#include <QString>

namespace Platform {

void showException(const char *what) noexcept
{
    try {
        dialogs().error(QString::fromUtf8(what));
    } catch (...) {
        // Nothing sensible is left to do when even the error box fails.
    }
}

void showUnknownException() noexcept
{
    showException("Unknown error");
}

} // namespace Platform
