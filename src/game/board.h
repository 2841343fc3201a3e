// SPDX-License-Identifier: MIT
#pragma once

#include "game/gamerules.h"

#include <QObject>

#include <array>
#include <cstdint>

// The twelve cards and where they lie, apart from any widget. Card i carries
// photograph i / 2 for the board's whole life; a shuffle moves cards between
// places and never changes what a card shows. Places are numbered row by row
// from the top left: row * Columns + column.
//
// Besides faces and places the board knows what the turns of a deal left on
// it: the pairs found, the open first card and the last pair turned. Whether
// a turn is allowed at all (play running, no wrong pair on show) is the
// game's to decide.
class Board : public QObject
{
    Q_OBJECT

public:
    // What a turn did.
    enum class Turn { Ignored, FirstCard, WrongPair, RightPair };
    Q_ENUM(Turn)

    static constexpr int CardCount = GameRules::CardCount;
    static constexpr int NoCard = -1;

    explicit Board(QObject *parent = nullptr);

    static constexpr int pictureOf(int card) { return card / 2; }
    static constexpr int placeRow(int place) { return place / GameRules::Columns; }
    static constexpr int placeColumn(int place) { return place % GameRules::Columns; }

    int placeOf(int card) const;
    int cardAt(int place) const;
    bool isFaceUp(int card) const;
    // Its pair has been found in this deal.
    bool isFound(int card) const;
    bool allPairsFound() const { return ImagesHadd == GameRules::AllPairsFound; }
    // Bit i stands for photograph i.
    std::uint8_t foundPictures() const { return ImagesHadd; }
    // The photograph of the open first card of a pair; -1 when none is open.
    int lastCard() const { return LastCard; }
    // The cards turned last as the first and as the second of a pair; kept
    // after a right pair and across deals, cleared when a wrong pair turns back.
    int firstCard() const { return LIMCard; }
    int secondCard() const { return SLImcard; }

    void ShowPicture(int card);
    void ShowBackside(int card);
    void ShowAllPictures();
    void ShowAllBacksides();
    // Exchanges the places of the card pairs that GameRules::shuffleDraws(seed)
    // gives, in their order, starting from the arrangement the board has.
    void ShuffleCards(std::uint64_t seed);

    // A new deal: no pair found, no first card open.
    void resetDeal();
    // Turns card as the next card of a pair, unless it is the open first card
    // or its pair is found.
    Turn turnCard(int card);
    // Turns the last pair face down again after a wrong pair; false when
    // there is none to turn.
    bool turnBackWrongPair();

Q_SIGNALS:
    // Another card lies at place, or the card there turned.
    void placeChanged(int place);
    // A turn asked for with turnCard(), after its card changed.
    void cardTurned(int card, Board::Turn turn);
    void dealReset();

private:
    void setFace(int card, bool up);
    Turn turned(int card, Turn turn);

    std::array<int, CardCount> m_placeOf{};
    std::array<int, CardCount> m_cardAt{};
    std::array<bool, CardCount> m_faceUp{};
    std::uint8_t ImagesHadd = 0;
    std::int32_t LastCard = -1;
    int LIMCard = NoCard;
    int SLImcard = NoCard;
};
