// SPDX-License-Identifier: MIT
#include "formplay.h"

#include <QMap>
#include <QTemporaryDir>

#include <memory>

using Platform::ImageControl;
using namespace FormPlay;

// Play without a mouse: the focus frame on the board's places, and turn keys
// that do what a click on the card there does.
class tst_KeyboardPlay : public QObject
{
    Q_OBJECT

public:
    // Where a game stands when a case acts.
    enum class Moment { Preview, Play, WrongPair, NextDeal };
    // Q_ENUM makes the type known to Qt's meta-object system, so it can serve as a test data
    // column and be fetched with QFETCH.
    Q_ENUM(Moment)

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Set before the first form exists, so that settings go to the temporary folder and the
        // player's own are left alone.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    void init()
    {
        // make_unique builds the new fixture before the assignment drops the old one, so the reset
        // keeps two from existing at once.
        m_play.reset();
        m_play = std::make_unique<Fixture>();
    }
    void cleanup() { m_play.reset(); }

    void focusMovesOverPlaces_data();
    void focusMovesOverPlaces();
    void keyTurnIsAClick_data();
    void keyTurnIsAClick();
    void mouseHidesFocusFrame();
    void keysOutsideAGame();

private:
    TTwinGlimpseForm &form() const { return *m_play->form; }
    Game &game() const { return m_play->form->game(); }
    BoardFocusFrame *focusFrame() const { return child<BoardFocusFrame>(form(), "BoardFocusFrame"); }
    // HandleCardClick takes a card number, which is the index in the fixture's list; a card that
    // is not in the list gives -1.
    int numberOf(ImageControl *card) const { return int(m_play->cards.indexOf(card)); }

    QTemporaryDir m_config;
    std::unique_ptr<Fixture> m_play;
};

void tst_KeyboardPlay::focusMovesOverPlaces_data()
{
    QTest::addColumn<Moment>("state");
    QTest::addColumn<QString>("keys"); // L R U D
    // Keypad arrows (NumLock off) come with the keypad modifier on X11.
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("place");
    // Places count row by row, four to a row and three rows, so right adds 1 and down adds 4. A
    // move past an edge does nothing. "RRDLDU" goes 0, 1, 2, 6, 5, 9 and back up to 5.
    QTest::newRow("starts top left") << Moment::Preview << "" << false << 0;
    QTest::newRow("left and up stop at the corner") << Moment::Preview << "LULU" << false << 0;
    QTest::newRow("along the row to the right edge") << Moment::Play << "RRRRR" << false << 3;
    QTest::newRow("down the column to the bottom edge") << Moment::Play << "DDDD" << false << 8;
    QTest::newRow("bottom right stops both ways") << Moment::Play << "RRRRDDDD" << false << 11;
    QTest::newRow("keypad arrows") << Moment::Play << "RRDLDU" << true << 5;
    QTest::newRow("round and back") << Moment::WrongPair << "RRRDDLU" << false << 6;
    QTest::newRow("bottom edge, then up again") << Moment::WrongPair << "RDDDU" << false << 5;
    QTest::newRow("stays on its place across the shuffle") << Moment::NextDeal << "RD" << false << 5;
}

// The frame moves in every state of a game; a turn key turns a card only
// where a click would.
void tst_KeyboardPlay::focusMovesOverPlaces()
{
    QFETCH(Moment, state);
    QFETCH(QString, keys);
    QFETCH(bool, keypad);
    QFETCH(int, place);
    startGame(form(), 1);
    // Calling the handler directly ends the preview at once, without waiting for the clock.
    if (state != Moment::Preview)
        game().HandleGameTimer();
    // Two cards with different tags, so the arrows are pressed while the wrong pair is on show.
    if (state == Moment::WrongPair) {
        game().HandleCardClick(numberOf(cardsOf(form(), 0).at(0)));
        game().HandleCardClick(numberOf(cardsOf(form(), 1).at(0)));
    }
    const QMap<QChar, Qt::Key> arrows{{u'L', Qt::Key_Left}, {u'R', Qt::Key_Right}, {u'U', Qt::Key_Up}, {u'D', Qt::Key_Down}};
    for (QChar key : keys)
        QTest::keyClick(&form(), arrows.value(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    // The arrows have been pressed by now, so the frame stands on place 5 while the six pairs
    // complete the deal and the cards are shuffled under it. A game at level 2 proves that the new
    // deal has come.
    if (state == Moment::NextDeal) {
        for (int tag = 0; tag < GameRules::PictureCount; ++tag) {
            game().HandleCardClick(numberOf(cardsOf(form(), tag).at(0)));
            game().HandleCardClick(numberOf(cardsOf(form(), tag).at(1)));
        }
        QCOMPARE(game().state().Level, 2);
    }
    QCOMPARE(focusFrame()->place(), place);
    QVERIFY(!focusFrame()->isHidden());
    // The frame lies 5 pixels outside the card on every side, which makes it 115 by 115 around a
    // card of 105 by 105.
    const QRect card(BoardFocus::placeTopLeft(place), QSize(105, 105));
    QCOMPARE(focusFrame()->geometry(), card.adjusted(-5, -5, 5, 5));

    ImageControl *focused = cardAtPlace(form(), place);
    QVERIFY(focused);
    QCOMPARE(focused->pos(), card.topLeft());
    // After the shuffle the new deal normally starts in its preview, where Ingame is false and a
    // key must turn nothing. Asking Ingame keeps the expectation right if that preview has already
    // ended.
    const bool turnable = state == Moment::Play || (state == Moment::NextDeal && game().state().Ingame);
    const QString before = gameState(form());
    QTest::keyClick(&form(), Qt::Key_Space);
    if (turnable) {
        QVERIFY(faceUp(form(), focused));
        QCOMPARE(m_play->cards.value(form().board().firstCard()), focused);
    } else {
        QCOMPARE(gameState(form()), before);
    }
    // Turning a card, or trying to, leaves the frame where it is.
    QCOMPARE(focusFrame()->place(), place);
}

void tst_KeyboardPlay::keyTurnIsAClick_data()
{
    QTest::addColumn<QStringList>("steps"); // card numbers; "tick" and "turn back" run the timers
    QTest::addColumn<int>("key"); // Qt::Key_Enter is the keypad's, with the keypad modifier
    // Only the last step acts in the state named by the row; the steps before it lead there. Cards
    // 2n and 2n + 1 form a pair, so 4 and 5 match while 4 and 0 do not.
    QTest::newRow("during the preview") << QStringList{"4"} << int(Qt::Key_Space);
    QTest::newRow("first card") << QStringList{"tick", "4"} << int(Qt::Key_Space);
    QTest::newRow("right pair") << QStringList{"tick", "4", "5"} << int(Qt::Key_Return);
    QTest::newRow("wrong pair") << QStringList{"tick", "4", "0"} << int(Qt::Key_Enter);
    QTest::newRow("while a wrong pair shows") << QStringList{"tick", "4", "0", "7"} << int(Qt::Key_Space);
    QTest::newRow("open first card again") << QStringList{"tick", "9", "9"} << int(Qt::Key_Space);
    QTest::newRow("found pair") << QStringList{"tick", "2", "3", "2"} << int(Qt::Key_Space);
    // Card 0 is closed again after the turn back, so this time the click opens it as a first card.
    QTest::newRow("after the turn back") << QStringList{"tick", "4", "0", "turn back", "0"} << int(Qt::Key_Space);
    QTest::newRow("sixth pair completes the deal")
        << QStringList{"tick", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"} << int(Qt::Key_Space);
}

// The same steps on two boards with the same deal: one played with the
// keys, the other with the mouse, compared after every step.
void tst_KeyboardPlay::keyTurnIsAClick()
{
    QFETCH(QStringList, steps);
    QFETCH(int, key);
    // Both forms get the same fixed seed, so they shuffle alike. With different deals the
    // comparison of the two states would mean nothing.
    const auto sameSeed = [] { return std::uint64_t(42); };
    TTwinGlimpseForm keys(sameSeed);
    TTwinGlimpseForm mouse(sameSeed);
    keys.HandleNewGame(child<QAction>(keys, "Level01MenuItem"));
    mouse.HandleNewGame(child<QAction>(mouse, "Level01MenuItem"));
    const QList<ImageControl *> mouseCards = cards(mouse);
    // Checks that premise first: every card must lie on the same place in both windows before a
    // step is played.
    for (int i = 0; i < GameRules::CardCount; ++i) {
        QCOMPARE(mouse.board().placeOf(i), keys.board().placeOf(i));
        QCOMPARE(mouseCards.at(i)->pos(), cards(keys).at(i)->pos());
    }
    QCOMPARE(gameState(keys), gameState(mouse));
    for (const QString &step : std::as_const(steps)) {
        // The timers are run by hand on both boards in the same step, so neither gets ahead of the
        // other.
        if (step == QLatin1String("tick")) {
            keys.game().HandleGameTimer();
            mouse.game().HandleGameTimer();
        } else if (step == QLatin1String("turn back")) {
            keys.game().HandleCardTimer();
            mouse.game().HandleCardTimer();
        } else {
            const int card = step.toInt();
            // The keys reach a card through its place, the mouse through its widget, so the card
            // number is translated to a place for the keyboard board only.
            keyToPlace(keys, keys.board().placeOf(card));
            QTest::keyClick(&keys, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QTest::mouseClick(mouseCards.at(card), Qt::LeftButton);
        }
        QCOMPARE(gameState(keys), gameState(mouse));
    }
}

void tst_KeyboardPlay::mouseHidesFocusFrame()
{
    BoardFocusFrame *frame = focusFrame();
    startGame(form(), 1);
    game().HandleGameTimer();
    QTest::keyClick(&form(), Qt::Key_Right);
    QCOMPARE(frame->place(), 1);
    // The click is on place 6 while the frame stands on 1, which shows that the mouse hides the
    // frame without moving it.
    click(cardAtPlace(form(), 6));
    QVERIFY(frame->isHidden());
    QVERIFY(faceUp(form(), cardAtPlace(form(), 6)));
    // The first key shows the frame where it was, turning nothing.
    const QString before = gameState(form());
    // The card on place 6 is open as first card, so if this key did turn the card under the frame,
    // it would settle a pair and change the state.
    QTest::keyClick(&form(), Qt::Key_Space);
    QVERIFY(!frame->isHidden());
    QCOMPARE(frame->place(), 1);
    QCOMPARE(gameState(form()), before);
    QTest::keyClick(&form(), Qt::Key_Down);
    // Now that the frame is visible again, arrows move it as before: one row down from place 1 is
    // 1 + 4 = 5.
    QCOMPARE(frame->place(), 5);
    // A new game starts at the top left again.
    startGame(form(), 5);
    QCOMPARE(frame->place(), 0);
    QVERIFY(!frame->isHidden());
}

void tst_KeyboardPlay::keysOutsideAGame()
{
    BoardFocusFrame *frame = focusFrame();
    QVERIFY(frame->isHidden());
    const QString idle = gameState(form());
    // Without a game neither arrows nor turn keys may bring up the frame or touch the board.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(&form(), key);
    QVERIFY(frame->isHidden());
    QCOMPARE(gameState(form()), idle);

    // Modified arrows are not the board's, in a game either.
    startGame(form(), 1);
    // Plain arrows would have moved the frame to 1 and then to 5; with Alt or Ctrl held it stays
    // at 0.
    QTest::keyClick(&form(), Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(&form(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(frame->place(), 0);

    game().HandleGameTimer();
    runTimeDownTo(form(), 1);
    game().HandleGameTimer(); // game over
    QVERIFY(game().state().GameOver);
    QVERIFY(frame->isHidden());
    // After the end of a game a key does not bring the frame back, as it does after a mouse click
    // during one.
    QTest::keyClick(&form(), Qt::Key_Right);
    QVERIFY(frame->isHidden());
}


// The test sends key and mouse events to real widgets, so it needs a full QApplication.
QTEST_MAIN(tst_KeyboardPlay)
#include "tst_keyboardplay.moc"
