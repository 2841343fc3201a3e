// SPDX-License-Identifier: MIT
#include "game/board.h"
#include "game/boardaccess.h"
#include "game/gamerules.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/imagecontrol.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using Platform::ImageControl;

namespace {

// What assistive technology was told, with the texts as they were when it
// was told only where the test reads them then (reading is what a screen
// reader does, and what the focus waits for).
struct Told
{
    QAccessible::Event type;
    // Stays valid as a key for textOf() after the event is gone, so a test can read the same
    // object again later.
    QAccessible::Id id;
    // Empty when the event was recorded without reading, so an empty name does not prove the
    // object had none.
    QString name;
    QString description;
};

// Shared by tell() and the tests, in the order the events came. cleanup() empties it, so no test
// sees another's events.
QList<Told> g_told;
// While false, tell() records focus and change events without touching their texts. Asking for the
// text counts as the screen reader's reading, so the recorder must keep quiet when a test wants an
// unread focus.
bool g_readAtOnce = true;

// Records four kinds of event and drops the rest, so that tests can count entries exactly. The id
// is stored with each entry because a later change must be matched to the very object that had the
// focus.
void tell(QAccessibleEvent *event)
{
    const QAccessible::Event type = event->type();
    if (type != QAccessible::Focus && type != QAccessible::ObjectShow && type != QAccessible::NameChanged
        && type != QAccessible::DescriptionChanged)
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface || iface->object()->objectName().startsWith(QLatin1String("Card")))
        return; // the cards' own names; the screen reader hears their stand-ins
    // A shown object is a notification whose text is taken at once, even when focus events are
    // left unread.
    const bool read = g_readAtOnce || type == QAccessible::ObjectShow;
    g_told.append({type, QAccessible::uniqueId(iface), read ? iface->text(QAccessible::Name) : QString(),
                   read ? iface->text(QAccessible::Description) : QString()});
}

// Reads the text as it is now, unlike the copies in g_told. The call is itself a reading, so it
// can release a change that was waiting for the focus to be read. An id without an interface gives
// "<gone>", which no expected text matches.
QString textOf(QAccessible::Id id, QAccessible::Text text)
{
    QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
    return iface ? iface->text(text) : QStringLiteral("<gone>");
}

} // namespace

// The board's keys and names on a bare panel, without the main window: the
// access only asks for turns, and the test answers like the game would.
class tst_BoardAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void namesFollowTheBoard();
    void keys_data();
    void keys();
    void statusKey();
    void clickAsksForItsCard();
    void focusFollowsItsCardOnceRead();
    void pairsAreToldWithTheScore_data();
    void pairsAreToldWithTheScore();
    void lastPairIsToldBeforeTheDealsEnd_data();
    void lastPairIsToldBeforeTheDealsEnd();
    void wrongPairTurningBackIsTold();

private:
    // Plays as the game does: turns what is asked for and scores it.
    void playLikeTheGame(bool scored);
    void turnByKey(int card);
    void moveTo(int card);
    Told lastOf(QAccessible::Event type) const;

    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);
    static QString nameOf(QObject *object);

    std::unique_ptr<QWidget> m_window;
    Board *m_board = nullptr;
    // Indexed by card number, not by place; after a shuffle the two differ, and Board::placeOf()
    // translates.
    QList<ImageControl *> m_cards;
    BoardAccess *m_access = nullptr;
    // The score playLikeTheGame() keeps in the game's stead. It is a member because the connected
    // lambda goes on changing it after that method has returned.
    int m_points = 0;
    int m_mistakes = 0;
};

// Builds everything anew for each test and each data row. The window is the parent of the panel,
// the board and the access, and the panel of the cards, so the raw pointers live exactly as long
// as m_window. No game is started: tests call setPlaying() and ResetBoardFocus() themselves or
// through playLikeTheGame().
void tst_BoardAccess::init()
{
    m_window = std::make_unique<QWidget>();
    auto *panel = new QWidget(m_window.get());
    m_board = new Board(m_window.get());
    m_cards.clear();
    for (int i = 0; i < Board::CardCount; ++i)
        m_cards << new ImageControl(panel);
    m_access = new BoardAccess(*m_board, m_cards, panel, m_window.get());
}

void tst_BoardAccess::cleanup()
{
    // Taken off before the window goes, so that events raised while the widgets are destroyed are
    // not recorded.
    Platform::setAccessibleEventObserver({});
    g_told.clear();
    g_readAtOnce = true;
    m_window.reset();
}

// Starts play at 100 points and answers each turnRequested at once, inside the key press or click
// that caused it. A wrong pair costs 5 points and a right one brings 10; in practice the points
// stay at 100. Call it once per test, since a second call would connect a second answer and turn
// each card twice.
void tst_BoardAccess::playLikeTheGame(bool scored)
{
    m_access->setPlaying(true);
    m_access->ResetBoardFocus();
    m_access->setScore(scored, 100, 0);
    m_points = 100;
    m_mistakes = 0;
    // The window is the context object, so the connection ends with it and the lambda never runs
    // on a destroyed board.
    connect(m_access, &BoardAccess::turnRequested, m_window.get(), [this, scored](int card) {
        const Board::Turn turn = m_board->turnCard(card);
        if (scored && turn == Board::Turn::WrongPair) {
            m_points -= 5;
            ++m_mistakes;
        }
        if (scored && turn == Board::Turn::RightPair)
            m_points += 10;
        // Passed on after every turn, also after the first card of a pair. It has to come before
        // dealCompleted(), because the last pair is told with the score that includes its own 10
        // points.
        m_access->setScore(scored, m_points, m_mistakes);
        if (m_board->allPairsFound())
            m_access->dealCompleted(scored ? 570 : 0, m_points + (scored ? 570 : 0));
    });
    // Installed last, so that the events of the setup above are not recorded.
    Platform::setAccessibleEventObserver(tell);
}

// Needs a visible frame: after HideBoardFocus() the first key only shows it, and a Space without
// any arrow before it would turn nothing.
void tst_BoardAccess::turnByKey(int card)
{
    moveTo(card);
    press(Qt::Key_Space);
}

// Walks the frame with arrow keys, first to the right row and then along the columns, and reads
// the place afresh after each press. From place 0 to place 5 that is Down, then Right. Each step
// also moves the focus, so it adds to g_told; a card already under the frame needs no press.
void tst_BoardAccess::moveTo(int card)
{
    const int place = m_board->placeOf(card);
    while (m_access->frame()->place() != place) {
        const int row = Board::placeRow(place) - Board::placeRow(m_access->frame()->place());
        const int column = Board::placeColumn(place) - Board::placeColumn(m_access->frame()->place());
        press(row > 0 ? Qt::Key_Down : row < 0 ? Qt::Key_Up : column > 0 ? Qt::Key_Right : Qt::Key_Left);
    }
}

// Searches from the newest entry back. Without a match it returns an InvalidEvent with id 0, which
// tests compare against to show that nothing was told.
Told tst_BoardAccess::lastOf(QAccessible::Event type) const
{
    for (auto it = g_told.crbegin(); it != g_told.crend(); ++it) {
        if (it->type == type)
            return *it;
    }
    return {QAccessible::InvalidEvent, 0, {}, {}};
}

// Hands the key straight to the access, so no window has to be shown or active. The result says
// whether the board took the key, not whether a card was turned.
bool tst_BoardAccess::press(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    return m_access->keyPressed(&event);
}

QString tst_BoardAccess::nameOf(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

void tst_BoardAccess::namesFollowTheBoard()
{
    // Cards 2p and 2p + 1 carry picture p and names count from one, so card 4 with picture 2 reads
    // "foto 3". Before any shuffle it lies in the second row and second column.
    QCOMPARE(nameOf(m_cards.at(4)), QStringLiteral("Kaart rij 2, kolom 2: open, foto 3"));
    m_board->ShuffleCards(42);
    for (int card = 0; card < Board::CardCount; ++card) {
        const int place = m_board->placeOf(card);
        QCOMPARE(nameOf(m_cards.at(card)), QStringLiteral("Kaart rij %1, kolom %2: open, foto %3")
                                               .arg(Board::placeRow(place) + 1)
                                               .arg(Board::placeColumn(place) + 1)
                                               .arg(Board::pictureOf(card) + 1));
    }
    m_board->ShowBackside(4);
    QVERIFY(nameOf(m_cards.at(4)).endsWith(QStringLiteral(": dicht")));
    // A found pair says so on both cards, until the next deal.
    m_board->ShowAllBacksides();
    // Cards 2 and 3 share picture 1, so the second turn completes a pair and both names change,
    // not just that of the card turned last.
    m_board->turnCard(2);
    m_board->turnCard(3);
    for (int card : {2, 3})
        QVERIFY2(nameOf(m_cards.at(card)).endsWith(QStringLiteral(": gevonden, foto 2")), qPrintable(nameOf(m_cards.at(card))));
    m_board->resetDeal();
    QVERIFY(nameOf(m_cards.at(3)).endsWith(QStringLiteral(": open, foto 2")));
    // Own photos are named by their files once the faces show them.
    m_access->setFaceNames({"a", "b", "strand", "d", "e", "f"});
    m_board->ShowPicture(4);
    QVERIFY2(nameOf(m_cards.at(4)).endsWith(QStringLiteral(": open, strand")), qPrintable(nameOf(m_cards.at(4))));
}

void tst_BoardAccess::keys_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("hidden");     // the mouse hid the frame first
    QTest::addColumn<QList<int>>("keys"); // the last one may turn
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat"); // of the last key
    QTest::addColumn<bool>("taken");      // the last key was the board's
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("turned"); // the place asked to turn, -1 for none
    // From place 0 this goes to 1 and then, one row of four further, to 5, where Space asks for
    // the turn.
    const QList<int> rightDownTurn{Qt::Key_Right, Qt::Key_Down, Qt::Key_Space};
    QTest::newRow("turn where the frame is") << true << false << rightDownTurn << 0 << false << true << 5 << 5;
    // Left at place 0 has nowhere to go, so both turning keys ask for the card at 0.
    QTest::newRow("Return and Enter turn too")
        << true << false << QList<int>{Qt::Key_Left, Qt::Key_Return, Qt::Key_Enter} << 0 << false << true << 0 << 0;
    QTest::newRow("keypad arrows") << true << false << rightDownTurn << int(Qt::KeypadModifier) << false << true << 5 << 5;
    // The repeated Space is still taken, so it goes to no one else, but asks for no turn.
    QTest::newRow("a held key is no series of turns") << true << false << rightDownTurn << 0 << true << true << 5 << -1;
    QTest::newRow("first key after the mouse only shows the frame")
        << true << true << QList<int>{Qt::Key_Space} << 0 << false << true << 0 << -1;
    // Up and Left stay at 0, then Down goes to 4 and 8 and the third Down stops there. A key that
    // cannot move the frame still counts as taken.
    QTest::newRow("edges stop the frame")
        << true << false << QList<int>{Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 0 << false
        << true << 8 << -1;
    QTest::newRow("between games the keys are not the board's") << false << false << rightDownTurn << 0 << false
                                                                << false << 0 << -1;
    // The modifier goes with every key of the row, so the arrows are refused as well and the frame
    // stays at 0.
    QTest::newRow("Alt belongs to the menus") << true << false << rightDownTurn << int(Qt::AltModifier) << false
                                              << false << 0 << -1;
    QTest::newRow("other keys") << true << false << QList<int>{Qt::Key_A} << 0 << false << false << 0 << -1;
}

void tst_BoardAccess::keys()
{
    QFETCH(bool, playing);
    QFETCH(bool, hidden);
    QFETCH(QList<int>, keys);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, taken);
    QFETCH(int, place);
    QFETCH(int, turned);
    // Shuffled so that card numbers and places differ; a request carrying the place instead of the
    // card would show up below.
    m_board->ShuffleCards(7);
    m_access->setPlaying(playing);
    m_access->ResetBoardFocus();
    if (hidden)
        m_access->HideBoardFocus();
    // Only listens. Nobody answers the requests here, so no card turns and the board stays as
    // shuffled.
    QSignalSpy turns(m_access, &BoardAccess::turnRequested);
    bool last = false;
    // Only the last key repeats; the arrows before it must move the frame as usual.
    for (int i = 0; i < keys.size(); ++i)
        last = press(keys.at(i), Qt::KeyboardModifiers(modifiers), autoRepeat && i == keys.size() - 1);
    QCOMPARE(last, taken);
    QCOMPARE(m_access->frame()->place(), place);
    QVERIFY(!m_access->frame()->isHidden());
    // The card asked for is the one that lies at the frame's place now.
    QList<int> asked;
    for (const QList<QVariant> &turn : std::as_const(turns))
        asked << m_board->placeOf(turn.at(0).toInt());
    if (turned < 0)
        QVERIFY(asked.isEmpty());
    else
        QCOMPARE(asked.last(), turned);
}

void tst_BoardAccess::statusKey()
{
    QSignalSpy status(m_access, &BoardAccess::statusRequested);
    // Before the first game there is nothing to tell.
    QVERIFY(!press(Qt::Key_T));
    // Enough for the status key to work; setPlaying() is not called here, so the status can be
    // asked for without a game in play.
    m_access->ResetBoardFocus();
    QVERIFY(press(Qt::Key_T));
    // Shift is let through, while Control and a held key are refused, which leaves two requests
    // for the five presses.
    QVERIFY(press(Qt::Key_T, Qt::ShiftModifier));
    QVERIFY(!press(Qt::Key_T, Qt::ControlModifier));
    QVERIFY(!press(Qt::Key_T, Qt::NoModifier, true));
    QCOMPARE(status.size(), 2);
}

void tst_BoardAccess::clickAsksForItsCard()
{
    // The bare panel has no layout, so each card gets its size and position here. The simulated
    // click goes to the middle of its widget.
    for (int card = 0; card < Board::CardCount; ++card)
        m_cards.at(card)->setGeometry(QRect(BoardFocus::placeTopLeft(m_board->placeOf(card)), QSize(105, 105)));
    m_window->resize(480, 360);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_access->setPlaying(true);
    m_access->ResetBoardFocus();
    QSignalSpy turns(m_access, &BoardAccess::turnRequested);
    QTest::mouseClick(m_cards.at(7), Qt::LeftButton);
    QCOMPARE(turns.size(), 1);
    QCOMPARE(turns.first().at(0).toInt(), 7);
    // The mouse hides the frame; it stays on its place for the next key.
    QVERIFY(m_access->frame()->isHidden());
    QCOMPARE(m_access->frame()->place(), BoardFocus::StartPlace);
}

// A change of the card under the focus is held back until the focus has been read, and then
// reported on the same object. The steps depend on when texts are read, so an extra look at the
// focus name before the first textOf() would change the outcome.
void tst_BoardAccess::focusFollowsItsCardOnceRead()
{
    playLikeTheGame(true);
    g_readAtOnce = false;
    // One step away and back gives a fresh focus event for place 0, recorded but not read.
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    const Told focus = lastOf(QAccessible::Focus);
    QVERIFY(focus.id);
    const int card = m_board->cardAt(0);
    // The end of the preview before the screen reader has read the focus: it
    // still hears the face that was shown.
    m_board->ShowAllBacksides();
    // Gives a delayed change the chance to come out too early; the next line shows that none did.
    QCoreApplication::processEvents();
    QCOMPARE(lastOf(QAccessible::NameChanged).type, QAccessible::InvalidEvent);
    // The first reading. It returns the face from before the backs were shown and, by reading,
    // lets the change go through.
    QCOMPARE(textOf(focus.id, QAccessible::Name), QStringLiteral("Kaart rij 1, kolom 1: open, foto %1").arg(Board::pictureOf(card) + 1));
    // Once read, the focused object says the card as it is, and tells of the change.
    QTRY_COMPARE(textOf(focus.id, QAccessible::Name), QStringLiteral("Kaart rij 1, kolom 1: dicht"));
    QCOMPARE(lastOf(QAccessible::NameChanged).id, focus.id);
    // Read, it follows at once; other cards leave it alone.
    const int told = g_told.size();
    m_board->ShowPicture(card);
    QCOMPARE(textOf(focus.id, QAccessible::Name), QStringLiteral("Kaart rij 1, kolom 1: open, foto %1").arg(Board::pictureOf(card) + 1));
    m_board->ShowPicture(m_board->cardAt(5));
    QCOMPARE(g_told.size(), told + 1);
}

void tst_BoardAccess::pairsAreToldWithTheScore_data()
{
    QTest::addColumn<bool>("scored");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QStringList>("told"); // after the wrong pair and after the right one
    // 100 - 5 = 95 after the wrong pair, then 95 + 10 = 105 after the right one. The number of
    // mistakes is told only with the wrong pair.
    QTest::newRow("by key") << true << true << QStringList{"geen paar, 95 punten, 1 fout", "paar gevonden, 105 punten"};
    QTest::newRow("by mouse") << true << false << QStringList{"geen paar, 95 punten, 1 fout", "paar gevonden, 105 punten"};
    QTest::newRow("practice") << false << true << QStringList{"geen paar", "paar gevonden"};
}

void tst_BoardAccess::pairsAreToldWithTheScore()
{
    QFETCH(bool, scored);
    QFETCH(bool, byKey);
    QFETCH(QStringList, told);
    playLikeTheGame(scored);
    m_board->ShowAllBacksides();
    const auto turn = [&](int card) {
        if (byKey) {
            turnByKey(card);
        } else {
            // The mouse hides the frame, and with a hidden frame the result comes as a
            // notification instead of a focus description. The signal is emitted directly, so the
            // window need not be shown.
            m_access->HideBoardFocus();
            Q_EMIT m_cards.at(card)->clicked(m_cards.at(card));
        }
    };
    // By key the result is the description of the newest focus; by mouse it is the name of the
    // newest notification.
    const auto heard = [&] {
        return byKey ? lastOf(QAccessible::Focus).description : lastOf(QAccessible::ObjectShow).name;
    };
    // Cards 0 and 2 have pictures 0 and 1, so they make a wrong pair. It has to be turned back
    // before cards 4 and 5, which share picture 2, can be tried.
    turn(0);
    turn(2);
    QCOMPARE(heard(), told.at(0));
    m_board->turnBackWrongPair();
    turn(4);
    turn(5);
    QCOMPARE(heard(), told.at(1));
    if (byKey)
        QCOMPARE(lastOf(QAccessible::Focus).name,
                 QStringLiteral("Kaart rij %1, kolom %2: gevonden, foto 3").arg(Board::placeRow(m_board->placeOf(5)) + 1).arg(Board::placeColumn(m_board->placeOf(5)) + 1));
}

void tst_BoardAccess::lastPairIsToldBeforeTheDealsEnd_data()
{
    QTest::addColumn<bool>("scored");
    QTest::addColumn<int>("pairTold"); // as a focus, or a notification before the level message
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("end");
    // The pair's text begins with a comma because it is appended to the card's name in one
    // notification. The 160 points are 100 + 6 * 10, and the bonus of 570 makes 730.
    QTest::newRow("scored") << true << int(QAccessible::ObjectShow) << ", paar gevonden, 160 punten"
                            << "Alle paren gevonden, bonus 570 punten, nu 730 punten";
    QTest::newRow("practice") << false << int(QAccessible::Focus) << "paar gevonden"
                              << "Alle paren gevonden, einde van het oefenen";
}

void tst_BoardAccess::lastPairIsToldBeforeTheDealsEnd()
{
    QFETCH(bool, scored);
    QFETCH(int, pairTold);
    QFETCH(QString, pair);
    QFETCH(QString, end);
    playLikeTheGame(scored);
    m_board->ShowAllBacksides();
    // Turning the cards in number order gives five right pairs and the first card of the sixth,
    // without a mistake that would change the 160 points.
    for (int card = 0; card < Board::CardCount - 1; ++card)
        turnByKey(card);
    moveTo(Board::CardCount - 1);
    // Cleared after the walk to the last card, so the count of two covers only what its Space
    // brings about.
    g_told.clear();
    press(Qt::Key_Space);
    // The pair with its card, then the deal's end, each once.
    QCOMPARE(g_told.size(), 2);
    QCOMPARE(int(g_told.at(0).type), pairTold);
    const QString card = QStringLiteral("Kaart rij %1, kolom %2: gevonden, foto 6")
                             .arg(Board::placeRow(m_board->placeOf(11)) + 1)
                             .arg(Board::placeColumn(m_board->placeOf(11)) + 1);
    if (pairTold == QAccessible::Focus) {
        QCOMPARE(g_told.at(0).name, card);
        QCOMPARE(g_told.at(0).description, pair);
    } else {
        QCOMPARE(g_told.at(0).name, card + pair);
    }
    QCOMPARE(g_told.at(1).type, QAccessible::ObjectShow);
    QCOMPARE(g_told.at(1).name, end);
}

void tst_BoardAccess::wrongPairTurningBackIsTold()
{
    playLikeTheGame(true);
    m_board->ShowAllBacksides();
    turnByKey(0);
    turnByKey(11);
    // The id is kept because the notification told later is a different event; the focused object
    // is read again through it.
    const Told focus = lastOf(QAccessible::Focus);
    QCOMPARE(focus.description, QStringLiteral("geen paar, 95 punten, 1 fout"));
    // The board turns the cards first and the access is told afterwards, so both cards are closed
    // when the message goes out.
    m_board->turnBackWrongPair();
    m_access->wrongPairTurnedBack();
    QCOMPARE(lastOf(QAccessible::ObjectShow).name, QStringLiteral("weer dicht"));
    // Where the screen reader's focus is, the card reads as it lies now.
    QTRY_VERIFY(textOf(focus.id, QAccessible::Name).endsWith(QStringLiteral(": dicht")));
    // The result of the pair no longer applies once the cards are closed, so the description is
    // empty again.
    QCOMPARE(textOf(focus.id, QAccessible::Description), QString());
    // The game's end, with its score.
    m_access->gameOver(1, 3);
    QCOMPARE(lastOf(QAccessible::ObjectShow).name, QStringLiteral("Eindstand: 1 punt, niveau 3"));
}

QTEST_MAIN(tst_BoardAccess)
#include "tst_boardaccess.moc"
