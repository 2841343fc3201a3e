// SPDX-License-Identifier: MIT
#include "platform/system/windowframe.h"

#include <QWindow>

namespace Platform {

QMargins frameBeforeShowing(QWindow *window)
{
    // Windows draws the frame the window's style asks for, which Qt knows
    // as soon as the native window exists.
    return window ? window->frameMargins() : QMargins();
}

} // namespace Platform
