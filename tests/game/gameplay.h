// SPDX-License-Identifier: MIT
#pragma once

#include "game/game.h"
#include "game/gamerules.h"
#include "platform/core/timer.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <functional>

// A game played by hand, without widgets: it records the messages it shows
// (each closed at once), what the status showed each time it was refreshed
// and how often the score was offered. The test makes the ticks by calling
// the handlers; the clocks' own ticks come only from an event loop.
struct GamePlay
{
    // What the status showed at one refresh.
    struct Shown
    {
        int mistakes;
        int points;
        int level;
        bool operator==(const Shown &other) const
        {
            return mistakes == other.mistakes && points == other.points && level == other.level;
        }
    };

    explicit GamePlay(std::uint64_t seed = 42)
        : game([seed] { return seed; })
    {
        game.setMessageBox([this](const QString &text) {
            messages << text;
            if (onMessage)
                onMessage(text);
            return goOn;
        });
        QObject::connect(&game, &Game::statusChanged, [this] {
            shown << Shown{state().Fouten, state().Punten, state().Level};
        });
        QObject::connect(&game, &Game::statusCleared, [this] {
            shown.clear();
            ++cleared;
        });
        QObject::connect(&game, &Game::gameEnded, [this] { ++offered; });
    }

    const Game::State &state() const { return game.state(); }
    const Board &board() const { return game.board(); }
    const Platform::Timer &gameTimer() const { return game.gameTimer(); }
    const Platform::Timer &cardTimer() const { return game.cardTimer(); }

    // The two cards of a photograph.
    static int card(int picture, int which) { return 2 * picture + which; }

    void start(int item) { game.HandleNewGame(item); }
    void tick() { game.HandleGameTimer(); }
    void turnBack() { game.HandleCardTimer(); }
    void click(int card) { game.HandleCardClick(card); }
    void pair(int picture)
    {
        click(card(picture, 0));
        click(card(picture, 1));
    }
    // The pairs of the first count photographs.
    void pairs(int count)
    {
        for (int picture = 0; picture < count; ++picture)
            pair(picture);
    }
    void wrongPair(int a = 0, int b = 1)
    {
        click(card(a, 0));
        click(card(b, 0));
    }
    // Play ticks until the time left is down to left.
    void runDownTo(int left)
    {
        while (state().TimeLeft > left && !state().GameOver)
            tick();
    }
    bool allFaces(bool up) const
    {
        for (int c = 0; c < Board::CardCount; ++c) {
            if (board().isFaceUp(c) != up)
                return false;
        }
        return true;
    }
    // Everything a turn can change, as one comparable line.
    QString line() const
    {
        QString faces;
        for (int c = 0; c < Board::CardCount; ++c)
            faces += board().isFaceUp(c) ? u'F' : u'-';
        return QStringLiteral("phase %1 ingame %2 last %3 found %4 mistakes %5 points %6 level %7 time %8 first %9 "
                              "second %10 cardtimer %11 faces %12 shown %13")
            .arg(int(game.phase()))
            .arg(state().Ingame)
            .arg(board().lastCard())
            .arg(board().foundPictures())
            .arg(state().Fouten)
            .arg(state().Punten)
            .arg(state().Level)
            .arg(state().TimeLeft)
            .arg(board().firstCard())
            .arg(board().secondCard())
            .arg(cardTimer().enabled())
            .arg(faces)
            .arg(shown.size());
    }

    Game game;
    QStringList messages;
    QList<Shown> shown; // since the last new game
    int cleared = 0;
    int offered = 0;
    bool goOn = true; // false: the program ends while a message is open
    std::function<void(const QString &)> onMessage;
};
