// SPDX-License-Identifier: MIT
#pragma once

#include "game/gamerules.h"

#include <QPoint>
#include <QWidget>

// Keyboard play: a focus that sits on a place of the board, not on a card,
// so it stays where it is when the cards are shuffled under it.
namespace BoardFocus {

enum class Key { None, Left, Right, Up, Down, Turn };

// Places are numbered row by row from the top left: row * Columns + column.
inline constexpr int StartPlace = 0;

// What a key press means on the board; None for keys the board leaves alone.
Key keyFor(int qtKey, Qt::KeyboardModifiers modifiers);

// The place reached from place by a move key; the edges of the board stop
// the focus. Other keys leave the place as it is.
int moved(int place, Key key);

// Top-left corner of place within the board panel.
QPoint placeTopLeft(int place);
int placeRow(int place);
int placeColumn(int place);

// The place whose top-left corner is pos, or -1.
int placeAt(const QPoint &pos);

} // namespace BoardFocus

// The frame around the focused place. It lies in the gap around the card, so
// it shows the same on every photograph and on the back, and the card's own
// picture stays whole; it lets mouse clicks through to the card.
class BoardFocusFrame : public QWidget
{
    Q_OBJECT

public:
    // Half the gap between two cards.
    static constexpr int Width = GameRules::CardGap / 2;

    explicit BoardFocusFrame(QWidget *parent = nullptr);

    int place() const { return m_place; }
    void setPlace(int place);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_place = BoardFocus::StartPlace;
};
