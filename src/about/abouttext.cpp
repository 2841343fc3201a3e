// SPDX-License-Identifier: MIT
#include "about/abouttext.h"

#include "about/aboutsettings.h"
#include "platform/core/conversions.h"

#include <QCoreApplication>
#include <QLocale>

namespace AboutText {

int productNamePointSize(const QString &title)
{
    // Length counts UTF-16 units, spaces included: a title of 10 still gets 18 points, one of 11
    // gets 14.
    return title.size() <= 10 ? 18 : 14;
}

QString urlAppName(const QString &title)
{
    QString name = title;
    name.remove(QLatin1Char(' '));
    // With the spaces already gone, this only has control characters left to strip from the ends;
    // "Tom's Game" ends up as "tomsgame".
    name = Trim(name);
    name.remove(QLatin1Char('\''));
    return QLocale().toLower(name);
}

QString mailCaption(const QString &urlAppName)
{
    // The name goes in unchanged, and FillInfo puts this caption behind "mailto:", so pass the
    // result of urlAppName, not the raw title.
    return AboutSettings::MailLocalPart() + QLatin1Char('+') + urlAppName + QLatin1Char('@')
        + AboutSettings::MailDomain();
}

QString versionText(const Platform::FileVersion &version)
{
    return QCoreApplication::translate("AboutText", "Version %1.%2  Build %3")
        .arg(IntToStr(version.major), IntToStr(version.minor), IntToStr(version.build));
}

QString copyrightText(int startYear, int currentYear)
{
    return QCoreApplication::translate("AboutText", "Copyright \u00A9 %1-%2 Corvane\n"
                                                    "This software is provided as is, without warranty of any kind.")
        .arg(IntToStr(startYear), IntToStr(currentYear));
}

} // namespace AboutText
