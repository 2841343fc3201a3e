// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace Platform {

// Where an error that reached an event-loop entry point is shown. The widgets
// layer puts the default error box here; code that links no widgets, or
// nullptr once no box may open (the session ends), writes the error to the
// log instead (qCritical: on Windows the debug log).
using ErrorReporter = void (*)(const QString &message);
void setErrorReporter(ErrorReporter reporter);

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
