// SPDX-License-Identifier: MIT
#include "platform/system/shell.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace Platform {

namespace {

// What a browser takes in its address bar; longer is nobody's link.
constexpr int MaxLength = 2048;

bool isMailAddress(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at == address.size() - 1 || address.indexOf(u'@', at + 1) >= 0)
        return false;
    for (const QChar c : address) {
        // More addresses, or what a mail program would read as its own.
        if (c.isSpace() || c.category() == QChar::Other_Control || c == u',' || c == u';' || c == u'<'
            || c == u'>' || c == u'"' || c == u'\\')
            return false;
    }
    QUrl domain;
    domain.setHost(address.mid(at + 1), QUrl::StrictMode);
    return domain.isValid() && !domain.host().isEmpty();
}

// Nothing but a subject and a body, each once: no copies, no attachments.
bool isMailQuery(const QUrl &url)
{
    QStringList seen;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &item : items) {
        const QString key = item.first.toLower();
        if ((key != QLatin1String("subject") && key != QLatin1String("body")) || seen.contains(key))
            return false;
        seen << key;
    }
    return true;
}

bool passes(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty() && url.userInfo().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return url.authority().isEmpty() && !url.hasFragment() && isMailAddress(url.path(QUrl::FullyDecoded))
            && isMailQuery(url);
    return false;
}

} // namespace

QByteArray shellAddress(const QString &address)
{
    if (address.size() > MaxLength)
        return QByteArray();
    // Strict: no space, control character, backslash or stray percent sign
    // is mended into something else.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !passes(url))
        return QByteArray();
    const QByteArray encoded = url.toEncoded(QUrl::FullyEncoded);
    return encoded.size() <= MaxLength ? encoded : QByteArray();
}

} // namespace Platform
