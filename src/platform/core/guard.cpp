// SPDX-License-Identifier: MIT
#include "platform/core/guard.h"

#include <QCoreApplication>

#include <atomic>

namespace Platform {

namespace {

std::atomic<ErrorReporter> currentReporter{nullptr};

template<typename Text>
void report(Text text) noexcept
{
    try {
        if (ErrorReporter reporter = currentReporter.load())
            reporter(text());
        else
            qCritical("%s", qUtf8Printable(text()));
    } catch (...) {
        // Nothing sensible is left to do when even the error box fails.
    }
}

} // namespace

void setErrorReporter(ErrorReporter reporter)
{
    currentReporter.store(reporter);
}

void showException(const char *what) noexcept
{
    report([what] { return QString::fromUtf8(what); });
}

void showUnknownException() noexcept
{
    report([] { return QCoreApplication::translate("Platform", "Unknown error"); });
}

} // namespace Platform
