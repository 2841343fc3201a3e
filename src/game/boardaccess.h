// SPDX-License-Identifier: MIT
#pragma once

#include "game/board.h"
#include "game/gamerules.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class QKeyEvent;

namespace Platform {
class ImageControl;
}

// Keyboard play: a focus that sits on a place of the board, not on a card,
// so it stays where it is when the cards are shuffled under it.
namespace BoardFocus {

enum class Key { None, Left, Right, Up, Down, Turn };

inline constexpr int StartPlace = 0;

// What a key press means on the board; None for keys the board leaves alone.
Key keyFor(int qtKey, Qt::KeyboardModifiers modifiers);

// The place reached from place by a move key; the edges of the board stop
// the focus. Other keys leave the place as it is.
int moved(int place, Key key);

// Top-left corner of place within the board panel.
QPoint placeTopLeft(int place);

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

// The board's input and what it says: card clicks, the focus frame and its
// keys for a player without a mouse, the cards' accessible names and what a
// screen reader is told as the play goes on. A turn, by click or key, is only
// asked for (turnRequested); the game decides whether it happens.
class BoardAccess : public QObject
{
    Q_OBJECT

public:
    // cards are the widgets of the board's cards 0 to 11, children of panel;
    // none is owned. window is the one whose keys and activation this follows.
    BoardAccess(const Board &board, const QList<Platform::ImageControl *> &cards, QWidget *panel, QWidget *window);

    BoardFocusFrame *frame() const { return m_frame; }

    // A game runs: the keys are the board's and the focus is spoken.
    void setPlaying(bool playing);
    // The own photos' file names by photograph; empty for the built-in ones.
    void setFaceNames(const QStringList &names);

    // A new game: the frame on the start place, spoken when the window has
    // the keyboard again.
    void ResetBoardFocus();
    void HideBoardFocus();

    // How the game stands, read with the outcome of each pair; scored is
    // false in practice, which keeps no points.
    void setScore(bool scored, int points, int mistakes);
    // The wrong pair on show was turned face down again.
    void wrongPairTurnedBack();
    // All pairs of the deal are found, with bonus the deal's bonus and points
    // the points with it: the last pair is read at once, before a box can
    // open, then the bonus (in practice, that the deal is over).
    void dealCompleted(int bonus, int points);
    // The game has ended with this score.
    void gameOver(int points, int level);

    // "1 punt", "12 punten"; "1 fout", "3 fouten".
    static QString pointsText(int points);
    static QString mistakesText(int mistakes);

    // The window's key press; false when the key is not the board's.
    bool keyPressed(QKeyEvent *event);
    // The window became the active window.
    void windowActivated();

Q_SIGNALS:
    // A click on card, or a turn key on its place.
    void turnRequested(int card);
    // T: the player asks how the game stands.
    void statusRequested();

private:
    void HandleBoardKey(int key, bool autoRepeat);
    // A turn asked for by a key on the frame's place or by a click.
    void requestTurn(int card, bool byKey);
    // What the last turn did, with the points after it; empty for a first card.
    QString turnOutcome() const;
    void announceTurnOutcome();
    // outcome: what the turn of this card did, read after its face.
    void announceBoardFocus(const QString &outcome = QString());
    void announceBoardFocusLater();
    void announcePendingFocus();
    void updateCardName(int place);
    void updateCardNameOf(int card);

    const Board &m_board;
    QList<Platform::ImageControl *> m_cards;
    QWidget *m_window;
    BoardFocusFrame *m_frame;
    QStringList m_faceNames;
    bool m_playing = false;
    bool m_gameStarted = false;
    bool m_announcePending = false;
    bool m_dealReset = false;
    // What the turn asked for last did: read after the card's face.
    Board::Turn m_turn = Board::Turn::Ignored;
    bool m_turning = false;
    bool m_turnByKey = false;
    bool m_turnAnnounced = false;
    bool m_scored = false;
    int m_points = 0;
    int m_mistakes = 0;
    int m_describedCard = -1;
};
