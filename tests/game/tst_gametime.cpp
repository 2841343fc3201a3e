// SPDX-License-Identifier: MIT
#include "gameplay.h"

#include <QTest>

#include <memory>

// The time left, the clocks, and the end of a game.
class tst_GameTime : public QObject
{
    Q_OBJECT

public:
    // The message that is open when the program ends.
    enum class OpenBox { Level, GameOver, Bonus };
    Q_ENUM(OpenBox)

private Q_SLOTS:
    void init() { m_play = std::make_unique<GamePlay>(); }
    void cleanup() { m_play.reset(); }

    void turnBackLowersTimeNotBelowZero();
    void gameOver_data();
    void gameOver();
    void gameOverKeepsWrongPairFaceUp();
    void sixthPairAfterEmptiedTime();
    void programEndsDuringAMessage_data();
    void programEndsDuringAMessage();
    void clocksDriveTheGame();

private:
    std::unique_ptr<GamePlay> m_play;
};

void tst_GameTime::turnBackLowersTimeNotBelowZero()
{
    GamePlay &play = *m_play;
    int lastSignalled = -1;
    QObject::connect(&play.game, &Game::timeLeftChanged, [&](int left) { lastSignalled = left; });
    play.start(1);
    QCOMPARE(lastSignalled, 100);
    play.tick();
    play.runDownTo(1);
    QCOMPARE(lastSignalled, 1);
    play.wrongPair();
    play.turnBack();
    QCOMPARE(play.state().TimeLeft, 0);
    QCOMPARE(lastSignalled, 0);
    QVERIFY(!play.state().GameOver); // the next tick ends the game
    play.tick();
    QVERIFY(play.state().GameOver);
    QCOMPARE(play.state().TimeLeft, 0);
}

void tst_GameTime::gameOver_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("pairs"); // found before the time runs out, 10 points each
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("finalPoints");
    QTest::newRow("Beginner: no bonus") << 1 << 3 << QStringList{" G a m e   o v e r ! "} << 130;
    QTest::newRow("Gevorderde 130") << 5 << 3
        << QStringList{" G a m e   o v e r ! ",
                       "Start niveau bonus 5%\n\r\n\rPunten : 130\n\rBonus : 6\n\rTotaal : 136"} << 136;
    QTest::newRow("Expert 150") << 10 << 5
        << QStringList{" G a m e   o v e r ! ",
                       "Start niveau bonus 10%\n\r\n\rPunten : 150\n\rBonus : 15\n\rTotaal : 165"} << 165;
    QTest::newRow("Oefenen: no points, no bonus") << 0 << 3 << QStringList{" G a m e   o v e r ! "} << 100;
}

void tst_GameTime::gameOver()
{
    QFETCH(int, item);
    QFETCH(int, pairs);
    QFETCH(QStringList, messages);
    QFETCH(int, finalPoints);
    GamePlay &play = *m_play;
    play.start(item);
    play.tick();
    play.pairs(pairs);
    bool clocksOffDuringMessages = true;
    bool offeredDuringMessages = false;
    play.onMessage = [&](const QString &) {
        clocksOffDuringMessages = clocksOffDuringMessages && !play.gameTimer().enabled() && !play.cardTimer().enabled();
        offeredDuringMessages = offeredDuringMessages || play.offered != 0;
    };
    // Practice ticks don't lower the time; turned-back pairs do.
    while (item == 0 && play.state().TimeLeft > 0) {
        play.wrongPair(3, 4);
        play.turnBack();
    }
    for (int tick = 0; tick < 100 && !play.state().GameOver; ++tick)
        play.tick();
    QCOMPARE(play.game.phase(), Game::Phase::GameOver);
    QVERIFY(play.state().GameOver);
    QVERIFY(!play.state().Ingame);
    QCOMPARE(play.state().TimeLeft, 0);
    QCOMPARE(play.messages, messages);
    QVERIFY(clocksOffDuringMessages);
    QCOMPARE(play.state().Punten, finalPoints);
    // Then the status shows the final points and level, and the score is
    // offered once, after the messages.
    QCOMPARE(play.shown.last(), (GamePlay::Shown{0, finalPoints, item == 0 ? 1 : item}));
    QCOMPARE(play.offered, 1);
    QVERIFY(!offeredDuringMessages);
    QVERIFY(!play.game.dealRunning());
    // Both clocks are off, and a click changes nothing until a new game.
    const QString over = play.line();
    play.click(0);
    QCOMPARE(play.line(), over);
    QCOMPARE(play.board().lastCard(), -1);
    QCOMPARE(play.offered, 1);
}

void tst_GameTime::gameOverKeepsWrongPairFaceUp()
{
    GamePlay &play = *m_play;
    play.start(1);
    play.tick();
    play.runDownTo(1);
    play.wrongPair();
    play.tick();
    QVERIFY(play.state().GameOver);
    QVERIFY(!play.cardTimer().enabled());
    QVERIFY(play.board().isFaceUp(GamePlay::card(0, 0)) && play.board().isFaceUp(GamePlay::card(1, 0)));
    QCOMPARE(play.state().Fouten, 1);
    // A new game shows all faces anyway.
    play.start(1);
    QVERIFY(play.allFaces(true));
}

void tst_GameTime::sixthPairAfterEmptiedTime()
{
    GamePlay &play = *m_play;
    play.start(1);
    play.tick();
    for (int picture = 1; picture < 5; ++picture)
        play.pair(picture);
    play.runDownTo(2);
    play.wrongPair(0, 5);
    play.turnBack();
    QCOMPARE(play.state().TimeLeft, 0);
    // Both last pairs found before the next tick: the deal still counts.
    play.pair(0);
    const int before = play.state().Punten;
    play.pair(5);
    QCOMPARE(play.messages, QStringList{QStringLiteral("Je gaat nu naar niveau 2")});
    QCOMPARE(play.state().Punten, before + 10 + 0 + 250); // no time left, one mistake
    QCOMPARE(play.state().Level, 2);
    QVERIFY(!play.state().GameOver);
    QCOMPARE(play.state().TimeLeft, 100);
}

void tst_GameTime::programEndsDuringAMessage_data()
{
    QTest::addColumn<OpenBox>("during");
    QTest::addColumn<QStringList>("messages");
    const QString gameOver = QStringLiteral(" G a m e   o v e r ! ");
    QTest::newRow("level message") << OpenBox::Level << QStringList{QStringLiteral("Je gaat nu naar niveau 11")};
    QTest::newRow("game-over message") << OpenBox::GameOver << QStringList{gameOver};
    QTest::newRow("bonus message")
        << OpenBox::Bonus
        << QStringList{gameOver, QStringLiteral("Start niveau bonus 10%\n\r\n\rPunten : 130\n\rBonus : 13\n\rTotaal : 143")};
}

// What a message leads to does not run once the program ends under it.
void tst_GameTime::programEndsDuringAMessage()
{
    QFETCH(OpenBox, during);
    QFETCH(QStringList, messages);
    GamePlay &play = *m_play;
    play.start(10);
    play.tick();
    play.onMessage = [&](const QString &text) {
        const OpenBox box = text.startsWith(QLatin1String("Je gaat")) ? OpenBox::Level
                            : text.contains(QLatin1String("G a m e")) ? OpenBox::GameOver
                                                                      : OpenBox::Bonus;
        play.goOn = box != during;
    };
    const int shownBefore = int(play.shown.size());
    if (during == OpenBox::Level) {
        play.pairs(GameRules::PictureCount);
        // No next deal starts.
        QVERIFY(!play.gameTimer().enabled());
        QCOMPARE(int(play.board().foundPictures()), int(GameRules::AllPairsFound));
        QCOMPARE(play.shown.size(), shownBefore + GameRules::PictureCount);
    } else {
        play.pairs(3);
        play.runDownTo(0);
        QVERIFY(play.state().GameOver);
        QCOMPARE(play.state().Punten, 130); // no bonus added
    }
    QCOMPARE(play.messages, messages);
    QCOMPARE(play.offered, 0);
}

// The clocks tick from the event loop, as they do inside every box's wait
// that the game has not stopped them for.
void tst_GameTime::clocksDriveTheGame()
{
    GamePlay &play = *m_play;
    play.start(10);
    play.tick(); // the preview of 5 s ends by hand; play ticks are 95 ms
    QTRY_VERIFY_WITH_TIMEOUT(play.state().TimeLeft <= 97, 10000);
    QVERIFY(play.shown.size() >= 3);
    // A wrong pair is turned back by CardTimer, once.
    play.wrongPair();
    QVERIFY(play.cardTimer().enabled());
    QTRY_VERIFY_WITH_TIMEOUT(!play.cardTimer().enabled(), 10000);
    QVERIFY(!play.board().isFaceUp(GamePlay::card(0, 0)) && !play.board().isFaceUp(GamePlay::card(1, 0)));
    QCOMPARE(play.board().secondCard(), Board::NoCard);
    // And the time runs out by itself.
    QTRY_VERIFY_WITH_TIMEOUT(play.state().GameOver, 30000);
    QCOMPARE(play.messages, (QStringList{GameRules::gameOverMessage(), GameRules::bonusMessage(10, 95, GameRules::startLevelBonus(95, 10))}));
    QCOMPARE(play.offered, 1);
}

QTEST_GUILESS_MAIN(tst_GameTime)
#include "tst_gametime.moc"
