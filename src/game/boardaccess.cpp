// SPDX-License-Identifier: MIT
#include "game/boardaccess.h"

#include "game/board.h"
#include "game/gamerules.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/application.h"
#include "platform/core/guard.h"
#include "platform/widgets/imagecontrol.h"
#include "platform/system/workarounds.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace BoardFocus {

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

int moved(int place, Key key)
{
    int row = Board::placeRow(place);
    int column = Board::placeColumn(place);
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
    return {GameRules::placeLeft(Board::placeColumn(place)), GameRules::placeTop(Board::placeRow(place))};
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
    setGeometry(card.adjusted(-Width, -Width, Width, Width));
}

void BoardFocusFrame::paintEvent(QPaintEvent *)
{
    // A broad dark band with a light line along the card: it stands out on
    // the light window and keeps apart from a dark card edge.
    QPainter painter(this);
    const QRect outer = rect();
    const QRect light = outer.adjusted(Width - 1, Width - 1, 1 - Width, 1 - Width);
    const QRect card = light.adjusted(1, 1, -1, -1);
    painter.setClipRegion(QRegion(outer).subtracted(QRegion(card)));
    painter.fillRect(outer, QColor(0x10, 0x10, 0x10));
    painter.fillRect(light, Qt::white);
}

BoardAccess::BoardAccess(const Board &board, const QList<Platform::ImageControl *> &cards, QWidget *panel, QWidget *window)
    : QObject(window)
    , m_board(board)
    , m_cards(cards)
    , m_window(window)
    , m_frame(new BoardFocusFrame(panel))
{
    Q_ASSERT(m_cards.size() == Board::CardCount);
    m_frame->hide();
    connect(&board, &Board::placeChanged, this, &BoardAccess::updateCardName);
    connect(&board, &Board::dealReset, this, [this] {
        m_dealReset = true;
        // No card is found any more.
        for (int card = 0; card < Board::CardCount; ++card)
            updateCardNameOf(card);
    });
    connect(&board, &Board::cardTurned, this, [this](int card, Board::Turn turn) {
        m_turn = turn;
        // Both cards of a pair found say so.
        if (turn == Board::Turn::RightPair) {
            updateCardNameOf(card);
            updateCardNameOf(card ^ 1);
        }
    });
    for (int place = 0; place < Board::CardCount; ++place)
        updateCardName(place);
    for (int card = 0; card < Board::CardCount; ++card) {
        // Turning a card with the mouse hides the frame; the next key shows it again.
        connect(m_cards.at(card), &Platform::ImageControl::clicked, this, [this, card] {
            Platform::guarded([this, card] {
                HideBoardFocus();
                requestTurn(card, false);
            });
        });
    }
}

void BoardAccess::setPlaying(bool playing)
{
    m_playing = playing;
}

void BoardAccess::setFaceNames(const QStringList &names)
{
    m_faceNames = names;
}

void BoardAccess::setScore(bool scored, int points, int mistakes)
{
    m_scored = scored;
    m_points = points;
    m_mistakes = mistakes;
}

QString BoardAccess::pointsText(int points)
{
    return points == 1 ? tr("1 punt") : tr("%1 punten").arg(points);
}

QString BoardAccess::mistakesText(int mistakes)
{
    return mistakes == 1 ? tr("1 fout") : tr("%1 fouten").arg(mistakes);
}

QString BoardAccess::turnOutcome() const
{
    switch (m_turn) {
    case Board::Turn::RightPair: return m_scored ? tr("paar gevonden, %1").arg(pointsText(m_points)) : tr("paar gevonden");
    case Board::Turn::WrongPair:
        return m_scored ? tr("geen paar, %1, %2").arg(pointsText(m_points), mistakesText(m_mistakes)) : tr("geen paar");
    case Board::Turn::Ignored:
    case Board::Turn::FirstCard: break;
    }
    return QString();
}

void BoardAccess::announceTurnOutcome()
{
    if (m_turnAnnounced)
        return;
    m_turnAnnounced = true;
    // By key the card is read with it; a click reads only what it did.
    if (m_turnByKey)
        announceBoardFocus(turnOutcome());
    else
        Platform::announce(m_window, turnOutcome());
}

void BoardAccess::wrongPairTurnedBack()
{
    // What the pair did is over; the focused card reads as it is now.
    if (m_describedCard != -1) {
        Platform::ImageControl *described = m_cards.at(std::exchange(m_describedCard, -1));
        described->setAccessibleDescription(QString());
        Platform::focusTextChanged(described);
    }
    if (m_playing)
        Platform::announce(m_window, tr("weer dicht"));
}

void BoardAccess::dealCompleted(int bonus, int points)
{
    if (m_turning && m_scored && !m_turnAnnounced) {
        // The level message follows at once, and a screen reader drops a
        // focus in a window that is no longer active by the time it reads it.
        m_turnAnnounced = true;
        const QString card = m_turnByKey ? m_cards.at(m_board.cardAt(m_frame->place()))->accessibleName() : QString();
        Platform::announce(m_window, card.isEmpty() ? turnOutcome() : card + QLatin1String(", ") + turnOutcome());
    } else if (m_turning) {
        announceTurnOutcome();
    }
    Platform::announce(m_window, m_scored ? tr("Alle paren gevonden, bonus %1, nu %2").arg(pointsText(bonus), pointsText(points))
                                          : tr("Alle paren gevonden, einde van het oefenen"));
}

void BoardAccess::gameOver(int points, int level)
{
    Platform::announce(m_window, tr("Eindstand: %1, niveau %2").arg(pointsText(points)).arg(level));
}

bool BoardAccess::keyPressed(QKeyEvent *event)
{
    // T tells a player who cannot see the bars how the game stands.
    if (event->key() == Qt::Key_T && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && m_gameStarted
        && !event->isAutoRepeat()) {
        Platform::guarded([this] { Q_EMIT statusRequested(); });
        return true;
    }
    // Between games the keys are not the board's.
    if (BoardFocus::keyFor(event->key(), event->modifiers()) == BoardFocus::Key::None || !m_playing)
        return false;
    Platform::guarded([&] { HandleBoardKey(event->key(), event->isAutoRepeat()); });
    return true;
}

void BoardAccess::HandleBoardKey(int key, bool autoRepeat)
{
    const BoardFocus::Key boardKey = BoardFocus::keyFor(key, Qt::NoModifier);
    // After the mouse has turned a card, the first key only shows where the
    // keyboard would go on.
    if (m_frame->isHidden()) {
        m_frame->show();
    } else if (boardKey == BoardFocus::Key::Turn) {
        // A held key is not a series of clicks.
        if (!autoRepeat)
            requestTurn(m_board.cardAt(m_frame->place()), true);
        return;
    } else {
        m_frame->setPlace(BoardFocus::moved(m_frame->place(), boardKey));
    }
    announceBoardFocus();
}

void BoardAccess::requestTurn(int card, bool byKey)
{
    m_dealReset = false;
    m_turn = Board::Turn::Ignored;
    m_turnByKey = byKey;
    m_turnAnnounced = false;
    m_turning = true;
    Q_EMIT turnRequested(card);
    m_turning = false;
    if (Platform::programEnding())
        return;
    if (m_dealReset) {
        // A new deal was laid while the level message was open.
        if (byKey)
            announceBoardFocusLater();
        return;
    }
    announceTurnOutcome();
}

void BoardAccess::ResetBoardFocus()
{
    m_gameStarted = true;
    m_frame->setPlace(BoardFocus::StartPlace);
    m_frame->show();
    announceBoardFocusLater();
}

void BoardAccess::HideBoardFocus()
{
    m_frame->hide();
}

void BoardAccess::announceBoardFocusLater()
{
    // Spoken once the window has the keyboard back (a menu or a box closed),
    // or the screen reader would follow the window's own focus instead.
    if (m_announcePending)
        return;
    m_announcePending = true;
    QTimer::singleShot(0, this, [this] { announcePendingFocus(); });
}

void BoardAccess::announcePendingFocus()
{
    if (!m_announcePending || Platform::programEnding())
        return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return; // windowActivated() tries again when the window is active
    if (!m_window->isActiveWindow()) {
        if (Workaround::noWindowManagerHandsOverKeyboard())
            m_window->activateWindow();
        return;
    }
    m_announcePending = false;
    if (!m_frame->isHidden() && m_playing)
        announceBoardFocus();
}

void BoardAccess::windowActivated()
{
    // Back from a box or another window during a game: the screen reader
    // is told where the frame is.
    if (!m_frame->isHidden() && m_playing)
        m_announcePending = true;
    if (m_announcePending)
        QTimer::singleShot(0, this, [this] { announcePendingFocus(); });
}

void BoardAccess::announceBoardFocus(const QString &outcome)
{
    const int card = m_board.cardAt(m_frame->place());
    // The outcome of a pair is read after the card's face, then forgotten.
    if (m_describedCard != -1 && m_describedCard != card)
        m_cards.at(m_describedCard)->setAccessibleDescription(QString());
    m_describedCard = outcome.isEmpty() ? -1 : card;
    m_cards.at(card)->setAccessibleDescription(outcome);
    Platform::announceFocus(m_cards.at(card));
}

void BoardAccess::updateCardName(int place)
{
    updateCardNameOf(m_board.cardAt(place));
}

void BoardAccess::updateCardNameOf(int card)
{
    const int place = m_board.placeOf(card);
    const int picture = Board::pictureOf(card);
    // A face is named by its photograph's number, or an own photo by its
    // file name, so that a player who cannot see it can still find the pairs.
    const QString photo = m_faceNames.isEmpty() ? tr("foto %1").arg(picture + 1) : m_faceNames.value(picture);
    const QString face = !m_board.isFaceUp(card) ? tr("dicht")
                         : m_board.isFound(card) ? tr("gevonden, %1").arg(photo)
                                                 : tr("open, %1").arg(photo);
    Platform::ImageControl *control = m_cards.at(card);
    const QString name = tr("Kaart rij %1, kolom %2: %3")
                             .arg(Board::placeRow(place) + 1)
                             .arg(Board::placeColumn(place) + 1)
                             .arg(face);
    if (name == control->accessibleName())
        return;
    control->setAccessibleName(name);
    // A turn by key is read afresh with its outcome.
    if (!(m_turning && m_turnByKey))
        Platform::focusTextChanged(control);
}
