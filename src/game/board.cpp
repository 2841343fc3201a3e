// SPDX-License-Identifier: MIT
#include "game/board.h"

#include <QtGlobal>

#include <utility>

// Keeps two inverse tables, card to place and place to card, plus the state of the pair being
// turned. Face changes go through setFace, which signals the card's place. turnCard shows the
// card, updates the pair state and only then reports the outcome through turned. After a wrong
// pair, turnBackWrongPair has to run before the next turn, which overwrites the remembered first
// card.
Board::Board(QObject *parent)
    : QObject(parent)
{
    // Laid out column by column, so that the pairs run down the columns until
    // the first shuffle; all faces up.
    for (int card = 0; card < CardCount; ++card) {
        // Card 1 lands in row 1, column 0, which is place Columns.
        const int place = (card % GameRules::Rows) * GameRules::Columns + card / GameRules::Rows;
        m_placeOf[card] = place;
        m_cardAt[place] = card;
        m_faceUp[card] = true;
    }
}

int Board::placeOf(int card) const
{
    Q_ASSERT(card >= 0 && card < CardCount);
    return m_placeOf[card];
}

int Board::cardAt(int place) const
{
    Q_ASSERT(place >= 0 && place < CardCount);
    return m_cardAt[place];
}

bool Board::isFaceUp(int card) const
{
    Q_ASSERT(card >= 0 && card < CardCount);
    return m_faceUp[card];
}

bool Board::isFound(int card) const
{
    // Both cards of a pair share one bit: cards 4 and 5 give picture 2, mask 4.
    return (ImagesHadd & (1u << pictureOf(card))) != 0;
}

void Board::setFace(int card, bool up)
{
    Q_ASSERT(card >= 0 && card < CardCount);
    m_faceUp[card] = up;
    // Also when the face stays: the pictures behind it may be new ones.
    Q_EMIT placeChanged(m_placeOf[card]);
}

void Board::ShowPicture(int card)
{
    setFace(card, true);
}

void Board::ShowBackside(int card)
{
    setFace(card, false);
}

void Board::ShowAllPictures()
{
    for (int card = 0; card < CardCount; ++card)
        ShowPicture(card);
}

void Board::ShowAllBacksides()
{
    for (int card = 0; card < CardCount; ++card)
        ShowBackside(card);
}

void Board::ShuffleCards(std::uint64_t seed)
{
    const std::array<int, CardCount> before = m_cardAt;
    for (const auto &[a, b] : GameRules::shuffleDraws(seed)) {
        // The reverse entries are rebuilt from the swapped places, so the tables stay inverse
        // after each draw.
        std::swap(m_placeOf[a], m_placeOf[b]);
        m_cardAt[m_placeOf[a]] = a;
        m_cardAt[m_placeOf[b]] = b;
    }
    // Told once per place at the end: the steps in between are never shown.
    for (int place = 0; place < CardCount; ++place) {
        if (m_cardAt[place] != before[place])
            Q_EMIT placeChanged(place);
    }
}

void Board::resetDeal()
{
    LastCard = -1;
    ImagesHadd = 0;
    Q_EMIT dealReset();
}

Board::Turn Board::turnCard(int card)
{
    Q_ASSERT(card >= 0 && card < CardCount);
    // LIMCard outlives its pair, so it counts as open only while LastCard is set.
    if ((LastCard != -1 && card == LIMCard) || isFound(card))
        return turned(card, Turn::Ignored);
    ShowPicture(card);
    const int picture = pictureOf(card);
    if (LastCard == -1) {
        LastCard = picture;
        LIMCard = card;
        return turned(card, Turn::FirstCard);
    }
    SLImcard = card;
    const bool right = picture == LastCard;
    LastCard = -1;
    if (!right)
        return turned(card, Turn::WrongPair);
    // Set before cardTurned goes out, so its listeners see the pair as found; placeChanged came
    // earlier, without it.
    ImagesHadd |= std::uint8_t(1u << picture);
    return turned(card, Turn::RightPair);
}

Board::Turn Board::turned(int card, Turn turn)
{
    Q_EMIT cardTurned(card, turn);
    return turn;
}

bool Board::turnBackWrongPair()
{
    // A right pair also leaves SLImcard set, so call this only after WrongPair.
    if (SLImcard == NoCard)
        return false;
    ShowBackside(SLImcard);
    ShowBackside(LIMCard);
    SLImcard = NoCard;
    LIMCard = NoCard;
    return true;
}
