// SPDX-License-Identifier: MIT
#include "about/abouttext.h"

#include <QTest>

// Checks the texts and the point size that AboutText derives from a title, a version and years. Qt
// Test runs the private slots as tests; a slot ending in _data first fills a table for its
// partner, which then runs once per row and takes the columns by name with QFETCH.
class tst_AboutText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productNamePointSize_data();
    void productNamePointSize();
    void urlAppName_data();
    void urlAppName();
    void mailCaption();
    void versionText();
    void copyrightText_data();
    void copyrightText();
};

void tst_AboutText::productNamePointSize_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("points");
    // This row and the next sit on either side of the limit: 10 characters still get 18 points, 11
    // get 14.
    QTest::newRow("10 characters") << QStringLiteral("Ten chars!") << 18;
    QTest::newRow("11 characters") << QStringLiteral("Eleven char") << 14;
    QTest::newRow("this program") << QStringLiteral("Twin Glimpse") << 14;
    QTest::newRow("empty") << QString() << 18;
}

void tst_AboutText::productNamePointSize()
{
    QFETCH(QString, title);
    QFETCH(int, points);
    QCOMPARE(AboutText::productNamePointSize(title), points);
}

void tst_AboutText::urlAppName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("this program") << QStringLiteral("Twin Glimpse") << QStringLiteral("twinglimpse");
    QTest::newRow("spaces, apostrophes, capitals")
        << QStringLiteral("  Corvin's  Big 'Game'  ") << QStringLiteral("corvinsbiggame");
    // Control characters around the title go; inside it they stay.
    QTest::newRow("tabs") << QStringLiteral("\tA\tB\t") << QStringLiteral("a\tb");
    // Lower-casing reaches beyond ASCII, and the accented letters are kept.
    QTest::newRow("letters beyond A to Z") << QStringLiteral("\u00C9T\u00C9") << QStringLiteral("\u00E9t\u00E9");
    QTest::newRow("empty") << QString() << QString();
}

void tst_AboutText::urlAppName()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(AboutText::urlAppName(title), name);
}

void tst_AboutText::mailCaption()
{
    QCOMPARE(AboutText::mailCaption(QStringLiteral("twinglimpse")), QStringLiteral("info+twinglimpse@example.com"));
    // An empty name leaves the plus sign with nothing after it.
    QCOMPARE(AboutText::mailCaption(QString()), QStringLiteral("info+@example.com"));
}

void tst_AboutText::versionText()
{
    // The release number (third) is left out, the build (fourth) shown.
    QCOMPARE(AboutText::versionText({1, 2, 0, 191}), QStringLiteral("Version 1.2  Build 191"));
    // A minor number of 0 is still printed, while the 7 is dropped.
    QCOMPARE(AboutText::versionText({65535, 0, 7, 65535}), QStringLiteral("Version 65535.0  Build 65535"));
}

void tst_AboutText::copyrightText_data()
{
    QTest::addColumn<int>("startYear");
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("range") << 2001 << 2026 << QStringLiteral("Copyright \u00A9 2001-2026 Corvane");
    // Equal years are not collapsed into one.
    QTest::newRow("same year") << 2026 << 2026 << QStringLiteral("Copyright \u00A9 2026-2026 Corvane");
    // A current year before the start is printed as given, neither swapped nor clamped.
    QTest::newRow("clock before start") << 2001 << 1999 << QStringLiteral("Copyright \u00A9 2001-1999 Corvane");
}

void tst_AboutText::copyrightText()
{
    QFETCH(int, startYear);
    QFETCH(int, currentYear);
    QFETCH(QString, firstLine);
    const QStringList lines = AboutText::copyrightText(startYear, currentYear).split(QLatin1Char('\n'));
    // A failed QCOMPARE returns from the function, so at(1) below is not reached with a shorter
    // list.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), firstLine);
    QVERIFY(lines.at(1).contains(QLatin1String("without warranty")));
}

// Creates a QCoreApplication only, so no display is needed; tests of widgets would need
// QTEST_MAIN.
QTEST_GUILESS_MAIN(tst_AboutText)
#include "tst_abouttext.moc"
