// SPDX-License-Identifier: MIT
#include "game/board.h"
#include "game/gamerules.h"

#include <QSignalSpy>
#include <QTest>

#include <array>
#include <utility>


// Checks the board on its own, without widgets: where cards lie, what turning them does, which
// signals tell of it and what a new deal forgets. Qt Test calls each slot, and a slot whose name
// ends in _data supplies the rows for the test it is named after. Every test builds its own Board,
// so no state passes from one to the next. Shuffles are checked against a small model,
// placesAfter, which replays the same draws on a plain array of places.
class tst_Board : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstArrangement();
    void shuffleMovesCards_data();
    void shuffleMovesCards();
    void shuffleTellsChangedPlaces();
    void turns_data();
    void turns();
    void turnBackWrongPair();
    void newDeal();
    void facesFollowTheCards();
};

namespace {

using Turn = Board::Turn;

// Each card's place as the card list's positions on the panel: a shuffle step
// exchanges the positions of card a and card b (not the contents of places a and b).
std::array<int, Board::CardCount> placesAfter(std::array<int, Board::CardCount> places, std::uint64_t seed)
{
    // The draws are applied in order, because each exchange works on the result of the one before.
    // On the first arrangement a draw of cards 0 and 1 would leave card 0 at place 4 and card 1 at
    // place 0.
    for (const auto &[a, b] : GameRules::shuffleDraws(seed))
        std::swap(places[a], places[b]);
    return places;
}

std::array<int, Board::CardCount> placesOf(const Board &board)
{
    std::array<int, Board::CardCount> places{};
    for (int card = 0; card < Board::CardCount; ++card)
        places[card] = board.placeOf(card);
    return places;
}

} // namespace

void tst_Board::firstArrangement()
{
    // Pairs run down the columns, all faces up, nothing found.
    const Board board;
    const int pictures[GameRules::Rows][GameRules::Columns] = {{0, 1, 3, 4}, {0, 2, 3, 5}, {1, 2, 4, 5}};
    for (int place = 0; place < Board::CardCount; ++place) {
        const int card = board.cardAt(place);
        QCOMPARE(board.placeOf(card), place);
        // Cards are numbered down the columns: row 1, column 2 holds card 2 * 3 + 1 = 7, which
        // shows photograph 3. Photograph p is thus on cards 2p and 2p + 1, and the card numbers in
        // the tests below rely on that.
        QCOMPARE(card, Board::placeColumn(place) * GameRules::Rows + Board::placeRow(place));
        QCOMPARE(Board::pictureOf(card), pictures[Board::placeRow(place)][Board::placeColumn(place)]);
        QVERIFY(board.isFaceUp(card));
        QVERIFY(!board.isFound(card));
    }
    QCOMPARE(board.lastCard(), -1);
    QCOMPARE(board.firstCard(), Board::NoCard);
    QCOMPARE(board.secondCard(), Board::NoCard);
}

void tst_Board::shuffleMovesCards_data()
{
    QTest::addColumn<QList<quint64>>("seeds");
    QTest::newRow("one deal") << QList<quint64>{42};
    QTest::newRow("another seed") << QList<quint64>{7};
    QTest::newRow("each deal from the last one's arrangement") << QList<quint64>{42, 7, 1};
}

void tst_Board::shuffleMovesCards()
{
    QFETCH(QList<quint64>, seeds);
    Board board;
    auto expected = placesOf(board);
    for (const quint64 seed : seeds) {
        board.ShuffleCards(seed);
        // The model is carried along from deal to deal, since ShuffleCards starts from the current
        // arrangement and not from the first one.
        expected = placesAfter(expected, seed);
    }
    QCOMPARE(placesOf(board), expected);
    // One card to a place, and neither face nor picture moved with it.
    for (int place = 0; place < Board::CardCount; ++place) {
        QCOMPARE(board.placeOf(board.cardAt(place)), place);
        QVERIFY(board.isFaceUp(board.cardAt(place)));
    }
    // Without this check, draws that moved nothing would satisfy the comparison with the model as
    // well.
    QVERIFY(placesOf(board) != placesOf(Board()));
}

void tst_Board::shuffleTellsChangedPlaces()
{
    Board board;
    const auto before = placesOf(board);
    QSignalSpy changed(&board, &Board::placeChanged);
    board.ShuffleCards(42);
    QSet<int> told;
    for (const QList<QVariant> &signal : std::as_const(changed))
        told << signal.at(0).toInt();
    QCOMPARE(told.size(), changed.size()); // each place once
    // Looking only at the new places of moved cards is enough: a shuffle permutes the places, so
    // each place that gets another card is the new place of some moved card. A signal for a place
    // that kept its card is allowed.
    for (int card = 0; card < Board::CardCount; ++card) {
        if (board.placeOf(card) != before[card])
            QVERIFY2(told.contains(board.placeOf(card)), qPrintable(QString::number(card)));
    }
    QVERIFY(!told.isEmpty());
}

void tst_Board::turns_data()
{
    QTest::addColumn<QList<int>>("cards");
    QTest::addColumn<QList<Turn>>("outcomes");
    QTest::addColumn<int>("lastCard");   // photograph of the open first card
    QTest::addColumn<int>("found");      // bits of the photographs found
    QTest::addColumn<QList<int>>("up"); // the cards face up afterwards
    QTest::newRow("first card") << QList<int>{4} << QList<Turn>{Turn::FirstCard} << 2 << 0 << QList<int>{4};
    // Cards 5 and 4 both show photograph 2, so the found bits are 1 << 2 = 4. The higher card goes
    // first to show that either card can open the pair.
    QTest::newRow("right pair") << QList<int>{5, 4} << QList<Turn>{Turn::FirstCard, Turn::RightPair} << -1 << 4
                                << QList<int>{4, 5};
    // After the second card no photograph is open, so lastCard is -1 again, yet both cards stay
    // face up until turnBackWrongPair.
    QTest::newRow("wrong pair") << QList<int>{4, 0} << QList<Turn>{Turn::FirstCard, Turn::WrongPair} << -1 << 0
                                << QList<int>{0, 4};
    QTest::newRow("open first card again")
        << QList<int>{9, 9} << QList<Turn>{Turn::FirstCard, Turn::Ignored} << 4 << 0 << QList<int>{9};
    QTest::newRow("found pair") << QList<int>{2, 3, 2, 3}
                                << QList<Turn>{Turn::FirstCard, Turn::RightPair, Turn::Ignored, Turn::Ignored} << -1
                                << 2 << QList<int>{2, 3};
    QTest::newRow("found pair, then a first card")
        << QList<int>{2, 3, 3, 11} << QList<Turn>{Turn::FirstCard, Turn::RightPair, Turn::Ignored, Turn::FirstCard}
        << 5 << 2 << QList<int>{2, 3, 11};
    QTest::newRow("all six pairs") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
                                   << QList<Turn>{Turn::FirstCard, Turn::RightPair, Turn::FirstCard, Turn::RightPair,
                                                  Turn::FirstCard, Turn::RightPair, Turn::FirstCard, Turn::RightPair,
                                                  Turn::FirstCard, Turn::RightPair, Turn::FirstCard, Turn::RightPair}
                                   << -1 << int(GameRules::AllPairsFound)
                                   << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

void tst_Board::turns()
{
    QFETCH(QList<int>, cards);
    QFETCH(QList<Turn>, outcomes);
    QFETCH(int, lastCard);
    QFETCH(int, found);
    QFETCH(QList<int>, up);
    Board board;
    // A fresh board has all faces up; they are hidden first so that the cards found face up at the
    // end are just the ones this row turned.
    board.ShowAllBacksides();
    board.resetDeal();
    QSignalSpy told(&board, &Board::cardTurned);
    QList<Turn> did;
    for (const int card : std::as_const(cards))
        did << board.turnCard(card);
    QCOMPARE(did, outcomes);
    // Each turn is told with its card, ignored ones too.
    QCOMPARE(told.size(), cards.size());
    for (int i = 0; i < told.size(); ++i) {
        QCOMPARE(told.at(i).at(0).toInt(), cards.at(i));
        QCOMPARE(told.at(i).at(1).value<Turn>(), outcomes.at(i));
    }
    QCOMPARE(board.lastCard(), lastCard);
    QCOMPARE(int(board.foundPictures()), found);
    QCOMPARE(board.allPairsFound(), found == GameRules::AllPairsFound);
    QList<int> faceUp;
    for (int card = 0; card < Board::CardCount; ++card) {
        if (board.isFaceUp(card))
            faceUp << card;
    }
    // The cards are collected by ascending number, so the lists in the data rows must be sorted
    // too, whatever the order of the turns.
    QCOMPARE(faceUp, up);
}

void tst_Board::turnBackWrongPair()
{
    Board board;
    board.ShowAllBacksides();
    QVERIFY(!board.turnBackWrongPair()); // nothing turned yet
    board.turnCard(6);
    board.turnCard(1);
    QCOMPARE(board.firstCard(), 6);
    QCOMPARE(board.secondCard(), 1);
    QVERIFY(board.turnBackWrongPair());
    QVERIFY(!board.isFaceUp(6) && !board.isFaceUp(1));
    QCOMPARE(board.firstCard(), Board::NoCard);
    QCOMPARE(board.secondCard(), Board::NoCard);
    // The first successful call cleared both cards, so a second one has nothing to turn back and
    // returns false.
    QVERIFY(!board.turnBackWrongPair());
}

void tst_Board::newDeal()
{
    // A new deal forgets the pairs and the open card, but the card that
    // opened the last pair is a first card like any other.
    Board board;
    board.ShowAllBacksides();
    board.turnCard(0);
    board.turnCard(1);
    // Card 7 opens a new pair and is left waiting, so the reset below meets both a found pair and
    // an open first card.
    board.turnCard(7);
    QSignalSpy reset(&board, &Board::dealReset);
    board.resetDeal();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(board.foundPictures(), 0);
    QCOMPARE(board.lastCard(), -1);
    // Unlike lastCard, firstCard keeps its value through the reset. Turning card 7 again must
    // therefore give FirstCard and not Ignored.
    QCOMPARE(board.firstCard(), 7);
    board.ShowAllBacksides();
    QCOMPARE(board.turnCard(7), Turn::FirstCard);
    // Card 0 belonged to a pair found before the reset. It counts again now, and photograph 0
    // against the open photograph 3 is a wrong pair.
    QCOMPARE(board.turnCard(0), Turn::WrongPair);
}

void tst_Board::facesFollowTheCards()
{
    // A turned card is told at the place it lies now, whatever its number.
    Board board;
    board.ShuffleCards(42);
    // The spy is set up after the shuffle, so it counts only the signals that come from turning
    // faces.
    QSignalSpy changed(&board, &Board::placeChanged);
    board.ShowBackside(5);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.takeFirst().at(0).toInt(), board.placeOf(5));
    QVERIFY(!board.isFaceUp(5));
    board.ShowAllBacksides();
    // takeFirst emptied the spy, so this counts ShowAllBacksides alone: twelve signals, although
    // card 5 already lay face down.
    QCOMPARE(changed.size(), Board::CardCount);
    board.ShowPicture(5);
    QVERIFY(board.isFaceUp(5));
    for (int card = 0; card < Board::CardCount; ++card)
        QCOMPARE(board.isFaceUp(card), card == 5);
}

QTEST_GUILESS_MAIN(tst_Board)
#include "tst_board.moc"
