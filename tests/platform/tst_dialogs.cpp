// SPDX-License-Identifier: MIT
#include "platform/widgets/accessibility.h"
#include "platform/widgets/dialogs.h"

#include "platform/widgets/application.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Which window the real boxes belong to, so that a window manager stacks
// them above it and gives them the keyboard.
class tst_Dialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void topWindow_data();
    void topWindow();
    void boxesOpenAboveTheWindowOnTop_data();
    void boxesOpenAboveTheWindowOnTop();
    void letterSpacedTextReadsAsWords_data();
    void letterSpacedTextReadsAsWords();

private:
    // The four windows have no parent; init() makes them and cleanup() deletes them.
    QWidget *m_main = nullptr;
    QWidget *m_other = nullptr;
    QWidget *m_onTop = nullptr;
    QDialog *m_modal = nullptr;
};

// Qt Test runs this before each row, so a row starts with new, hidden windows and nothing left
// over from the row before.
void tst_Dialogs::init()
{
    m_main = new QWidget;
    m_other = new QWidget;
    // Like the About box: a window of its own, kept above the others.
    m_onTop = new QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    m_modal = new QDialog;
    // Set here so that a plain show() in topWindow() makes the dialog modal, without exec() and
    // its blocking event loop.
    m_modal->setWindowModality(Qt::ApplicationModal);
    // The cast gives the list one element type; with a QDialog pointer among QWidget pointers it
    // could not be deduced.
    for (QWidget *window : {m_main, m_other, m_onTop, static_cast<QWidget *>(m_modal)})
        window->resize(200, 100);
    Platform::setMainForm(m_main);
}

void tst_Dialogs::cleanup()
{
    // Comes before the deletes, so that the main form is no longer set to m_main when that window
    // goes.
    Platform::setMainForm(nullptr);
    delete m_modal;
    delete m_onTop;
    delete m_other;
    delete m_main;
}

// The columns name the windows instead of pointing to them, because this runs before init() has
// made any. "shown" lists names separated by blanks, in the order they are shown.
void tst_Dialogs::topWindow_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("top");
    QTest::newRow("nothing shown") << QString() << QString() << QString();
    QTest::newRow("main window, none active") << "main" << QString() << "main";
    QTest::newRow("another window active") << "main other" << "other" << "other";
    QTest::newRow("a window kept above, none active") << "main onTop" << QString() << "onTop";
    // Being kept above counts for more than being active: the main window has the keyboard, yet
    // the other one is expected.
    QTest::newRow("a window kept above, the main one active") << "main onTop" << "main" << "onTop";
    // The modal window wins over both the window kept above and the active one, which are the same
    // here.
    QTest::newRow("a modal window above it") << "main onTop modal" << "onTop" << "modal";
}

void tst_Dialogs::topWindow()
{
    QFETCH(QString, shown);
    QFETCH(QString, active);
    QFETCH(QString, top);
    const QHash<QString, QWidget *> windows = {
        {QStringLiteral("main"), m_main},
        {QStringLiteral("other"), m_other},
        {QStringLiteral("onTop"), m_onTop},
        {QStringLiteral("modal"), m_modal},
    };
    // Without SkipEmptyParts an empty text would give one empty name, and the lookup below a null
    // window to show.
    const QStringList names = shown.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        windows.value(name)->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.value(name)));
    }
    if (!active.isEmpty()) {
        windows.value(active)->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(windows.value(active)));
    }
    // value() gives null for a name that is not in the table, so an empty "top" expects no window
    // at all.
    QCOMPARE(Platform::topWindow(), windows.value(top));
}

enum class Box { Information, Error, InputBox, ParentlessModal };
// Lets a Box travel through the test table, whose cells are stored by meta type.
Q_DECLARE_METATYPE(Box)

void tst_Dialogs::boxesOpenAboveTheWindowOnTop_data()
{
    QTest::addColumn<Box>("box");
    QTest::newRow("message") << Box::Information;
    QTest::newRow("error") << Box::Error;
    QTest::newRow("name prompt") << Box::InputBox;
    QTest::newRow("window without a parent, shown modally") << Box::ParentlessModal;
}

void tst_Dialogs::boxesOpenAboveTheWindowOnTop()
{
    QFETCH(Box, box);
    // The window kept above is shown, and the main window is active, as
    // after a click on it under X11.
    m_onTop->show();
    m_main->show();
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    // Has no parent on purpose: execModal() has to tie it to the window on top.
    QDialog parentless;

    bool opened = false;
    QWidget *parent = nullptr;
    QWindow *transientParent = nullptr;
    // The calls in the switch block until their box closes. The timer is therefore set first, and
    // fires inside the box's own event loop, where the box can be looked at and closed.
    QTimer::singleShot(0, this, [&] {
        QWidget *seen = QApplication::activeModalWidget();
        // With no modal window found, opened stays false and the check after the switch fails.
        if (!seen)
            return;
        opened = true;
        // Copied now, because the box may no longer exist once the provider's call returns.
        parent = seen->parentWidget();
        if (seen->windowHandle())
            transientParent = seen->windowHandle()->transientParent();
        // Ends the box's event loop; otherwise the provider's call would wait for a user.
        seen->close();
    });
    Platform::WidgetDialogProvider provider;
    switch (box) {
    case Box::Information:
        provider.information(QStringLiteral("Je gaat nu naar niveau 2"));
        break;
    case Box::Error:
        provider.error(QStringLiteral("Error: Invalid level!"));
        break;
    case Box::InputBox:
        provider.inputBox(QStringLiteral("Je komt op plaats 10 in de Top 10"), QStringLiteral("Geef je voornaam"), QString());
        break;
    case Box::ParentlessModal:
        provider.execModal(&parentless);
        break;
    }
    QVERIFY(opened);
    // The transient parent is what the window system goes by when stacking, so it is checked for
    // all four kinds of box.
    QCOMPARE(transientParent, m_onTop->windowHandle());
    // The parentless dialog is held only to its transient parent, not to a widget parent.
    if (box != Box::ParentlessModal)
        QCOMPARE(parent, m_onTop);
}

void tst_Dialogs::letterSpacedTextReadsAsWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readable");
    // Single characters one blank apart are joined, and the run of three blanks becomes the one
    // blank between the words.
    QTest::newRow("game over") << " G a m e   o v e r ! " << "Game over!";
    QTest::newRow("one word") << "O K" << "OK";
    QTest::newRow("plain words") << "Je gaat nu naar niveau 2" << "Je gaat nu naar niveau 2";
    QTest::newRow("one letter") << " a " << " a ";
    // "cd" is not a single letter, so the text does not count as letter-spaced and even "a b"
    // keeps its blank.
    QTest::newRow("mixed") << "a b cd" << "a b cd";
    QTest::newRow("lines") << "a\nb" << "a\nb";
}

void tst_Dialogs::letterSpacedTextReadsAsWords()
{
    QFETCH(QString, text);
    QFETCH(QString, readable);
    QCOMPARE(Platform::readableText(text), readable);
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
