// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/version.h"

#include <QString>

// The About box's texts, worked out apart from its widgets.
namespace AboutText {

// The product name's font size in points: large for a short title.
int productNamePointSize(const QString &title);

// The application title in a form that fits into web and mail addresses:
// spaces, surrounding control characters and apostrophes removed, lower case.
QString urlAppName(const QString &title);

// The maker's mail address for this application: MailLocalPart+app@MailDomain.
QString mailCaption(const QString &urlAppName);

// "Version <major>.<minor>  Build <build>"; the release number is not shown.
QString versionText(const Platform::FileVersion &version);

// The copyright range and the disclaimer. Both years always print, also when
// they are equal or the clock lies before the first year.
QString copyrightText(int startYear, int currentYear);

} // namespace AboutText
