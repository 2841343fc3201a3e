// SPDX-License-Identifier: MIT
#include "game/boardfocus.h"

#include "game/gamerules.h"

#include <QPainter>

#include <algorithm>

namespace BoardFocus {

// Maps keys to moves over the board's places and draws the frame around the focused one. keyFor()
// ignores the keypad flag, so keypad arrows and Enter work too; moved() turns its result into a
// new place, and BoardFocusFrame::setPlace() puts the frame there. Places are plain numbers that
// nothing here checks against the board's range.
Key keyFor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Alt, Ctrl and Shift combinations belong to the menus and the window.
    if (modifiers & ~Qt::KeypadModifier)
        return Key::None;
    switch (qtKey) {
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Turn;
    default: return Key::None;
    }
}

int placeRow(int place)
{
    return place / GameRules::Columns;
}

int placeColumn(int place)
{
    return place % GameRules::Columns;
}

// Works on row and column separately, so a step never wraps: Left from place 0 gives column
// max(-1, 0) = 0 and stays at 0, and Left from the first column of a later row does not reach the
// row above.
int moved(int place, Key key)
{
    int row = placeRow(place);
    int column = placeColumn(place);
    switch (key) {
    case Key::Left: column = std::max(column - 1, 0); break;
    case Key::Right: column = std::min(column + 1, GameRules::Columns - 1); break;
    case Key::Up: row = std::max(row - 1, 0); break;
    case Key::Down: row = std::min(row + 1, GameRules::Rows - 1); break;
    case Key::None:
    case Key::Turn: break;
    }
    return row * GameRules::Columns + column;
}

QPoint placeTopLeft(int place)
{
    return {GameRules::placeLeft(placeColumn(place)), GameRules::placeTop(placeRow(place))};
}

// Only an exact corner matches; a point inside a card or in a gap gives -1.
int placeAt(const QPoint &pos)
{
    for (int place = 0; place < GameRules::CardCount; ++place) {
        if (placeTopLeft(place) == pos)
            return place;
    }
    return -1;
}

} // namespace BoardFocus

BoardFocusFrame::BoardFocusFrame(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BoardFocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setPlace(BoardFocus::StartPlace);
}

void BoardFocusFrame::setPlace(int place)
{
    m_place = place;
    const QRect card(BoardFocus::placeTopLeft(place), QSize(GameRules::CardSize, GameRules::CardSize));
    // Grows the card's square by Width on each side, so the widget covers the card as well as the
    // band around it.
    setGeometry(card.adjusted(-Width, -Width, Width, Width));
}

void BoardFocusFrame::paintEvent(QPaintEvent *)
{
    // A broad dark band with a light line along the card: it stands out on
    // the light window and keeps apart from a dark card edge.
    QPainter painter(this);
    const QRect outer = rect();
    // One pixel larger than the card on each side; the next line takes that pixel off again to get
    // the card's own area.
    const QRect light = outer.adjusted(Width - 1, Width - 1, 1 - Width, 1 - Width);
    const QRect card = light.adjusted(1, 1, -1, -1);
    // The card's area is left unpainted, so the second fill shows only as a one-pixel line.
    painter.setClipRegion(QRegion(outer).subtracted(QRegion(card)));
    painter.fillRect(outer, QColor(0x10, 0x10, 0x10));
    painter.fillRect(light, Qt::white);
}
