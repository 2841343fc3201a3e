// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <utility>

namespace Platform {

// Shows an error that reached an event-loop entry point in the default error box.
void showException(const char *what) noexcept;
void showUnknownException() noexcept;

// Runs an event handler so that no exception crosses Qt's event loop: an
// error is shown in the default error box and the program goes on.
template<typename Handler>
void guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &e) {
        showException(e.what());
    } catch (...) {
        showUnknownException();
    }
}

} // namespace Platform
