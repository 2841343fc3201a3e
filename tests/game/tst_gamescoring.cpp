// SPDX-License-Identifier: MIT
#include "gameplay.h"

#include <QTest>

#include <memory>

// Pairs, mistakes and points, and what a completed deal adds.
class tst_GameScoring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A game at level 1 whose preview has ended.
    void init()
    {
        // Each test function and data row gets a fresh GamePlay, so points, mistakes and time
        // never carry over from one case to the next.
        m_play = std::make_unique<GamePlay>();
        m_play->start(1);
        m_play->tick();
    }
    void cleanup() { m_play.reset(); }

    void wrongPair_data();
    void wrongPair();
    void rightPair();
    void ignoredClicks();
    void dealComplete_data();
    void dealComplete();
    void nextDealIsFaster_data();
    void nextDealIsFaster();

private:
    std::unique_ptr<GamePlay> m_play;
};

// A mistake costs 5 points from a start of 100 and the points stop at 0. After 19 mistakes 100 -
// 95 leaves 5 and the next one takes it to 0; after 20 there is nothing left and the 21st leaves
// 0.
void tst_GameScoring::wrongPair_data()
{
    QTest::addColumn<int>("earlier"); // wrong pairs turned back before
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("100") << 0 << 100 << 95;
    QTest::newRow("5") << 19 << 5 << 0;
    QTest::newRow("0") << 20 << 0 << 0;
}

void tst_GameScoring::wrongPair()
{
    QFETCH(int, earlier);
    QFETCH(int, before);
    QFETCH(int, after);
    GamePlay &play = *m_play;
    // The pair must be turned back each time, since clicks are ignored while a wrong pair is on
    // show. Every turn back also takes 2 from the time, so 20 rounds leave 60 of the 100 and the
    // game is still running.
    for (int i = 0; i < earlier; ++i) {
        play.wrongPair();
        play.turnBack();
    }
    QCOMPARE(play.state().Punten, before);
    // Read before the clicks, to show that the wrong pair itself costs no time and that the 2 are
    // taken only when the cards turn back.
    const int time = play.state().TimeLeft;
    const int first = GamePlay::card(0, 0);
    const int second = GamePlay::card(1, 0);
    play.click(first);
    // With one card open, lastCard() holds its picture, here 0; once the second card settles the
    // pair it is back at -1.
    QCOMPARE(play.board().lastCard(), 0);
    QVERIFY(!play.cardTimer().enabled());
    QCOMPARE(play.game.phase(), Game::Phase::Play);
    play.click(second);
    QCOMPARE(play.game.phase(), Game::Phase::WrongPairShown);
    QVERIFY(play.board().isFaceUp(first) && play.board().isFaceUp(second));
    QVERIFY(play.cardTimer().enabled());
    QCOMPARE(play.state().Fouten, earlier + 1);
    QCOMPARE(play.state().Punten, after);
    QCOMPARE(play.board().lastCard(), -1);
    // The status is refreshed as soon as the pair is judged, without waiting for the turn back.
    QCOMPARE(play.shown.last(), (GamePlay::Shown{earlier + 1, after, 1}));
    QCOMPARE(play.state().TimeLeft, time);

    play.turnBack();
    QCOMPARE(play.game.phase(), Game::Phase::Play);
    QVERIFY(!play.board().isFaceUp(first) && !play.board().isFaceUp(second));
    QVERIFY(!play.cardTimer().enabled());
    QCOMPARE(play.state().TimeLeft, time - 2);
    // Turning back clears both references, whereas a right pair leaves them set.
    QCOMPARE(play.board().secondCard(), Board::NoCard);
    QCOMPARE(play.board().firstCard(), Board::NoCard);
    // A second tick of the card timer has nothing left to turn.
    play.turnBack();
    QCOMPARE(play.state().TimeLeft, time - 2);
}

void tst_GameScoring::rightPair()
{
    GamePlay &play = *m_play;
    play.pair(3);
    QVERIFY(play.board().isFaceUp(GamePlay::card(3, 0)) && play.board().isFaceUp(GamePlay::card(3, 1)));
    // 100 at the start plus 10 for the pair.
    QCOMPARE(play.state().Punten, 110);
    QCOMPARE(play.state().Fouten, 0);
    // The found pictures are a bit mask with one bit for each picture, so picture 3 alone gives 8.
    QCOMPARE(int(play.board().foundPictures()), 1 << 3);
    QVERIFY(!play.cardTimer().enabled());
    QCOMPARE(play.shown.last(), (GamePlay::Shown{0, 110, 1}));
    // A right pair leaves both references.
    QCOMPARE(play.board().firstCard(), GamePlay::card(3, 0));
    QCOMPARE(play.board().secondCard(), GamePlay::card(3, 1));
}

void tst_GameScoring::ignoredClicks()
{
    GamePlay &play = *m_play;
    // QVERIFY2 returns from the lambda only, so a failure here is recorded but the steps after it
    // still run.
    const auto unchanged = [&play](int card, const char *what) {
        const QString before = play.line();
        play.click(card);
        QVERIFY2(play.line() == before, what);
    };
    // init() has already ended the preview, so the game is started anew to get a click in before
    // the first tick.
    play.start(1);
    unchanged(GamePlay::card(4, 0), "preview");
    play.tick();
    // Each state is built on the one before. The wrong pair has to be turned back before pair(2),
    // or the clicks of that pair would be ignored as well.
    play.wrongPair();
    unchanged(GamePlay::card(4, 0), "wrong pair on show");
    play.turnBack();
    play.pair(2);
    unchanged(GamePlay::card(2, 0), "found pair");
    play.click(GamePlay::card(5, 0));
    unchanged(GamePlay::card(5, 0), "open first card");
    // The second click on the open card neither closes it nor counts as a pair: picture 5 still
    // waits for its partner.
    QCOMPARE(play.board().lastCard(), 5);
}

void tst_GameScoring::dealComplete_data()
{
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<int>("pointsBeforeBonus"); // 100, 10 a pair, -5 a mistake
    QTest::addColumn<int>("points");            // 37 time left, 500/250/0 for the mistakes
    // Six pairs make 100 + 60 = 160, then 37 for the time and 500 for no mistakes give 697. One
    // mistake gives 155 + 37 + 250 = 442, and two give 150 + 37 + 0 = 187.
    QTest::newRow("no mistake") << 0 << 160 << 697;
    QTest::newRow("one mistake") << 1 << 155 << 442;
    QTest::newRow("two mistakes") << 2 << 150 << 187;
}

void tst_GameScoring::dealComplete()
{
    QFETCH(int, mistakes);
    QFETCH(int, pointsBeforeBonus);
    QFETCH(int, points);
    GamePlay &play = *m_play;
    for (int i = 0; i < mistakes; ++i) {
        play.wrongPair();
        play.turnBack();
    }
    // Leaves only picture 5, so that the pair() further down completes the deal after the callback
    // is in place.
    play.pairs(5);
    play.runDownTo(37);
    // While the level message is open: all faces up, the clocks off, the
    // status as it was before the deal's bonuses.
    GamePlay::Shown shownDuringMessage{};
    bool allUp = false;
    bool clocksOff = false;
    Game::Phase phase = Game::Phase::Idle;
    // This runs while pair(5) is still busy. The values are kept and compared afterwards, because
    // by the time pair() returns the next deal has replaced the faces, the clocks and the phase.
    play.onMessage = [&](const QString &) {
        shownDuringMessage = play.shown.last();
        allUp = play.allFaces(true);
        clocksOff = !play.gameTimer().enabled() && !play.cardTimer().enabled();
        phase = play.game.phase();
    };
    play.pair(5);
    QCOMPARE(play.messages, QStringList{QStringLiteral("Je gaat nu naar niveau 2")});
    QCOMPARE(shownDuringMessage, (GamePlay::Shown{mistakes, pointsBeforeBonus, 1}));
    QVERIFY(allUp);
    QVERIFY(clocksOff);
    QCOMPARE(phase, Game::Phase::DealComplete);
    QCOMPARE(play.state().Punten, points);
    QCOMPARE(play.state().Level, 2);
    QCOMPARE(play.shown.last(), (GamePlay::Shown{0, points, 2}));
    // The next deal: preview of 3500 ms, then a play tick of 275 ms.
    QCOMPARE(play.game.phase(), Game::Phase::Preview);
    QCOMPARE(play.gameTimer().interval(), 3500);
    QVERIFY(play.gameTimer().enabled());
    QVERIFY(!play.state().Ingame);
    QCOMPARE(play.state().TimeLeft, 100);
    QCOMPARE(int(play.board().foundPictures()), 0);
    QCOMPARE(play.state().Fouten, 0);
    play.tick();
    QCOMPARE(play.gameTimer().interval(), 275);
    // A score is offered when a game ends, not when a deal does.
    QCOMPARE(play.offered, 0);
}

void tst_GameScoring::nextDealIsFaster_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("preview"); // of the next deal, at the raised level
    QTest::addColumn<int>("playTick");
    // The intervals belong to level item + 1: starting at 1, the deal that follows is at level 2
    // and has a 3500 ms preview and 275 ms ticks.
    QTest::newRow("Beginner to 2") << 1 << 3500 << 275;
    QTest::newRow("Gevorderde to 6") << 5 << 2500 << 125;
    QTest::newRow("Expert to 11") << 10 << 2272 << 90;
}

void tst_GameScoring::nextDealIsFaster()
{
    QFETCH(int, item);
    QFETCH(int, preview);
    QFETCH(int, playTick);
    GamePlay &play = *m_play;
    play.start(item);
    play.tick();
    // The deal completes inside this call, so the clock already holds the preview of the next deal
    // when it returns.
    play.pairs(GameRules::PictureCount);
    QCOMPARE(play.messages, QStringList{GameRules::levelMessage(item + 1)});
    QCOMPARE(play.gameTimer().interval(), preview);
    play.tick();
    QCOMPARE(play.gameTimer().interval(), playTick);
    // The card timer shares the play tick's interval, so wrong pairs also turn back sooner at
    // higher levels.
    QCOMPARE(play.cardTimer().interval(), playTick);
}

QTEST_GUILESS_MAIN(tst_GameScoring)
#include "tst_gamescoring.moc"
