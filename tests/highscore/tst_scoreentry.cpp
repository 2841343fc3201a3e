// SPDX-License-Identifier: MIT
#include "platform/exception.h"
#include "fakedialogs.h"
#include "highscore/highscoreform.h"
#include "highscore/scoreentry.h"
#include "highscore/topten.h"
#include "toptentable.h"

#include <QTest>

namespace {

// A table with names n1 to n10 and the given points.
QStringList named(const QList<int> &points)
{
    QStringList rows;
    for (int row = 0; row < TopTen::Ranks; ++row)
        rows << QStringLiteral("%1|n%2|%3").arg(points[row]).arg(row + 1).arg(row % 3 + 1);
    return rows;
}

QString caption(int rank)
{
    return QStringLiteral("Je komt op plaats %1 in de Top 10|Geef je voornaam|").arg(rank);
}

} // namespace

class tst_ScoreEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void entersAtItsRank_data();
    void entersAtItsRank();
    void topTenRowConvertsEveryRow();
    void badTextChangesNothing_data();
    void badTextChangesNothing();

private:
    std::unique_ptr<FakeDialogs> m_dialogs;
};

void tst_ScoreEntry::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
}

void tst_ScoreEntry::cleanup()
{
    m_dialogs.reset();
}

void tst_ScoreEntry::entersAtItsRank_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("level");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("after");

    const QStringList equal = named({100, 90, 90, 80, 70, 60, 50, 40, 30, 20});
    const std::optional<QString> cancel;

    QTest::newRow("equal to rank 10") << TopTenTable::defaults() << "10" << "3" << std::optional<QString>("x") << QStringList()
                                      << TopTenTable::defaults();
    QTest::newRow("equal to a higher rank")
        << equal << "90" << "4" << std::optional<QString>("Bob") << QStringList{caption(4)}
        << QStringList{equal[0], equal[1], equal[2], "90|Bob|4", equal[3], equal[4], equal[5], equal[6], equal[7], equal[8]};
    QTest::newRow("above all") << equal << "101" << "12" << std::optional<QString>("Ann") << QStringList{caption(1)}
                               << QStringList{"101|Ann|12", equal[0], equal[1], equal[2], equal[3], equal[4], equal[5], equal[6], equal[7], equal[8]};
    QStringList lastReplaced = equal;
    lastReplaced[9] = QStringLiteral("21|Cy|2");
    QTest::newRow("only beats rank 10") << equal << "21" << "2" << std::optional<QString>("Cy") << QStringList{caption(10)}
                                        << lastReplaced;
    QStringList second = TopTenTable::defaults();
    second.insert(1, QStringLiteral("95|Dirk|2"));
    second.removeLast();
    QTest::newRow("95 on the default table") << TopTenTable::defaults() << "95" << "2" << std::optional<QString>("Dirk")
                                             << QStringList{caption(2)} << second;
    const QStringList zeros = named({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    QTest::newRow("0 on a table of zeros") << zeros << "0" << "1" << std::optional<QString>("x") << QStringList() << zeros;
    QStringList negative = named({5, 4, 3, 2, 1, 0, -1, -2, -3, -4});
    QStringList zeroEnters = negative;
    zeroEnters.insert(6, QStringLiteral("0|Eva|1"));
    zeroEnters.removeLast();
    QTest::newRow("0 above negative points") << negative << "0" << "1" << std::optional<QString>("Eva")
                                             << QStringList{caption(7)} << zeroEnters;

    QStringList trimmed = TopTenTable::defaults();
    trimmed.insert(0, QStringLiteral("500|Fien de Vries|7"));
    trimmed.removeLast();
    QTest::newRow("name trimmed") << TopTenTable::defaults() << "500" << "7" << std::optional<QString>(" \t Fien de Vries \r\n")
                                  << QStringList{caption(1)} << trimmed;
    QStringList unnamed = trimmed;
    unnamed[0] = QStringLiteral("500||7");
    QTest::newRow("blanks only") << TopTenTable::defaults() << "500" << "7" << std::optional<QString>("   ") << QStringList{caption(1)}
                                 << unnamed;
    QTest::newRow("cancelled") << TopTenTable::defaults() << "500" << "7" << cancel << QStringList{caption(1)} << unnamed;

    // The prompt stops at 255 units; an emoji takes two.
    const QString letters(254, u'a');
    const QString emoji = QStringLiteral("\U0001F600");
    const struct
    {
        const char *row;
        QString typed;
        QString kept;
    } longNames[] = {
        {"emoji cut by the prompt", letters + emoji.front(), letters},
        {"emoji after 254 letters", letters + emoji, letters},
        {"emoji after 253 letters", letters.left(253) + emoji, letters.left(253) + emoji},
        {"longer than the prompt takes", letters + QStringLiteral("bcd"), letters + u'b'},
    };
    for (const auto &name : longNames) {
        QStringList stored = trimmed;
        stored[0] = QStringLiteral("500|%1|7").arg(name.kept);
        QTest::newRow(name.row) << TopTenTable::defaults() << "500" << "7" << std::optional<QString>(name.typed)
                                << QStringList{caption(1)} << stored;
    }
}

void tst_ScoreEntry::entersAtItsRank()
{
    QFETCH(QStringList, before);
    QFETCH(QString, points);
    QFETCH(QString, level);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, after);

    THighScoreForm form;
    TopTenTable::fill(form, before);
    if (answer) // none: Cancel
        m_dialogs->answers << *answer;
    CheckScore(form, points, level);
    QCOMPARE(m_dialogs->inputs, prompts);
    QCOMPARE(TopTenTable::rows(form), after);
}

void tst_ScoreEntry::topTenRowConvertsEveryRow()
{
    const QStringList points{QStringLiteral("50"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("20"),
                             QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                             QStringLiteral("2"), QStringLiteral("1")};
    QCOMPARE(TopTenRow(points, 45), 1);
    QCOMPARE(TopTenRow(points, 1), -1);
    QStringList broken = points;
    broken[9] = QStringLiteral("één");
    QVERIFY_THROWS_EXCEPTION(EConvertError, TopTenRow(broken, 100));
}

void tst_ScoreEntry::badTextChangesNothing_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("brokenRow");
    QTest::newRow("points text") << "12 " << -1;
    QTest::newRow("a row after the rank") << "500" << 7;
}

void tst_ScoreEntry::badTextChangesNothing()
{
    QFETCH(QString, points);
    QFETCH(int, brokenRow);
    QStringList before = TopTenTable::defaults();
    if (brokenRow >= 0)
        before[brokenRow] = QStringLiteral("x|...|1");
    THighScoreForm form;
    TopTenTable::fill(form, before);
    QVERIFY_THROWS_EXCEPTION(EConvertError, CheckScore(form, points, QStringLiteral("1")));
    QCOMPARE(TopTenTable::rows(form), before);
    QCOMPARE(m_dialogs->inputs, QStringList());
}

QTEST_MAIN(tst_ScoreEntry)
#include "tst_scoreentry.moc"
