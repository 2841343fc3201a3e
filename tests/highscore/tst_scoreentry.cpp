// SPDX-License-Identifier: MIT
#include "platform/core/exception.h"
#include "fakedialogs.h"
#include "highscore/scoreentry.h"
#include "highscore/topten.h"
#include "highscore/toptenmodel.h"
#include "toptentable.h"

#include <QTest>

namespace {

using TopTen::Row;
using TopTen::Table;

// A table with names n1 to n10 and the given points.
Table named(const QList<int> &points)
{
    // Levels run 1, 2, 3, 1 and so on, so that neighbouring rows differ in each cell but equal
    // points. The list must hold at least ten numbers, because it is indexed by row.
    Table rows;
    for (int row = 0; row < TopTen::Ranks; ++row)
        rows << Row{QString::number(points[row]), QStringLiteral("n%1").arg(row + 1), QString::number(row % 3 + 1)};
    return rows;
}

// The form in which FakeDialogs records a name prompt. The rank in it counts from 1, whereas
// rowFor() counts rows from 0.
QString caption(int rank)
{
    return QStringLiteral("Je komt op plaats %1 in de Top 10|Geef je voornaam|").arg(rank);
}

} // namespace

// Tests CheckScore() on models filled by hand, without a store. Each row gets a fresh FakeDialogs,
// so answers and recorded prompts cannot leak into the next.
class tst_ScoreEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void entersAtItsRank_data();
    void entersAtItsRank();
    void rankRuleConvertsEveryRow();
    void badTextChangesNothing_data();
    void badTextChangesNothing();

private:
    // Holds the answers to give and the prompts received; it must exist before CheckScore() runs,
    // which is why init() creates it.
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
    QTest::addColumn<Table>("before");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("level");
    // An empty optional stands for Cancel, which differs from an empty or blank text typed by the
    // player.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<Table>("after");

    // 90 occurs at ranks 2 and 3, so a tie has more than one row to pass.
    const Table equal = named({100, 90, 90, 80, 70, 60, 50, 40, 30, 20});
    const std::optional<QString> cancel;

    QTest::newRow("equal to rank 10") << TopTen::defaultTable() << "10" << "3" << std::optional<QString>("x") << QStringList()
                                      << TopTen::defaultTable();
    // The new 90 goes below both rows that already have it, at rank 4, and the last row, with 20
    // points, drops out.
    QTest::newRow("equal to a higher rank")
        << equal << "90" << "4" << std::optional<QString>("Bob") << QStringList{caption(4)}
        << Table{equal[0], equal[1], equal[2], Row{"90", "Bob", "4"}, equal[3], equal[4], equal[5], equal[6], equal[7], equal[8]};
    QTest::newRow("above all") << equal << "101" << "12" << std::optional<QString>("Ann") << QStringList{caption(1)}
                               << Table{Row{"101", "Ann", "12"}, equal[0], equal[1], equal[2], equal[3], equal[4], equal[5], equal[6], equal[7], equal[8]};
    // 21 beats the 20 at rank 10 and nothing above it, so one row is replaced and none moves.
    Table lastReplaced = equal;
    lastReplaced[9] = Row{"21", "Cy", "2"};
    QTest::newRow("only beats rank 10") << equal << "21" << "2" << std::optional<QString>("Cy") << QStringList{caption(10)}
                                        << lastReplaced;
    Table second = TopTen::defaultTable();
    second.insert(1, Row{"95", "Dirk", "2"});
    second.removeLast();
    QTest::newRow("95 on the default table") << TopTen::defaultTable() << "95" << "2" << std::optional<QString>("Dirk")
                                             << QStringList{caption(2)} << second;
    const Table zeros = named({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    QTest::newRow("0 on a table of zeros") << zeros << "0" << "1" << std::optional<QString>("x") << QStringList() << zeros;
    // Points are compared as signed numbers: 0 stays below the equal 0 at rank 6 and beats the -1
    // after it, so it enters at rank 7.
    Table negative = named({5, 4, 3, 2, 1, 0, -1, -2, -3, -4});
    Table zeroEnters = negative;
    zeroEnters.insert(6, Row{"0", "Eva", "1"});
    zeroEnters.removeLast();
    QTest::newRow("0 above negative points") << negative << "0" << "1" << std::optional<QString>("Eva")
                                             << QStringList{caption(7)} << zeroEnters;

    Table trimmed = TopTen::defaultTable();
    trimmed.insert(0, Row{"500", "Fien de Vries", "7"});
    trimmed.removeLast();
    QTest::newRow("name trimmed") << TopTen::defaultTable() << "500" << "7" << std::optional<QString>(" \t Fien de Vries \r\n")
                                  << QStringList{caption(1)} << trimmed;
    // Blanks and Cancel have the same result: the score is still entered, with an empty name.
    Table unnamed = trimmed;
    unnamed[0] = Row{"500", "", "7"};
    QTest::newRow("blanks only") << TopTen::defaultTable() << "500" << "7" << std::optional<QString>("   ") << QStringList{caption(1)}
                                 << unnamed;
    QTest::newRow("cancelled") << TopTen::defaultTable() << "500" << "7" << cancel << QStringList{caption(1)} << unnamed;

    // The prompt stops at 255 units; an emoji takes two.
    const QString letters(254, u'a');
    const QString emoji = QStringLiteral("\U0001F600");
    // The prompt's cut at 255 units can split an emoji, and the half left at the end is then
    // dropped. After 254 letters the pair needs unit 256 and is lost; after 253 it ends at 255 and
    // stays whole.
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
        Table stored = trimmed;
        stored[0] = Row{"500", name.kept, "7"};
        QTest::newRow(name.row) << TopTen::defaultTable() << "500" << "7" << std::optional<QString>(name.typed)
                                << QStringList{caption(1)} << stored;
    }
}

void tst_ScoreEntry::entersAtItsRank()
{
    QFETCH(Table, before);
    QFETCH(QString, points);
    QFETCH(QString, level);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, prompts);
    QFETCH(Table, after);

    TopTenModel topTen;
    topTen.setTable(before);
    // With Cancel no answer is queued. Rows that expect no prompt do queue one, and the compared
    // list of prompts shows that it was not asked for.
    if (answer) // none: Cancel
        m_dialogs->answers << *answer;
    CheckScore(topTen, points, level);
    QCOMPARE(m_dialogs->inputs, prompts);
    QCOMPARE(topTen.table(), after);
}

void tst_ScoreEntry::rankRuleConvertsEveryRow()
{
    const Table table = named({50, 40, 30, 20, 10, 5, 4, 3, 2, 1});
    // 45 lies between 50 and 40 and gets row 1. The 1 merely equals the last row, and -1 means no
    // place.
    QCOMPARE(TopTen::rowFor(table, 45), 1);
    QCOMPARE(TopTen::rowFor(table, 1), -1);
    Table broken = table;
    // 100 would already rank first, but the bad text in the last row must still raise the error:
    // the answer may not be given before every row is converted.
    broken[9].points = QStringLiteral("één");
    QVERIFY_THROWS_EXCEPTION(EConvertError, TopTen::rowFor(broken, 100));
}

void tst_ScoreEntry::badTextChangesNothing_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("brokenRow");
    // The space at the end makes the text no number. As 12 it would have beaten the 10 at rank 10,
    // so a lenient conversion would show up as a prompt. The -1 leaves the table intact.
    QTest::newRow("points text") << "12 " << -1;
    QTest::newRow("a row after the rank") << "500" << 7;
}

void tst_ScoreEntry::badTextChangesNothing()
{
    QFETCH(QString, points);
    QFETCH(int, brokenRow);
    Table before = TopTen::defaultTable();
    if (brokenRow >= 0)
        before[brokenRow] = Row{"x", "...", "1"};
    TopTenModel topTen;
    topTen.setTable(before);
    // The error has to come before the name is asked and before any row moves, so the table and
    // the empty list of prompts are checked after it.
    QVERIFY_THROWS_EXCEPTION(EConvertError, CheckScore(topTen, points, QStringLiteral("1")));
    QCOMPARE(topTen.table(), before);
    QCOMPARE(m_dialogs->inputs, QStringList());
}

QTEST_GUILESS_MAIN(tst_ScoreEntry)
#include "tst_scoreentry.moc"
