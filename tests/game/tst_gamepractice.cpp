// SPDX-License-Identifier: MIT
#include "gameplay.h"

#include <QTest>

#include <memory>

// Practice: one deal without points, whose time only turned-back pairs take.
class tst_GamePractice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A practice game whose preview has ended.
    void init()
    {
        m_play = std::make_unique<GamePlay>();
        m_play->start(Game::PracticeItem);
        m_play->tick();
    }
    void cleanup() { m_play.reset(); }

    void scoresNothing();
    void endsAfterFiftyTurnedBackPairs();
    void dealComplete();

private:
    std::unique_ptr<GamePlay> m_play;
};

void tst_GamePractice::scoresNothing()
{
    GamePlay &play = *m_play;
    QVERIFY(play.state().Oefenen);
    play.wrongPair();
    QVERIFY(play.cardTimer().enabled());
    QCOMPARE(play.state().Fouten, 0);
    QCOMPARE(play.state().Punten, 100);
    // Turning back a wrong pair takes 2 from TimeLeft, 100 to 98. It is the only cost of a mistake
    // here, as points and mistakes stay as they were.
    play.turnBack();
    QCOMPARE(play.state().TimeLeft, 98);
    // In a scored game ten ticks would lower the time by 10; here it stays at 98.
    for (int i = 0; i < 10; ++i)
        play.tick();
    QCOMPARE(play.state().TimeLeft, 98);
    play.pair(2);
    QCOMPARE(play.state().Punten, 100);
    QCOMPARE(play.shown.last(), (GamePlay::Shown{0, 100, 1}));
}

void tst_GamePractice::endsAfterFiftyTurnedBackPairs()
{
    GamePlay &play = *m_play;
    // Fifty pairs at 2 each use up the 100. After round i the time left is 100 - 2 * (i + 1), so 2
    // remain after the 49th pair.
    for (int i = 0; i < 50; ++i) {
        play.wrongPair();
        play.turnBack();
        // Also holds in the last round: the turning back itself does not end the game, the next
        // tick does.
        QVERIFY(!play.state().GameOver);
        play.tick();
        // The last round is left out because its tick ends the game, which is checked after the
        // loop.
        if (i < 49)
            QCOMPARE(play.state().TimeLeft, 100 - 2 * (i + 1));
    }
    QVERIFY(play.state().GameOver);
    QCOMPARE(play.messages, QStringList{QStringLiteral(" G a m e   o v e r ! ")});
    QCOMPARE(play.state().Punten, 100);
    QCOMPARE(play.state().Fouten, 0);
    QCOMPARE(play.shown.last(), (GamePlay::Shown{0, 100, 1}));
    QCOMPARE(play.offered, 1);
}

void tst_GamePractice::dealComplete()
{
    GamePlay &play = *m_play;
    play.pairs(GameRules::PictureCount);
    // Practice stops here, while a scored game goes straight on to the next deal's preview.
    QCOMPARE(play.game.phase(), Game::Phase::DealComplete);
    QVERIFY(!play.gameTimer().enabled());
    QVERIFY(!play.cardTimer().enabled());
    QVERIFY(play.messages.isEmpty());
    // Stays true although both clocks are off, so Ingame alone does not tell that cards can be
    // turned; the phase does.
    QVERIFY(play.state().Ingame);
    QCOMPARE(play.state().Level, 1);
    QCOMPARE(play.state().Punten, 100);
    QVERIFY(play.allFaces(true));
    // The cards stay up and clicks do nothing until a level command.
    const QString done = play.line();
    play.click(0);
    QCOMPARE(play.line(), done);
    QVERIFY(!play.gameTimer().enabled());
    // Unlike the end by time, which offers once, a completed practice deal offers nothing.
    QCOMPARE(play.offered, 0);
}

QTEST_GUILESS_MAIN(tst_GamePractice)
#include "tst_gamepractice.moc"
