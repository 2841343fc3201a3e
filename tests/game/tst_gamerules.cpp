// SPDX-License-Identifier: MIT
#include "game/gamerules.h"

#include <QTest>

#include <limits>

// Checks the game's arithmetic, texts and shuffle draws as plain functions, without a board, a
// clock or a running game. Most tests are pairs: a _data function fills a table and its namesake
// runs once per row, comparing the result with numbers written out by hand. The rows sit where
// rounding, a lower limit or the range of int matters. No state is shared, so the tests can run in
// any order.
class tst_GameRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intervals_data();
    void intervals();
    void startLevelBonus_data();
    void startLevelBonus();
    void bonusMessage();
    void dealBonus_data();
    void dealBonus();
    void pointsAfterWrongPair_data();
    void pointsAfterWrongPair();
    void shuffleDraws();
};

// The values fit 50 + 450 / level for play and 2000 + 3000 / level for the preview, both with
// integer division. Level 11 gives 50 + 40 = 90 and 2000 + 272 = 2272.
void tst_GameRules::intervals_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("playTick");
    QTest::addColumn<int>("preview");
    QTest::newRow("1") << 1 << 500 << 5000;
    QTest::newRow("2") << 2 << 275 << 3500;
    QTest::newRow("5") << 5 << 140 << 2600;
    QTest::newRow("6") << 6 << 125 << 2500;
    QTest::newRow("10") << 10 << 95 << 2300;
    QTest::newRow("11") << 11 << 90 << 2272;
    // 450 is the last level at which play is still above its lower limit of 50; from 451 on the
    // division gives 0. The preview reaches its limit of 2000 only at 3001.
    QTest::newRow("450") << 450 << 51 << 2006;
    QTest::newRow("451") << 451 << 50 << 2006;
    QTest::newRow("3001") << 3001 << 50 << 2000;
}

void tst_GameRules::intervals()
{
    QFETCH(int, level);
    QFETCH(int, playTick);
    QFETCH(int, preview);
    QCOMPARE(GameRules::playInterval(level), playTick);
    QCOMPARE(GameRules::previewInterval(level), preview);
}

void tst_GameRules::startLevelBonus_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("percent");
    QTest::addColumn<qint64>("bonus");
    // Exact halves go to the even neighbour: 6.5 becomes 6 and 7.5 becomes 8. Ordinary rounding up
    // would give 7 in the first case.
    QTest::newRow("130 at 5%: half to even") << 130 << 5 << qint64(6);
    QTest::newRow("150 at 5%: half to even") << 150 << 5 << qint64(8);
    QTest::newRow("125 at 10%: half to even") << 125 << 10 << qint64(12);
    QTest::newRow("135 at 10%: half to even, up") << 135 << 10 << qint64(14);
    QTest::newRow("1234 at 10%") << 1234 << 10 << qint64(123);
    QTest::newRow("1236 at 10%: above half") << 1236 << 10 << qint64(124);
    QTest::newRow("0") << 0 << 10 << qint64(0);
    // Multiplying the largest int by 10 already leaves the range of int, so the product has to be
    // formed in a wider type before dividing by 100.
    QTest::newRow("largest points, no overflow")
        << std::numeric_limits<int>::max() << 10 << qint64(214748365);
    // Here the bonus itself no longer fits an int, which is why the result is compared as qint64.
    QTest::newRow("largest percent") << std::numeric_limits<int>::max() << 65535 << qint64(1407353408061);
}

void tst_GameRules::startLevelBonus()
{
    QFETCH(int, points);
    QFETCH(int, percent);
    QFETCH(qint64, bonus);
    QCOMPARE(GameRules::startLevelBonus(points, std::uint16_t(percent)), bonus);
}

void tst_GameRules::bonusMessage()
{
    // The total is not passed in; the message adds it up, 1234 + 123 = 1357. The line breaks are
    // "\n\r" in that order and belong to the expected text.
    const QString expected = QStringLiteral("Start niveau bonus 10%\n\r\n\rPunten : 1234\n\rBonus : 123\n\rTotaal : 1357");
    QCOMPARE(GameRules::bonusMessage(10, 1234, 123), expected);
    // The size counts the blanks at both ends, which are easily lost when the text is edited.
    QCOMPARE(GameRules::gameOverMessage().size(), 21);
    QCOMPARE(GameRules::gameOverMessage(), QStringLiteral(" G a m e   o v e r ! "));
    QCOMPARE(GameRules::levelMessage(11), QStringLiteral("Je gaat nu naar niveau 11"));
}

void tst_GameRules::dealBonus_data()
{
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<int>("bonus");
    // 37 is the first argument in every row: 500 is added without a mistake and 250 less for each
    // one, so with two mistakes only the 37 is left.
    QTest::newRow("no mistake") << 0 << 537;
    QTest::newRow("one mistake") << 1 << 287;
    QTest::newRow("two mistakes") << 2 << 37;
}

void tst_GameRules::dealBonus()
{
    QFETCH(int, mistakes);
    QFETCH(int, bonus);
    QCOMPARE(GameRules::dealBonus(37, mistakes), bonus);
}

void tst_GameRules::pointsAfterWrongPair_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("100") << 100 << 95;
    QTest::newRow("6") << 6 << 1;
    QTest::newRow("5") << 5 << 0;
    // 3 - 5 would be negative; the points stop at 0.
    QTest::newRow("3") << 3 << 0;
    QTest::newRow("0") << 0 << 0;
}

void tst_GameRules::pointsAfterWrongPair()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QCOMPARE(GameRules::pointsAfterWrongPair(before), after);
}

void tst_GameRules::shuffleDraws()
{
    // Same seed, same deal; every draw within the board and both ends used.
    const auto draws = GameRules::shuffleDraws(42);
    QVERIFY(draws == GameRules::shuffleDraws(42));
    // Neighbouring seeds must differ as well, since a caller may simply count its seeds up.
    QVERIFY(draws != GameRules::shuffleDraws(43));
    int seen[GameRules::CardCount] = {};
    for (const auto &[a, b] : draws) {
        // Checked before the draws are used as indices into seen below.
        QVERIFY(a >= 0 && a < GameRules::CardCount);
        QVERIFY(b >= 0 && b < GameRules::CardCount);
        ++seen[a];
        ++seen[b];
    }
    // Each of the numbers turns up at least once with seed 42. That is a property of this seed's
    // draws, so a change to how they are made may call for another seed here.
    for (int count : seen)
        QVERIFY(count > 0);
}

QTEST_GUILESS_MAIN(tst_GameRules)
#include "tst_gamerules.moc"
