// SPDX-License-Identifier: MIT
#include "game/game.h"

#include "platform/core/exception.h"
#include "platform/core/guard.h"
#include "platform/core/timer.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace {

// What the clocks hold until the first game sets them.
constexpr int CardTimerDesignInterval = 1500;
constexpr int GameTimerDesignInterval = 6000;

} // namespace

Game::Game(SeedSource seeds, QObject *parent)
    : QObject(parent)
    , m_seeds(seeds ? std::move(seeds) : [] { return QRandomGenerator::global()->generate64(); })
    , m_board(new Board(this))
    , CardTimer(new Platform::Timer(this))
    , GameTimer(new Platform::Timer(this))
{
    CardTimer->setObjectName(QStringLiteral("CardTimer"));
    CardTimer->setInterval(CardTimerDesignInterval);
    GameTimer->setObjectName(QStringLiteral("GameTimer"));
    GameTimer->setInterval(GameTimerDesignInterval);
    connect(CardTimer, &Platform::Timer::timeout, this, [this] { Platform::guarded([this] { HandleCardTimer(); }); });
    connect(GameTimer, &Platform::Timer::timeout, this, [this] { Platform::guarded([this] { HandleGameTimer(); }); });
}

// The order of the tests counts: endGame clears Ingame too, so GameOver is asked before Preview.
// Level stays 0 until the first HandleNewGame, which is what tells Idle from GameOver.
Game::Phase Game::phase() const
{
    if (m_state.GameOver)
        return m_state.Level == 0 ? Phase::Idle : Phase::GameOver;
    if (!m_state.Ingame)
        return Phase::Preview;
    if (CardTimer->enabled())
        return Phase::WrongPairShown;
    return m_board->allPairsFound() ? Phase::DealComplete : Phase::Play;
}

bool Game::dealRunning() const
{
    return GameTimer->enabled() || CardTimer->enabled();
}

void Game::setMessageBox(MessageBox box)
{
    m_messageBox = std::move(box);
}

void Game::setFacesPending(FacesPending pending)
{
    m_facesPending = std::move(pending);
}

bool Game::Message(const QString &text)
{
    return !m_messageBox || m_messageBox(text);
}

void Game::setGameOver(bool over)
{
    if (over == m_state.GameOver)
        return;
    // Set before the signal, so that a slot reading state() sees the new value; an unchanged value
    // gives no signal.
    m_state.GameOver = over;
    Q_EMIT gameOverChanged(over);
}

void Game::setTimeLeft(int timeLeft)
{
    if (timeLeft == m_state.TimeLeft)
        return;
    m_state.TimeLeft = timeLeft;
    Q_EMIT timeLeftChanged(timeLeft);
}

void Game::ShuffleCards()
{
    // A fresh seed for every deal.
    m_board->ShuffleCards(m_seeds());
}

void Game::HandleNewGame(int item)
{
    Q_EMIT statusCleared();
    m_state.Oefenen = item == PracticeItem;

    int startLevel = 0; // none: practice and Beginner start at level 1
    if (item == 5 || item == 10)
        startLevel = item;
    else if (item != PracticeItem && item != 1)
        throw Exception(tr("Error: Invalid level!"));

    // StartDeal does not stop CardTimer, so a wrong pair still on show from the old game loses its
    // clock here; its timeout would otherwise reach the new deal.
    CardTimer->setEnabled(false);
    GameTimer->setEnabled(false);
    GameTimer->setInterval(GameRules::NewGamePreview);
    m_board->ShowAllPictures();
    m_state.Punten = 100;
    m_state.Level = 1;
    m_state.Procentmore = 0;
    if (startLevel != 0) {
        m_state.Level = startLevel;
        // Item 5 starts at level 5 and earns 5 percent at the game's end. Items 1 and 0 leave this
        // 0, and endGame then skips the bonus.
        m_state.Procentmore = std::uint16_t(startLevel);
    }
    Q_EMIT newGame();
    StartDeal();
}

void Game::StartDeal()
{
    m_dealWaiting = false;
    if (m_facesPending && m_facesPending()) {
        // As a deal starts, but the cards are shuffled and the clock started
        // only once the faces are ready.
        resetDealState();
        // Set before facesWanted, so that a slot which calls dealFacesReady at once finds the deal
        // waiting.
        m_dealWaiting = true;
        Q_EMIT facesWanted();
        return;
    }
    Q_EMIT dealStarting();
    ShuffleCards();
    resetDealState();
    GameTimer->setEnabled(true);
}

void Game::dealFacesReady()
{
    // Ready faces that no deal waits for, or a second call for the same deal, must not shuffle the
    // cards again in the middle of play.
    if (!m_dealWaiting)
        return;
    m_dealWaiting = false;
    ShuffleCards();
    GameTimer->setEnabled(true);
}

// What every deal starts from.
void Game::resetDealState()
{
    // Tells HandleGameTimer that the next tick ends a preview instead of costing time.
    m_state.Ingame = false;
    m_state.Fouten = 0;
    setTimeLeft(GameRules::TimeBarFull);
    setGameOver(false);
    m_board->resetDeal();
}

void Game::HandleGameTimer()
{
    if (!m_state.Ingame) {
        m_board->ShowAllBacksides();
        m_state.Ingame = true;
        // At level 1 a tick takes 450 / 1 + 50 = 500 ms, at level 10 it takes 95 ms. The tick that
        // ends the preview takes nothing off the time bar.
        GameTimer->setInterval(GameRules::playInterval(m_state.Level));
        CardTimer->setInterval(GameRules::playInterval(m_state.Level));
    } else {
        if (!m_state.Oefenen)
            setTimeLeft(std::max(m_state.TimeLeft - 1, 0));
        // endGame refreshes the status itself; without the return ChangeEventExecute would run
        // again and emit gameEnded a second time.
        if (m_state.TimeLeft == 0) {
            endGame();
            return;
        }
    }
    ChangeEventExecute();
}

void Game::endGame()
{
    // All of this comes before the first message, whose wait runs the event loop: a clock still
    // running would tick inside the box and end the game again.
    m_state.Ingame = false;
    GameTimer->setEnabled(false);
    CardTimer->setEnabled(false);
    setGameOver(true);
    if (!Message(GameRules::gameOverMessage()))
        return;
    if (m_state.Procentmore != 0) {
        const std::int64_t bonus = GameRules::startLevelBonus(m_state.Punten, m_state.Procentmore);
        if (!Message(GameRules::bonusMessage(m_state.Procentmore, m_state.Punten, bonus)))
            return;
        // The sum is made in 64 bits and capped, so a very high score stops at the 32-bit maximum
        // and does not wrap round.
        m_state.Punten = std::int32_t(std::min<std::int64_t>(m_state.Punten + bonus, std::numeric_limits<std::int32_t>::max()));
    }
    ChangeEventExecute();
}

void Game::HandleCardClick(int card)
{
    if (m_state.Ingame && !CardTimer->enabled()) {
        switch (m_board->turnCard(card)) {
        case Board::Turn::Ignored:
        case Board::Turn::FirstCard: break;
        case Board::Turn::WrongPair:
            CardTimer->setEnabled(true);
            if (!m_state.Oefenen) {
                ++m_state.Fouten;
                m_state.Punten = GameRules::pointsAfterWrongPair(m_state.Punten);
            }
            ChangeEventExecute();
            break;
        case Board::Turn::RightPair:
            if (!m_state.Oefenen)
                m_state.Punten += GameRules::RightPairPoints;
            ChangeEventExecute();
            break;
        }
    }

    if (m_board->allPairsFound()) {
        // Clicks on the board of a practice deal that is over come here too.
        const bool completedNow = GameTimer->enabled();
        // Stopping the clock makes completedNow false at the next click, so a finished practice
        // deal is reported once.
        GameTimer->setEnabled(false);
        CardTimer->setEnabled(false);
        if (m_state.Oefenen) {
            if (completedNow)
                Q_EMIT dealCompleted(0);
            return;
        }
        // With 60 left on the bar and one mistake the deal adds 60 + 250 = 310 points.
        const int bonus = GameRules::dealBonus(m_state.TimeLeft, m_state.Fouten);
        m_state.Punten += bonus;
        ++m_state.Level;
        Q_EMIT dealCompleted(bonus);
        // The level is already raised: going from level 1 to 2 gives a preview of 3000 / 2 + 2000
        // = 3500 ms. StartDeal only switches the clock on, so the interval has to be set before
        // it.
        GameTimer->setInterval(GameRules::previewInterval(m_state.Level));
        if (!Message(GameRules::levelMessage(m_state.Level)))
            return;
        StartDeal();
        ChangeEventExecute();
    }
}

void Game::HandleCardTimer()
{
    CardTimer->setEnabled(false);
    if (!m_board->turnBackWrongPair())
        return;
    // A bar that reaches 0 here does not end the game yet; the next tick of GameTimer finds it and
    // calls endGame.
    setTimeLeft(std::max(m_state.TimeLeft - 2, 0));
    Q_EMIT wrongPairTurnedBack();
}

void Game::ChangeEventExecute()
{
    Q_EMIT statusChanged();
    if (m_state.GameOver && !m_state.Ingame)
        Q_EMIT gameEnded();
}
