// SPDX-License-Identifier: MIT
#include "platform/widgets/accessibility.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

class tst_Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lateAltLeavesTheMenuOpen();
    void eachAnnouncementKeepsItsText();
};

namespace {

// As the screen reader bridge hands a key back: posted to the window.
void handBack(QWindow *window, QEvent::Type type)
{
    QCoreApplication::postEvent(window, new QKeyEvent(type, Qt::Key_Alt, type == QEvent::KeyPress ? Qt::AltModifier : Qt::NoModifier));
    QCoreApplication::processEvents();
}

} // namespace

void tst_Accessibility::lateAltLeavesTheMenuOpen()
{
    Platform::keepMenusOpenOnLateAlt();
    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Spel"));
    menu->addAction(QStringLiteral("&Nieuw spel"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWindow *handle = window.windowHandle();

    // Alt+S with Alt held: the menu opens; the Alt pressed before it comes after.
    QTest::keyPress(handle, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(handle, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    handBack(handle, QEvent::KeyPress);
    QVERIFY(menu->isVisible());
    // Once Alt was let go, an Alt pressed in the menu closes it, as always.
    QTest::keyRelease(handle, Qt::Key_Alt, Qt::NoModifier);
    handBack(handle, QEvent::KeyRelease);
    QVERIFY(menu->isVisible());
    handBack(handle, QEvent::KeyPress);
    QTRY_VERIFY(!menu->isVisible());
}

void tst_Accessibility::eachAnnouncementKeepsItsText()
{
    // The second before a screen reader read the first leaves the first as it was.
    QWidget window;
    Platform::announce(&window, QStringLiteral("eerste"));
    QWidget *first = Platform::announcer(&window);
    Platform::announce(&window, QStringLiteral("tweede"));
    QWidget *second = Platform::announcer(&window);
    QVERIFY(first && second && first != second);
    QCOMPARE(first->accessibleName(), QStringLiteral("eerste"));
    QCOMPARE(second->accessibleName(), QStringLiteral("tweede"));
    // Old ones go in the end.
    for (int i = 0; i < 20; ++i)
        Platform::announce(&window, QString::number(i));
    QVERIFY(window.findChildren<QWidget *>().size() < 20);
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
