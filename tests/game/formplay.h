// SPDX-License-Identifier: MIT
#pragma once

#include "fakedialogs.h"
#include "game/board.h"
#include "game/boardaccess.h"
#include "game/game.h"
#include "game/gamerules.h"
#include "game/twinglimpseform.h"
#include "platform/core/timer.h"
#include "platform/widgets/imagecontrol.h"

#include <QAction>
#include <QTest>

#include <cstdlib>
#include <memory>

// The main window played through its widgets: cards clicked, keys typed,
// boxes recorded by FakeDialogs instead of opened.
namespace FormPlay {

template<typename T>
T *child(const TTwinGlimpseForm &form, const char *name)
{
    T *found = form.findChild<T *>(QLatin1String(name));
    Q_ASSERT(found);
    return found;
}

// The card widgets in the card list's order.
inline QList<Platform::ImageControl *> cards(const TTwinGlimpseForm &form)
{
    QList<Platform::ImageControl *> cards;
    for (int i = 0; i < GameRules::CardCount; ++i)
        cards << child<Platform::ImageControl>(form, qPrintable(QStringLiteral("Card%1").arg(i)));
    return cards;
}

inline QList<Platform::ImageControl *> cardsOf(const TTwinGlimpseForm &form, int tag)
{
    QList<Platform::ImageControl *> found;
    for (Platform::ImageControl *card : cards(form)) {
        if (card->tag() == tag)
            found << card;
    }
    return found;
}

inline Platform::ImageControl *cardAtPlace(const TTwinGlimpseForm &form, int place)
{
    return cards(form).value(form.board().cardAt(place));
}

inline bool faceUp(const TTwinGlimpseForm &form, Platform::ImageControl *card)
{
    return card->picture().cacheKey() == form.face(card->tag()).cacheKey();
}

inline bool showsBack(const TTwinGlimpseForm &form, Platform::ImageControl *card)
{
    return card->picture().cacheKey() == form.back().cacheKey();
}

inline QAction *levelItem(const TTwinGlimpseForm &form, int level)
{
    switch (level) {
    case 0: return child<QAction>(form, "Level00MenuItem");
    case 1: return child<QAction>(form, "Level01MenuItem");
    case 5: return child<QAction>(form, "Level05MenuItem");
    default: return child<QAction>(form, "Level10MenuItem");
    }
}

inline void startGame(TTwinGlimpseForm &form, int level)
{
    form.HandleNewGame(levelItem(form, level));
}

inline void click(Platform::ImageControl *card)
{
    QTest::mouseClick(card, Qt::LeftButton);
}

// The pairs of the first count photographs, clicked.
inline void findPairs(TTwinGlimpseForm &form, int count)
{
    for (int tag = 0; tag < count; ++tag) {
        click(cardsOf(form, tag).at(0));
        click(cardsOf(form, tag).at(1));
    }
}

inline void wrongPairOn(TTwinGlimpseForm &form)
{
    click(cardsOf(form, 0).at(0));
    click(cardsOf(form, 1).at(0));
}

// Play ticks until the time bar stands at left.
inline void runTimeDownTo(TTwinGlimpseForm &form, int left)
{
    while (form.game().state().TimeLeft > left && !form.game().state().GameOver)
        form.game().HandleGameTimer();
}

// Walks the focus frame of form to place with the arrow keys.
inline void keyToPlace(TTwinGlimpseForm &form, int place)
{
    const int from = child<BoardFocusFrame>(form, "BoardFocusFrame")->place();
    const int rows = Board::placeRow(place) - Board::placeRow(from);
    const int columns = Board::placeColumn(place) - Board::placeColumn(from);
    for (int i = 0; i < std::abs(rows); ++i)
        QTest::keyClick(&form, rows < 0 ? Qt::Key_Up : Qt::Key_Down);
    for (int i = 0; i < std::abs(columns); ++i)
        QTest::keyClick(&form, columns < 0 ? Qt::Key_Left : Qt::Key_Right);
}

// Everything a turn can change, in the game and on the screen, as one comparable line.
inline QString gameState(const TTwinGlimpseForm &form)
{
    // What the cards show, and what the board says they show.
    QString faces;
    const QList<Platform::ImageControl *> all = cards(form);
    for (int card = 0; card < all.size(); ++card) {
        faces += showsBack(form, all.at(card)) ? u'-' : u'F';
        faces += form.board().isFaceUp(card) ? u'F' : u'-';
    }
    const Game::State &state = form.game().state();
    return QStringLiteral("ingame %1 last %2 found %3 mistakes %4 points %5 level %6 first %7 second %8 cardtimer %9 faces %10 panels %11/%12/%13")
        .arg(state.Ingame)
        .arg(form.board().lastCard())
        .arg(form.board().foundPictures())
        .arg(state.Fouten)
        .arg(state.Punten)
        .arg(state.Level)
        .arg(form.board().firstCard())
        .arg(form.board().secondCard())
        .arg(form.game().cardTimer().enabled())
        .arg(faces, form.panelText(1), form.panelText(3), form.panelText(5));
}

// A window with its boxes recorded, made afresh for every test function.
struct Fixture
{
    Fixture()
        : dialogs(std::make_unique<FakeDialogs>())
        , form(std::make_unique<TTwinGlimpseForm>())
        , cards(FormPlay::cards(*form))
    {
    }
    ~Fixture()
    {
        cards.clear();
        form.reset();
        dialogs.reset();
    }
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TTwinGlimpseForm> form;
    QList<Platform::ImageControl *> cards;
};

} // namespace FormPlay
