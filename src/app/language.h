// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace Language {

// The first of the languages the program speaks (en, de, fr, nl) that
// `uiLanguages` (the desktop's list, most wanted first, as
// QLocale::uiLanguages gives it) names; empty when it names none of them, as
// in the C locale.
QString choose(const QStringList &uiLanguages);

// Where install() looks for Qt's own catalogues (qtbase_<language>.qm), first
// to last.
QStringList qtCatalogueFolders();

// Installs the program's catalogue for `language` and Qt's own, for its
// standard buttons and dialogs. Dutch, the language of the program's own
// texts, needs no catalogue of the program; an empty language is Dutch too,
// Qt's buttons included.
// Returns false when the program's catalogue is missing; Qt's may be absent,
// and its English texts then stand.
bool install(const QString &language);

} // namespace Language
