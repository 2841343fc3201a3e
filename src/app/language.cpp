// SPDX-License-Identifier: MIT
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Language {

namespace {
const QStringList Spoken{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("nl")};
// The language of the program's own texts, spoken when no other is matched.
const QString OwnLanguage = QStringLiteral("nl");
} // namespace

QStringList qtCatalogueFolders()
{
    // Beside the executable where the program brings Qt along (Windows),
    // else where the system keeps Qt's (qt6-translations-l10n).
    return {QCoreApplication::applicationDirPath() + QLatin1String("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString choose(const QStringList &uiLanguages)
{
    for (const QString &name : uiLanguages) {
        // "de", "de-DE", "de_DE.UTF-8", "de-Latn-DE": the language is the first part.
        const QString language = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (Spoken.contains(language))
            return language;
    }
    return QString();
}

bool install(const QString &language)
{
    // Qt's own buttons speak the language the program's texts fall back to.
    const QString spoken = language.isEmpty() ? OwnLanguage : language;
    auto *qt = new QTranslator(QCoreApplication::instance());
    bool loaded = false;
    for (const QString &folder : qtCatalogueFolders()) {
        if ((loaded = qt->load(QStringLiteral("qtbase_") + spoken, folder)))
            break;
    }
    if (loaded)
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    if (spoken == OwnLanguage)
        return true;
    auto *own = new QTranslator(QCoreApplication::instance());
    if (!own->load(QStringLiteral(":/i18n/twinglimpse_") + language)) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
}

} // namespace Language
