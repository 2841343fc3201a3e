// SPDX-License-Identifier: MIT
#pragma once

#include "game/board.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace Platform {
class Timer;
}

// A game apart from any widget: the board, the fields of play, the time left
// and the two clocks, and the rules that tie them together. Input comes in
// through the Handle* operations; what a window shows comes out of the
// signals, at the moments the rules give (the status bar is refreshed after a
// pair or a tick, not at every change of a field).
//
// The messages of play are boxes whose wait runs the event loop: the clocks
// go on ticking inside every box that the game does not stop them for.
class Game : public QObject
{
    Q_OBJECT

public:
    // A fresh seed for every shuffle.
    using SeedSource = std::function<std::uint64_t()>;
    // Shows a message of the game and waits until it is closed; false when
    // the program ends meanwhile, and what the message leads to must not run.
    using MessageBox = std::function<bool(const QString &text)>;
    // Asked as every deal starts: true while the deal's faces are still to
    // be prepared (the deal then waits with the clock off, see dealWaiting()).
    using FacesPending = std::function<bool()>;

    // Where a deal stands. The fields and the clocks tell it; Idle is before
    // the first game.
    enum class Phase {
        Idle,
        Preview,        // all faces up until the first tick (or the faces are prepared)
        Play,           // the cards are face down, a first card may be open
        WrongPairShown, // until CardTimer turns it back
        DealComplete,   // all pairs found: practice stops here, a game goes on to the next level
        GameOver
    };
    Q_ENUM(Phase)

    // The state of a game apart from the board, as it stands.
    struct State
    {
        bool Ingame = false;
        bool GameOver = true;
        bool Oefenen = false;
        std::int32_t Level = 0;
        std::uint16_t Procentmore = 0;
        std::int32_t Punten = 100;
        std::int32_t Fouten = 0;
        // The time bar's position: GameRules::TimeBarFull at every deal, 0 ends the game.
        int TimeLeft = 0;
    };

    // The level commands by their start level; 0 is practice.
    static constexpr int PracticeItem = 0;

    // seeds: where the shuffles' seeds come from; the system's generator when empty.
    explicit Game(SeedSource seeds = {}, QObject *parent = nullptr);

    Board &board() { return *m_board; }
    const Board &board() const { return *m_board; }
    const State &state() const { return m_state; }
    Phase phase() const;
    // A deal has been started and waits for its faces.
    bool dealWaiting() const { return m_dealWaiting; }
    // One of the clocks runs: a preview or play is under way.
    bool dealRunning() const;
    const Platform::Timer &cardTimer() const { return *CardTimer; }
    const Platform::Timer &gameTimer() const { return *GameTimer; }

    // Without a box the messages pass at once, as if closed straight away.
    void setMessageBox(MessageBox box);
    void setFacesPending(FacesPending pending);

    // A level command: item is its start level (1, 5 or 10) or PracticeItem;
    // any other raises "Error: Invalid level!" once the status is cleared and
    // the practice flag set, and leaves the rest as it was.
    void HandleNewGame(int item);
    // A click on card, or a turn asked for with the keys.
    void HandleCardClick(int card);
    void HandleGameTimer();
    void HandleCardTimer();
    // The status is shown as it stands; at a game's end the score is offered.
    void ChangeEventExecute();

    // Lays the next deal: a shuffle, a fresh deal and its preview, or a wait
    // for the faces when they are still to be prepared.
    void StartDeal();
    // The faces of the waiting deal are on the board: it is shuffled and its
    // preview starts.
    void dealFacesReady();

Q_SIGNALS:
    // A new game: the status's values are empty until the first tick.
    void statusCleared();
    // The status is to show Fouten, Punten and Level as they stand now.
    void statusChanged();
    // A new game has set its fields; its first deal follows.
    void newGame();
    // The ended game's score goes to the Top 10: once a game, after its messages.
    void gameEnded();
    void gameOverChanged(bool over);
    void timeLeftChanged(int timeLeft);
    // A deal waits for its faces, which are to be prepared now.
    void facesWanted();
    // A deal that needs no faces prepared is about to be shuffled.
    void dealStarting();
    // The wrong pair on show was turned face down again.
    void wrongPairTurnedBack();
    // All pairs of the deal are found, before its level message; bonus is
    // what the deal added (none in practice).
    void dealCompleted(int bonus);

private:
    void ShuffleCards();
    void resetDealState();
    void setGameOver(bool over);
    void setTimeLeft(int timeLeft);
    void endGame();
    bool Message(const QString &text);

    SeedSource m_seeds;
    Board *m_board;
    Platform::Timer *CardTimer;
    Platform::Timer *GameTimer;
    State m_state;
    MessageBox m_messageBox;
    FacesPending m_facesPending;
    bool m_dealWaiting = false;
};
