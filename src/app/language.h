// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace Language {

// The languages the program speaks; its own texts are Dutch (the About box
// and a few platform messages English) and need no catalogue.
inline const QStringList &Supported()
{
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"),
                                       QStringLiteral("nl")};
    return languages;
}

// The first of the supported languages that `uiLanguages` (the desktop's
// list, most wanted first, as QLocale::uiLanguages gives it) names; empty
// when it names none of them, as in the C locale.
QString choose(const QStringList &uiLanguages);

// Installs the program's catalogue for `language` and Qt's own, for its
// standard buttons and dialogs. Returns false when the program's catalogue
// for a language that needs one is missing; Qt's may be absent, and its
// English texts then stand.
bool install(const QString &language);

} // namespace Language
