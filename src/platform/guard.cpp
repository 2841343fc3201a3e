// SPDX-License-Identifier: MIT
#include "platform/guard.h"

#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QString>

namespace Platform {

namespace {

template<typename Text>
void showError(Text text) noexcept
{
    try {
        dialogs().error(text());
    } catch (...) {
        // Nothing sensible is left to do when even the error box fails.
    }
}

} // namespace

void showException(const char *what) noexcept
{
    showError([what] { return QString::fromUtf8(what); });
}

void showUnknownException() noexcept
{
    showError([] { return QCoreApplication::translate("Platform", "Unknown error"); });
}

} // namespace Platform
