// SPDX-License-Identifier: MIT
#include "app/language.h"
#include "fakedialogs.h"
#include "game/twinglimpseform.h"
#include "platform/widgets/statusbar.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

// Checks the program's translations in three steps: which language is picked from a list of
// preferences, whether installing one also translates Qt's own button texts, and whether the main
// window is labelled and laid out properly in each language. Installed translators belong to the
// application and would carry over from one data row to the next, so cleanup() removes them after
// each. The configuration directory is redirected to a temporary one before the first test, and a
// window is built only after its language has been installed.
class tst_Language : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void choose_data();
    void choose();
    void mainWindowInEveryLanguage_data();
    void mainWindowInEveryLanguage();
    void qtsButtonsSpeakTheLanguageChosen_data();
    void qtsButtonsSpeakTheLanguageChosen();

private:
    QTemporaryDir m_config;
};

namespace {

// Finds the translators through the application object, so one with another parent would stay
// installed. The search returns a list of its own, which lets the loop delete children while it
// runs.
void removeTranslators()
{
    const auto translators = QCoreApplication::instance()->findChildren<QTranslator *>();
    for (QTranslator *translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Fails when two entries of `menu` share an access key or one has none,
// here and in its submenus.
void checkAccessKeys(const QWidget *menu, const QString &path)
{
    // A new table for each call, since keys need to differ only within one menu; a submenu may
    // reuse a key of its parent.
    QHash<QKeySequence, QString> taken;
    for (QAction *item : menu->actions()) {
        if (item->isSeparator())
            continue;
        const QString text = item->menu() ? item->menu()->title() : item->text();
        // "&Spel" gives Alt+S, and a text without an ampersand gives an empty sequence.
        const QKeySequence key = QKeySequence::mnemonic(text);
        QVERIFY2(!key.isEmpty(), qPrintable(path + QStringLiteral(": no access key in ") + text));
        QVERIFY2(!taken.contains(key),
                 qPrintable(path + QStringLiteral(": ") + text + QStringLiteral(" and ") + taken.value(key)
                            + QStringLiteral(" share ") + key.toString()));
        taken.insert(key, text);
        if (item->menu()) {
            checkAccessKeys(item->menu(), path + QStringLiteral(" > ") + text);
            // A failed QVERIFY2 only leaves the function it stands in, so the caller has to ask
            // whether the nested check failed.
            if (QTest::currentTestFailed())
                return;
        }
    }
}

} // namespace

void tst_Language::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void tst_Language::cleanup()
{
    removeTranslators();
}

void tst_Language::choose_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("chosen");

    // Skipping empty parts turns an empty text into an empty list instead of a list with one empty
    // name.
    const auto list = [](const char *names) {
        return QString::fromLatin1(names).split(u',', Qt::SkipEmptyParts);
    };
    QTest::newRow("C locale") << list("C") << QString();
    QTest::newRow("nothing") << list("") << QString();
    QTest::newRow("German of Germany") << list("de-DE,de-Latn-DE,de") << QStringLiteral("de");
    QTest::newRow("Flemish") << list("nl-BE,nl-Latn-BE") << QStringLiteral("nl");
    QTest::newRow("Canadian French") << list("fr-CA,fr-Latn-CA,fr") << QStringLiteral("fr");
    QTest::newRow("English of Britain") << list("en-GB,en-Latn-GB,en") << QStringLiteral("en");
    // The order of the list decides: the Spanish entries are passed over until fr is the first one
    // known.
    QTest::newRow("unknown first, then French") << list("es,es-Latn-ES,es-ES,fr,fr-Latn-FR") << QStringLiteral("fr");
    QTest::newRow("Dutch before German") << list("nl,de") << QStringLiteral("nl");
    QTest::newRow("POSIX spelling") << list("de_AT.UTF-8") << QStringLiteral("de");
    QTest::newRow("only unknown") << list("pt-BR,pt,es") << QString();
    // enm, frr and deu begin with en, fr and de, but the whole language code has to match.
    QTest::newRow("a longer code that starts alike") << list("enm,frr,deu") << QString();
    QTest::newRow("letter case") << list("FR-be") << QStringLiteral("fr");
}

void tst_Language::choose()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, chosen);
    QCOMPARE(Language::choose(uiLanguages), chosen);
}

void tst_Language::qtsButtonsSpeakTheLanguageChosen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cancel");
    // With no language of the player's, the program speaks Dutch, and so do Qt's buttons.
    QTest::newRow("none matched") << QString() << QStringLiteral("Annuleren");
    QTest::newRow("nl") << QStringLiteral("nl") << QStringLiteral("Annuleren");
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("Abbrechen");
}

void tst_Language::qtsButtonsSpeakTheLanguageChosen()
{
    QFETCH(QString, language);
    QFETCH(QString, cancel);
    QVERIFY(Language::install(language));
    // QPlatformTheme is a context of Qt's own, so this shows that Qt's texts are translated and
    // not just the program's.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

void tst_Language::mainWindowInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("gameMenu");

    QTest::newRow("program's own texts") << QString() << QStringLiteral("&Spel");
    QTest::newRow("nl") << QStringLiteral("nl") << QStringLiteral("&Spel");
    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("&Game");
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("&Spiel");
    QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("&Jeu");
}

// The catalogue reaches the window built after it is installed; its menus
// keep one access key per entry, and the status bar's labels and its note
// are shown whole inside the window's width.
void tst_Language::mainWindowInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, gameMenu);

    QVERIFY(Language::install(language));
    FakeDialogs dialogs;
    TTwinGlimpseForm form;
    const QMenuBar *bar = form.menuBar();
    QCOMPARE(bar->actions().constFirst()->menu()->title(), gameMenu);
    checkAccessKeys(bar, QStringLiteral("menu bar"));
    if (QTest::currentTestFailed())
        return;

    auto *status = form.findChild<Platform::StatusBar *>(QStringLiteral("StatusBar"));
    QVERIFY(status);
    // The note while the player's photos are prepared shares the bar with them.
    status->showMessage(QCoreApplication::translate("PhotoChoice", "Foto's laden…"));
    // The window is never shown, so the new layout is computed by hand; otherwise the widths below
    // could date from before the message.
    status->layout()->activate();
    for (const QLabel *panel : status->findChildren<QLabel *>()) {
        QVERIFY2(panel->width() >= panel->sizeHint().width(), qPrintable(panel->text()));
        // right() is the last pixel inside the label: in a bar 400 wide, a label over pixels 300
        // to 399 gives 399 and just fits.
        QVERIFY2(panel->geometry().right() < status->width(), qPrintable(panel->text()));
    }
    QVERIFY(dialogs.shown().isEmpty());
}

QTEST_MAIN(tst_Language)
#include "tst_language.moc"
