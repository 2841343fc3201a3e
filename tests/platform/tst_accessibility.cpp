// SPDX-License-Identifier: MIT
#include "platform/system/accessibility.h"

#include <QTest>
#include <QWidget>

class tst_Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachAnnouncementKeepsItsText();
};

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
