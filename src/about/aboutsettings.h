// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The About box's built-in addresses, fixed in the program and read from
// nowhere. The domain is a reserved example domain until the project has a
// site of its own; change it here and nowhere else.
namespace AboutSettings {

// The maker's web-site root; ends with a slash.
inline QString SiteUrl()
{
    return QStringLiteral("https://www.example.com/");
}

// The software page: the site root followed by "software", no trailing slash.
inline QString SoftwareUrl()
{
    return SiteUrl() + QStringLiteral("software");
}

// The maker's mail address is MailLocalPart "+" <application> "@" MailDomain.
inline QString MailLocalPart()
{
    return QStringLiteral("info");
}

inline QString MailDomain()
{
    return QStringLiteral("example.com");
}

// The caption of the site link: the web site's short address.
inline QString SiteCaption()
{
    return QStringLiteral("www.example.com");
}

} // namespace AboutSettings
