// SPDX-License-Identifier: MIT
#include "app/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

// Run for a German Windows user (the harness sets the locale Wine gives the
// user), with Qt's catalogues deployed beside the executable.
class tst_LanguageWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void usersLanguageIsChosen();
    void qtsOwnButtonsComeTranslated();
};

void tst_LanguageWindows::usersLanguageIsChosen()
{
    QCOMPARE(Language::choose(QLocale::system().uiLanguages()), QStringLiteral("de"));
}

void tst_LanguageWindows::qtsOwnButtonsComeTranslated()
{
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QVERIFY(Language::install(QStringLiteral("de")));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

QTEST_GUILESS_MAIN(tst_LanguageWindows)
#include "tst_language_windows.moc"
