// SPDX-License-Identifier: MIT
#include "gameplay.h"

#include "platform/core/exception.h"

#include <QTest>

#include <array>
#include <memory>
#include <utility>

// A game's start and the deal's preview.
class tst_GameDeal : public QObject
{
    Q_OBJECT

public:
    // Where a game stands when a level command comes.
    enum class Moment { Preview, Play, WrongPair };
    Q_ENUM(Moment)

private Q_SLOTS:
    // Runs before every data row too, so each row begins with an untouched game.
    void init() { m_play = std::make_unique<GamePlay>(); }
    void cleanup() { m_play.reset(); }

    void idle();
    void newGame_data();
    void newGame();
    void invalidLevel_data();
    void invalidLevel();
    void firstTickEndsThePreview();
    void everyDealShufflesTheLastArrangement();
    void levelCommandDropsOldGame_data();
    void levelCommandDropsOldGame();
    void newDealAcceptsLastFirstCard();

private:
    std::unique_ptr<GamePlay> m_play;
};

// Pins the state before the first level command: over and not in play, yet already with 100
// points. TimeLeft is 0 here and becomes 100 only when a game starts.
void tst_GameDeal::idle()
{
    GamePlay &play = *m_play;
    QCOMPARE(play.game.phase(), Game::Phase::Idle);
    QVERIFY(play.state().GameOver);
    QVERIFY(!play.state().Ingame);
    QVERIFY(!play.state().Oefenen);
    QCOMPARE(play.state().Punten, 100);
    QCOMPARE(play.state().Fouten, 0);
    QCOMPARE(play.state().Level, 0);
    QCOMPARE(int(play.state().Procentmore), 0);
    QCOMPARE(play.state().TimeLeft, 0);
    // Both clocks off, with their design intervals, under their names.
    QCOMPARE(play.cardTimer().objectName(), QStringLiteral("CardTimer"));
    QCOMPARE(play.gameTimer().objectName(), QStringLiteral("GameTimer"));
    QVERIFY(!play.gameTimer().enabled());
    QVERIFY(!play.cardTimer().enabled());
    // These intervals last only until a game sets its own: the start gives the game timer 5000,
    // and the end of the preview sets both timers for play.
    QCOMPARE(play.cardTimer().interval(), 1500);
    QCOMPARE(play.gameTimer().interval(), 6000);
    QVERIFY(!play.game.dealRunning());
    QCOMPARE(play.board().lastCard(), -1);
    // Unshuffled, all faces up.
    for (int card = 0; card < Board::CardCount; ++card)
        QCOMPARE(play.board().cardAt(card), Board().cardAt(card));
    QVERIFY(play.allFaces(true));

    // Clicking a card before any game does nothing.
    const QString before = play.line();
    play.click(0);
    QCOMPARE(play.line(), before);
    QVERIFY(play.shown.isEmpty());
}

// The command's item is not always the level: item 0 is practice and plays at level 1. Starting at
// 5 or 10 sets a percentage equal to the level, while level 1 sets none.
void tst_GameDeal::newGame_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("practice");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("percent");
    QTest::newRow("Oefenen") << 0 << true << 1 << 0;
    QTest::newRow("Beginner") << 1 << false << 1 << 0;
    QTest::newRow("Gevorderde") << 5 << false << 5 << 5;
    QTest::newRow("Expert") << 10 << false << 10 << 10;
}

void tst_GameDeal::newGame()
{
    QFETCH(int, item);
    QFETCH(bool, practice);
    QFETCH(int, level);
    QFETCH(int, percent);
    GamePlay &play = *m_play;
    bool fieldsSetBeforeTheDeal = false;
    // Looks at the state while the start is still under way: level and practice flag must already
    // be set when newGame is emitted, and the game timer must still be off. The lambda holds
    // references to locals, so it relies on nothing emitting newGame after the test function
    // returns.
    QObject::connect(&play.game, &Game::newGame, [&] {
        fieldsSetBeforeTheDeal = play.state().Level == level && play.state().Oefenen == practice && !play.gameTimer().enabled();
    });
    play.start(item);
    QVERIFY(fieldsSetBeforeTheDeal);
    QCOMPARE(play.game.phase(), Game::Phase::Preview);
    QCOMPARE(play.state().Oefenen, practice);
    QCOMPARE(play.state().Level, level);
    QCOMPARE(int(play.state().Procentmore), percent);
    QCOMPARE(play.state().Punten, 100);
    QCOMPARE(play.state().Fouten, 0);
    QVERIFY(!play.state().Ingame);
    QVERIFY(!play.state().GameOver);
    QCOMPARE(play.state().TimeLeft, 100);
    QVERIFY(play.gameTimer().enabled());
    // The same for every row: a game started at level 10 also previews for 5000, although
    // GameRules::previewInterval(10) is 2300.
    QCOMPARE(play.gameTimer().interval(), 5000);
    QVERIFY(!play.cardTimer().enabled());
    QVERIFY(play.game.dealRunning());
    // The status stays empty through the preview.
    QCOMPARE(play.cleared, 1);
    QVERIFY(play.shown.isEmpty());
    QVERIFY(play.allFaces(true));
    QVERIFY(play.messages.isEmpty());
}

void tst_GameDeal::invalidLevel_data()
{
    QTest::addColumn<int>("startedAt");
    QTest::newRow("Beginner") << 1;
    QTest::newRow("Oefenen") << 0;
}

void tst_GameDeal::invalidLevel()
{
    QFETCH(int, startedAt);
    GamePlay &play = *m_play;
    play.start(startedAt);
    play.tick();
    // Leaves one card open, so the checks below can tell whether the refused commands disturbed a
    // half-turned pair.
    play.click(GamePlay::card(2, 0));
    QCOMPARE(play.shown.size(), 1);
    // 2 and 3 are refused although they are levels a game can reach; the items that start one in
    // these tests are 0, 1, 5 and 10.
    for (const int item : {-1, 2, 3, 100}) {
        try {
            play.game.HandleNewGame(item);
            QFAIL("no error raised");
        } catch (const Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("Error: Invalid level!"));
        }
    }
    // The status cleared and the practice flag set; the game itself goes on untouched.
    QCOMPARE(play.cleared, 5);
    QVERIFY(play.shown.isEmpty());
    // False in both rows, also where the game was started as practice with the flag true.
    QVERIFY(!play.state().Oefenen);
    QVERIFY(play.state().Ingame);
    QCOMPARE(play.state().Level, 1);
    // lastCard() gives a picture number: card(2, 0) was clicked, so it is 2.
    QCOMPARE(play.board().lastCard(), 2);
    QVERIFY(play.gameTimer().enabled());
    QCOMPARE(play.gameTimer().interval(), 500);
}

// The first tick of the game timer does not count time. It closes the cards, sets both timers to
// the interval for play (95 at level 10) and shows the status for the first time; the second tick
// is the first to lower TimeLeft.
void tst_GameDeal::firstTickEndsThePreview()
{
    GamePlay &play = *m_play;
    play.start(10);
    play.tick();
    QCOMPARE(play.game.phase(), Game::Phase::Play);
    QVERIFY(play.state().Ingame);
    QCOMPARE(play.gameTimer().interval(), 95);
    QCOMPARE(play.cardTimer().interval(), 95);
    QVERIFY(play.gameTimer().enabled());
    QVERIFY(!play.cardTimer().enabled());
    QCOMPARE(play.state().TimeLeft, 100); // not lowered on this tick
    QVERIFY(play.allFaces(false));
    QCOMPARE(play.shown, (QList<GamePlay::Shown>{{0, 100, 10}}));
    play.tick();
    QCOMPARE(play.state().TimeLeft, 99);
    QCOMPARE(play.shown.size(), 2);
    // One card turned: only it shows its face.
    play.click(7);
    for (int card = 0; card < Board::CardCount; ++card)
        QCOMPARE(play.board().isFaceUp(card), card == 7);
}

void tst_GameDeal::everyDealShufflesTheLastArrangement()
{
    // Each deal asks for a seed of its own and shuffles what the last one left.
    std::uint64_t next = 7;
    // Built directly instead of through GamePlay to pass in the seeds. The counter is captured by
    // reference, so the test can read the next seed before the game takes it.
    Game game([&next] { return next++; });
    const auto places = [&game] {
        std::array<int, Board::CardCount> now{};
        for (int card = 0; card < Board::CardCount; ++card)
            now[card] = game.board().placeOf(card);
        return now;
    };
    // Redoes a shuffle independently of the board: each draw swaps the places of two cards, in the
    // order drawn. Starting from the arrangement before the deal shows that the game does not sort
    // the cards first.
    const auto shuffled = [](std::array<int, Board::CardCount> from, std::uint64_t seed) {
        for (const auto &[a, b] : GameRules::shuffleDraws(seed))
            std::swap(from[a], from[b]);
        return from;
    };
    for (int round = 0; round < 3; ++round) {
        const auto before = places();
        // Read before the command, since the deal moves the counter on.
        const std::uint64_t seed = next;
        game.HandleNewGame(1);
        QCOMPARE(places(), shuffled(before, seed));
        QVERIFY(places() != before);
    }
    // A completed deal lays the next one the same way.
    game.HandleGameTimer();
    const auto before = places();
    // Taken before the clicks because the last of them completes the deal and lays the next one at
    // once.
    const std::uint64_t seed = next;
    for (int picture = 0; picture < GameRules::PictureCount; ++picture) {
        game.HandleCardClick(GamePlay::card(picture, 0));
        game.HandleCardClick(GamePlay::card(picture, 1));
    }
    QCOMPARE(game.state().Level, 2);
    QCOMPARE(places(), shuffled(before, seed));
}

void tst_GameDeal::levelCommandDropsOldGame_data()
{
    QTest::addColumn<Moment>("during");
    QTest::newRow("preview") << Moment::Preview;
    QTest::newRow("wrong pair on show") << Moment::WrongPair;
    QTest::newRow("play") << Moment::Play;
}

void tst_GameDeal::levelCommandDropsOldGame()
{
    QFETCH(Moment, during);
    GamePlay &play = *m_play;
    play.start(10);
    // Brings the old game away from its starting values: a found pair, more points and a tick of
    // time gone. Without that, the checks after the new start could pass on leftovers.
    if (during != Moment::Preview) {
        play.tick();
        play.pair(3);
        play.tick();
    }
    if (during == Moment::WrongPair) {
        // Leaves two open cards waiting for the card timer.
        play.wrongPair();
        QCOMPARE(play.game.phase(), Game::Phase::WrongPairShown);
    }
    // Level 1 after level 10, so level, percentage and intervals all have to change back.
    play.start(1);
    QCOMPARE(play.game.phase(), Game::Phase::Preview);
    // If it kept running, the old pair's turning back would fall into the new preview.
    QVERIFY(!play.cardTimer().enabled());
    QCOMPARE(play.gameTimer().interval(), 5000);
    QVERIFY(play.gameTimer().enabled());
    QCOMPARE(play.state().Punten, 100);
    QCOMPARE(play.state().Level, 1);
    QCOMPARE(int(play.state().Procentmore), 0);
    QCOMPARE(play.state().TimeLeft, 100);
    QCOMPARE(int(play.board().foundPictures()), 0);
    QVERIFY(play.shown.isEmpty());
    QVERIFY(play.allFaces(true));
    QVERIFY(play.messages.isEmpty());
    QCOMPARE(play.offered, 0);
}

// firstCard() still names the card of the last pair after a new deal is laid. Clicking that same
// card must count as a fresh first card, not as a second click on an open one.
void tst_GameDeal::newDealAcceptsLastFirstCard()
{
    GamePlay &play = *m_play;
    play.start(1);
    play.tick();
    // Finding all six pairs lays the next deal by itself, so no level command comes between the
    // old first card and the new preview.
    play.pairs(GameRules::PictureCount);
    const int lastFirst = play.board().firstCard();
    QCOMPARE(lastFirst, GamePlay::card(5, 0));
    play.tick();
    play.click(lastFirst);
    QVERIFY(play.board().isFaceUp(lastFirst));
    // A picture number again, which is why it is compared with pictureOf() and not with the card.
    QCOMPARE(play.board().lastCard(), Board::pictureOf(lastFirst));
}

QTEST_GUILESS_MAIN(tst_GameDeal)
#include "tst_gamedeal.moc"
