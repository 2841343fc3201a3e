// SPDX-License-Identifier: MIT
#include "game/board.h"
#include "game/boardaccess.h"
#include "platform/system/accessibility.h"
#include "platform/core/exception.h"
#include "fakedialogs.h"
#include "game/gamerules.h"
#include "platform/widgets/imagecontrol.h"
#include "platform/core/timer.h"
#include "highscore/highscoreform.h"
#include "toptentable.h"
#include "game/twinglimpseform.h"
#include "highscore/toptenmodel.h"
#include "platform/widgets/statusbar.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QScopeGuard>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using Platform::ImageControl;

namespace {

// What a screen reader is told: focus moves and notifications, with the
// object's id on the bus, name and description at that moment.
struct Heard
{
    QAccessible::Event type;
    QObject *object;
    QAccessible::Id id;
    QString name;
    QString description;
};
QList<Heard> g_heard;

void hear(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus && event->type() != QAccessible::ObjectShow
        && event->type() != QAccessible::NameChanged)
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    g_heard.append({event->type(), event->object(), iface ? QAccessible::uniqueId(iface) : 0,
                    iface ? iface->text(QAccessible::Name) : QString(),
                    iface ? iface->text(QAccessible::Description) : QString()});
}

} // namespace

class tst_TwinGlimpseForm : public QObject
{
    Q_OBJECT

public:
    // Where a game stands when a case acts.
    enum class Moment { Preview, Play, WrongPair, NextDeal };
    Q_ENUM(Moment)
    // The box that is open when the window closes from outside.
    enum class OpenBox { Level, GameOver, Bonus, NamePrompt };
    Q_ENUM(OpenBox)

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void idleWindow();
    void boardBeforeFirstGame();
    void menuCaptions();
    void shuffleKeepsEveryPlaceFilled();
    void showPictureFollowsTheCard();
    void newGame_data();
    void newGame();
    void invalidLevel();
    void firstTickTurnsCardsAndSetsPlayTick();
    void wrongPair_data();
    void wrongPair();
    void rightPair();
    void ignoredClicks();
    void turnBackLowersTimeBarNotBelowZero();
    void dealComplete_data();
    void dealComplete();
    void gameOver_data();
    void gameOver();
    void gameOverKeepsWrongPairFaceUp();
    void sixthPairAfterEmptiedBar();
    void practiceEndsAfterFiftyTurnedBackPairs();
    void practiceDealComplete();
    void levelCommandDropsOldGame_data();
    void levelCommandDropsOldGame();
    void newDealAcceptsLastFirstCard();
    void timeBarDrawnAtEveryStep_data();
    void timeBarDrawnAtEveryStep();
    void barsStayDockedToTheBottom();
    void spacerCutsTheBottomRow();
    void outsideQuitWhileABoxIsOpen_data();
    void outsideQuitWhileABoxIsOpen();
    void destroyReleasesTheTopTenWindow();
    void focusMovesOverPlaces_data();
    void focusMovesOverPlaces();
    void keyTurnIsAClick_data();
    void keyTurnIsAClick();
    void mouseHidesFocusFrame();
    void keysOutsideAGame();
    void cardNamesTellPlaceAndFace();
    void screenReaderHearsThePlay();

private:
    QAction *levelItem(int level) const;
    QList<ImageControl *> cardsOf(int tag) const;
    bool faceUp(ImageControl *card) const;
    void click(ImageControl *card);
    void startGame(int level);
    void endPreview() { m_form->HandleGameTimer(nullptr); }
    void wrongPairOn();
    QString panel(int index) const { return m_form->panelText(index); }
    QProgressBar *timeBar() const { return child<QProgressBar>("TimeProgressBar"); }
    Platform::Timer *gameTimer() const { return child<Platform::Timer>("GameTimer"); }
    Platform::Timer *cardTimer() const { return child<Platform::Timer>("CardTimer"); }
    BoardFocusFrame *focusFrame() const { return child<BoardFocusFrame>("BoardFocusFrame"); }
    ImageControl *cardAtPlace(int place) const { return m_cards.value(m_form->board().cardAt(place)); }
    int numberOf(ImageControl *card) const { return int(m_cards.indexOf(card)); }
    int placeOf(ImageControl *card) const { return m_form->board().placeOf(numberOf(card)); }
    void findPairs(int count);
    template<typename T>
    T *child(const char *name) const
    {
        return childOf<T>(*m_form, name);
    }
    template<typename T>
    static T *childOf(const TTwinGlimpseForm &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }
    // The card widgets in the card list's order.
    static QList<ImageControl *> cardsOf(const TTwinGlimpseForm &form);
    // A picture that lives outside the main window's tree.
    static QWidget *pictureNamed(const char *name);
    static void keyToPlace(TTwinGlimpseForm &form, int place);
    static QString gameState(const TTwinGlimpseForm &form);

    QTemporaryDir m_config;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<TTwinGlimpseForm> m_form;
    QList<ImageControl *> m_cards;
};

void tst_TwinGlimpseForm::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void tst_TwinGlimpseForm::init()
{
    // Qt calls no cleanup() after a failed init(): what that one left goes
    // now, before anything could open a real box and wait for a click.
    cleanup();
    m_dialogs = std::make_unique<FakeDialogs>();
    m_form = std::make_unique<TTwinGlimpseForm>();
    m_cards = cardsOf(*m_form);
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join(u'\n')));
}

void tst_TwinGlimpseForm::cleanup()
{
    m_cards.clear();
    m_form.reset();
    m_dialogs.reset();
}

QAction *tst_TwinGlimpseForm::levelItem(int level) const
{
    switch (level) {
    case 0: return child<QAction>("Level00MenuItem");
    case 1: return child<QAction>("Level01MenuItem");
    case 5: return child<QAction>("Level05MenuItem");
    default: return child<QAction>("Level10MenuItem");
    }
}

QList<ImageControl *> tst_TwinGlimpseForm::cardsOf(int tag) const
{
    QList<ImageControl *> cards;
    for (ImageControl *card : m_cards) {
        if (card->tag() == tag)
            cards << card;
    }
    return cards;
}

bool tst_TwinGlimpseForm::faceUp(ImageControl *card) const
{
    return card->picture().cacheKey() == m_form->face(card->tag()).cacheKey();
}

QList<ImageControl *> tst_TwinGlimpseForm::cardsOf(const TTwinGlimpseForm &form)
{
    QList<ImageControl *> cards;
    for (int i = 0; i < GameRules::CardCount; ++i)
        cards << childOf<ImageControl>(form, qPrintable(QStringLiteral("Card%1").arg(i)));
    return cards;
}

QWidget *tst_TwinGlimpseForm::pictureNamed(const char *name)
{
    const QList<QWidget *> all = QApplication::allWidgets();
    const auto it = std::find_if(all.cbegin(), all.cend(), [name](QWidget *w) { return w->objectName() == QLatin1String(name); });
    return it == all.cend() ? nullptr : *it;
}

// Finds the pairs of the first count photographs.
void tst_TwinGlimpseForm::findPairs(int count)
{
    for (int tag = 0; tag < count; ++tag) {
        click(cardsOf(tag).at(0));
        click(cardsOf(tag).at(1));
    }
}

void tst_TwinGlimpseForm::click(ImageControl *card)
{
    QTest::mouseClick(card, Qt::LeftButton);
}

void tst_TwinGlimpseForm::startGame(int level)
{
    m_form->HandleNewGame(levelItem(level));
}

void tst_TwinGlimpseForm::wrongPairOn()
{
    click(cardsOf(0).at(0));
    click(cardsOf(1).at(0));
}

void tst_TwinGlimpseForm::idleWindow()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Twin Glimpse"));
    QCOMPARE(child<QWidget>("MainPanel")->size(), QSize(468, 369));
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(child<Platform::StatusBar>("StatusBar")->panelCount(), 7);
    QCOMPARE(panel(0), QStringLiteral("Fouten:"));
    QCOMPARE(panel(2), QStringLiteral("Punten:"));
    QCOMPARE(panel(4), QStringLiteral("Niveau:"));
    for (int i : {1, 3, 5, 6})
        QVERIFY(panel(i).isEmpty());
    QCOMPARE(timeBar()->value(), 0);
    QCOMPARE(timeBar()->geometry(), QRect(0, 330, 468, 15));
    QCOMPARE(child<Platform::StatusBar>("StatusBar")->geometry(), QRect(0, 350, 468, 19));
    QVERIFY(!gameTimer()->enabled());
    QVERIFY(!cardTimer()->enabled());
    QCOMPARE(cardTimer()->interval(), 1500);
    QCOMPARE(gameTimer()->interval(), 6000);
    QVERIFY(m_form->state().GameOver);
    QVERIFY(!m_form->state().Ingame);
    QCOMPARE(m_form->state().Punten, 100);
    QCOMPARE(m_form->board().lastCard(), -1);

    // Clicking a card before any game does nothing.
    ImageControl *card = m_cards.first();
    click(card);
    QVERIFY(faceUp(card));
    QCOMPARE(m_form->board().lastCard(), -1);
    QVERIFY(panel(1).isEmpty());
}

void tst_TwinGlimpseForm::boardBeforeFirstGame()
{
    // Pairs run down the columns, all faces up.
    const int expectedTags[3][4] = {{0, 1, 3, 4}, {0, 2, 3, 5}, {1, 2, 4, 5}};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            ImageControl *card = m_cards.at(c * 3 + r);
            QCOMPARE(card->geometry(), QRect(10 + 115 * c, 5 + 115 * r, 105, 105));
            QCOMPARE(card->tag(), expectedTags[r][c]);
            QVERIFY(faceUp(card));
            QVERIFY(!card->picture().isNull());
        }
    }
    // Six different photographs and a back that differs from all of them.
    QSet<qint64> keys;
    for (int photo = 0; photo < GameRules::PictureCount; ++photo)
        keys << m_form->face(photo).toImage().cacheKey();
    keys << m_form->back().toImage().cacheKey();
    QCOMPARE(keys.size(), 7);
    // Decoded for the plain test screen, not at the stored 315 pixels.
    QCOMPARE(m_form->back().size(), QSize(197, 197));
}

void tst_TwinGlimpseForm::menuCaptions()
{
    const QList<QAction *> bar = m_form->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar.at(0)->text(), QStringLiteral("&Spel"));
    QCOMPARE(bar.at(1)->text(), QStringLiteral("&Info"));
    QStringList game;
    for (QAction *a : bar.at(0)->menu()->actions())
        game << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(game, (QStringList{"&Nieuw spel", "&Top 10", "-", "Foto's uit een &map…", "Ingebouwde &foto's", "-",
                                "&Einde"}));
    // Each item of a menu has an access key of its own.
    QSet<QChar> keys;
    for (const QString &caption : std::as_const(game)) {
        const qsizetype amp = caption.indexOf(u'&');
        if (amp >= 0)
            keys.insert(caption.at(amp + 1).toLower());
    }
    QCOMPARE(keys.size(), game.size() - game.count(QStringLiteral("-")));
    QStringList levels;
    for (QAction *a : bar.at(0)->menu()->actions().first()->menu()->actions())
        levels << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(levels, (QStringList{"&Oefenen", "-", "&Beginner", "&Gevorderde", "&Expert"}));
    for (QAction *a : m_form->findChildren<QAction *>())
        QVERIFY(a->shortcut().isEmpty());
}

void tst_TwinGlimpseForm::shuffleKeepsEveryPlaceFilled()
{
    QSet<QPoint> expected;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            expected << QPoint(GameRules::placeLeft(c), GameRules::placeTop(r));
    bool moved = false;
    // Every new game deals from a fresh shuffle of the last arrangement.
    for (int round = 0; round < 5; ++round) {
        startGame(1);
        QSet<QPoint> places;
        for (int i = 0; i < 12; ++i) {
            ImageControl *card = m_cards.at(i);
            places << card->pos();
            QCOMPARE(card->tag(), i / 2); // the list itself never changes
            QCOMPARE(card->size(), QSize(105, 105));
            QCOMPARE(card->pos(), BoardFocus::placeTopLeft(m_form->board().placeOf(i)));
            moved = moved || card->pos() != QPoint(GameRules::placeLeft(i / 3), GameRules::placeTop(i % 3));
        }
        QCOMPARE(places, expected);
    }
    QVERIFY(moved);
}

void tst_TwinGlimpseForm::showPictureFollowsTheCard()
{
    // The cards draw the board: a shuffled deal, all backs, then one card
    // shows its own photograph wherever it lies.
    startGame(1);
    endPreview();
    for (ImageControl *card : m_cards)
        QCOMPARE(card->picture().cacheKey(), m_form->back().cacheKey());
    ImageControl *card = m_cards.at(7);
    click(card);
    QVERIFY(faceUp(card));
    QCOMPARE(card->pos(), BoardFocus::placeTopLeft(m_form->board().placeOf(7)));
    for (ImageControl *c : m_cards) {
        if (c != card)
            QCOMPARE(c->picture().cacheKey(), m_form->back().cacheKey());
    }
    startGame(1);
    for (ImageControl *c : m_cards)
        QVERIFY(faceUp(c));
}

void tst_TwinGlimpseForm::newGame_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("practice");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("percent");
    QTest::newRow("Oefenen") << 0 << true << 1 << 0;
    QTest::newRow("Beginner") << 1 << false << 1 << 0;
    QTest::newRow("Gevorderde") << 5 << false << 5 << 5;
    QTest::newRow("Expert") << 10 << false << 10 << 10;
}

void tst_TwinGlimpseForm::newGame()
{
    QFETCH(int, item);
    QFETCH(bool, practice);
    QFETCH(int, level);
    QFETCH(int, percent);
    const int fullHeight = m_form->height();
    startGame(item);
    QCOMPARE(m_form->state().Oefenen, practice);
    QCOMPARE(m_form->state().Level, level);
    QCOMPARE(int(m_form->state().Procentmore), percent);
    QCOMPARE(m_form->state().Punten, 100);
    QVERIFY(!m_form->state().Ingame);
    QVERIFY(!m_form->state().GameOver);
    QCOMPARE(timeBar()->value(), 100);
    QVERIFY(gameTimer()->enabled());
    QCOMPARE(gameTimer()->interval(), 5000);
    QVERIFY(!cardTimer()->enabled());
    QCOMPARE(timeBar()->isVisibleTo(m_form.get()), !practice);
    QCOMPARE(child<Platform::StatusBar>("StatusBar")->isVisibleTo(m_form.get()), !practice);
    QCOMPARE(m_form->height(), practice ? fullHeight - 34 : fullHeight);
    for (int i : {1, 3, 5})
        QVERIFY(panel(i).isEmpty());
    for (ImageControl *card : m_cards)
        QVERIFY(faceUp(card));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_TwinGlimpseForm::invalidLevel()
{
    startGame(1);
    endPreview();
    click(cardsOf(2).at(0));
    QCOMPARE(panel(3), QStringLiteral("100"));
    QAction other;
    QVERIFY_THROWS_EXCEPTION(Exception, m_form->HandleNewGame(&other));
    try {
        m_form->HandleNewGame(child<QAction>("ExitMenuItem"));
        QFAIL("no error raised");
    } catch (const Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Error: Invalid level!"));
    }
    // Panels cleared and practice flag set; the game itself goes on untouched.
    for (int i : {1, 3, 5})
        QVERIFY(panel(i).isEmpty());
    QVERIFY(!m_form->state().Oefenen);
    QVERIFY(m_form->state().Ingame);
    QCOMPARE(m_form->board().lastCard(), 2);
    QVERIFY(gameTimer()->enabled());
    QCOMPARE(gameTimer()->interval(), 500);
}

void tst_TwinGlimpseForm::firstTickTurnsCardsAndSetsPlayTick()
{
    startGame(10);
    endPreview();
    QVERIFY(m_form->state().Ingame);
    QCOMPARE(gameTimer()->interval(), 95);
    QCOMPARE(cardTimer()->interval(), 95);
    QVERIFY(!cardTimer()->enabled());
    QCOMPARE(timeBar()->value(), 100); // not lowered on this tick
    for (ImageControl *card : m_cards)
        QVERIFY(!faceUp(card));
    QCOMPARE(panel(1), QStringLiteral("0"));
    QCOMPARE(panel(3), QStringLiteral("100"));
    QCOMPARE(panel(5), QStringLiteral("10"));
    m_form->HandleGameTimer(nullptr);
    QCOMPARE(timeBar()->value(), 99);
}

void tst_TwinGlimpseForm::wrongPair_data()
{
    QTest::addColumn<int>("earlier"); // wrong pairs turned back before
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("100") << 0 << 100 << 95;
    QTest::newRow("5") << 19 << 5 << 0;
    QTest::newRow("0") << 20 << 0 << 0;
}

void tst_TwinGlimpseForm::wrongPair()
{
    QFETCH(int, earlier);
    QFETCH(int, before);
    QFETCH(int, after);
    startGame(1);
    endPreview();
    for (int i = 0; i < earlier; ++i) {
        wrongPairOn();
        m_form->HandleCardTimer(nullptr);
    }
    QCOMPARE(m_form->state().Punten, before);
    const int bar = timeBar()->value();
    ImageControl *first = cardsOf(0).at(0);
    ImageControl *second = cardsOf(1).at(0);
    click(first);
    QCOMPARE(m_form->board().lastCard(), 0);
    QVERIFY(!cardTimer()->enabled());
    click(second);
    QVERIFY(faceUp(first) && faceUp(second));
    QVERIFY(cardTimer()->enabled());
    QCOMPARE(m_form->state().Fouten, earlier + 1);
    QCOMPARE(m_form->state().Punten, after);
    QCOMPARE(m_form->board().lastCard(), -1);
    QCOMPARE(panel(1), QString::number(earlier + 1));
    QCOMPARE(panel(3), QString::number(after));
    QCOMPARE(timeBar()->value(), bar);

    m_form->HandleCardTimer(nullptr);
    QVERIFY(!faceUp(first) && !faceUp(second));
    QVERIFY(!cardTimer()->enabled());
    QCOMPARE(timeBar()->value(), bar - 2);
    QCOMPARE(m_cards.value(m_form->board().secondCard()), nullptr);
    QCOMPARE(m_cards.value(m_form->board().firstCard()), nullptr);
    // A second tick of the card timer has nothing left to turn.
    m_form->HandleCardTimer(nullptr);
    QCOMPARE(timeBar()->value(), bar - 2);
}

void tst_TwinGlimpseForm::rightPair()
{
    startGame(1);
    endPreview();
    const auto pair = cardsOf(3);
    click(pair.at(0));
    click(pair.at(1));
    QVERIFY(faceUp(pair.at(0)) && faceUp(pair.at(1)));
    QCOMPARE(m_form->state().Punten, 110);
    QCOMPARE(m_form->state().Fouten, 0);
    QCOMPARE(int(m_form->board().foundPictures()), 1 << 3);
    QVERIFY(!cardTimer()->enabled());
    QCOMPARE(panel(3), QStringLiteral("110"));
    QCOMPARE(m_cards.value(m_form->board().firstCard()), pair.at(0)); // a right pair leaves both references
    QCOMPARE(m_cards.value(m_form->board().secondCard()), pair.at(1));
}

void tst_TwinGlimpseForm::ignoredClicks()
{
    const auto unchanged = [this](ImageControl *card, const char *what) {
        const QString before = gameState(*m_form);
        click(card);
        QVERIFY2(gameState(*m_form) == before, what);
    };
    startGame(1);
    unchanged(cardsOf(4).at(0), "preview");
    endPreview();
    wrongPairOn();
    unchanged(cardsOf(4).at(0), "wrong pair on show");
    m_form->HandleCardTimer(nullptr);
    click(cardsOf(2).at(0));
    click(cardsOf(2).at(1));
    unchanged(cardsOf(2).at(0), "found pair");
    click(cardsOf(5).at(0));
    unchanged(cardsOf(5).at(0), "open first card");
    QCOMPARE(m_form->board().lastCard(), 5);
}

void tst_TwinGlimpseForm::turnBackLowersTimeBarNotBelowZero()
{
    startGame(1);
    endPreview();
    timeBar()->setValue(1);
    wrongPairOn();
    m_form->HandleCardTimer(nullptr);
    QCOMPARE(timeBar()->value(), 0);
    QVERIFY(!m_form->state().GameOver); // the next tick ends the game
    m_form->HandleGameTimer(nullptr);
    QVERIFY(m_form->state().GameOver);
    QCOMPARE(timeBar()->value(), 0);
}

void tst_TwinGlimpseForm::dealComplete_data()
{
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<int>("pointsBeforeBonus"); // 100, 10 a pair, -5 a mistake
    QTest::addColumn<int>("points");            // 37 time left, 500/250/0 for the mistakes
    QTest::newRow("no mistake") << 0 << 160 << 697;
    QTest::newRow("one mistake") << 1 << 155 << 442;
    QTest::newRow("two mistakes") << 2 << 150 << 187;
}

void tst_TwinGlimpseForm::dealComplete()
{
    QFETCH(int, mistakes);
    QFETCH(int, pointsBeforeBonus);
    QFETCH(int, points);
    startGame(1);
    endPreview();
    for (int i = 0; i < mistakes; ++i) {
        wrongPairOn();
        m_form->HandleCardTimer(nullptr);
    }
    for (int tag = 0; tag < 5; ++tag) {
        click(cardsOf(tag).at(0));
        click(cardsOf(tag).at(1));
    }
    timeBar()->setValue(37);
    // While the level message is open: all faces up, old panel values.
    QString panelsDuringMessage;
    bool allUp = true;
    m_dialogs->onInformation = [&](const QString &) {
        panelsDuringMessage = panel(3) + u'/' + panel(5);
        for (ImageControl *card : m_cards)
            allUp = allUp && faceUp(card);
        QVERIFY(!gameTimer()->enabled());
    };
    click(cardsOf(5).at(0));
    click(cardsOf(5).at(1));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Je gaat nu naar niveau 2")});
    QCOMPARE(panelsDuringMessage, QString::number(pointsBeforeBonus) + QStringLiteral("/1"));
    QVERIFY(allUp);
    QCOMPARE(m_form->state().Punten, points);
    QCOMPARE(m_form->state().Level, 2);
    QCOMPARE(panel(1), QStringLiteral("0"));
    QCOMPARE(panel(3), QString::number(points));
    QCOMPARE(panel(5), QStringLiteral("2"));
    // The next deal: preview of 3500 ms, then a play tick of 275 ms.
    QCOMPARE(gameTimer()->interval(), 3500);
    QVERIFY(gameTimer()->enabled());
    QVERIFY(!m_form->state().Ingame);
    QCOMPARE(timeBar()->value(), 100);
    QCOMPARE(int(m_form->board().foundPictures()), 0);
    QCOMPARE(m_form->state().Fouten, 0);
    endPreview();
    QCOMPARE(gameTimer()->interval(), 275);
    QVERIFY(m_dialogs->modalShown.isEmpty());
}

void tst_TwinGlimpseForm::gameOver_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("pairs"); // found before the time runs out, 10 points each
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("finalPoints");
    QTest::newRow("Beginner: no bonus") << 1 << 3 << QStringList{" G a m e   o v e r ! "} << 130;
    QTest::newRow("Gevorderde 130") << 5 << 3
        << QStringList{" G a m e   o v e r ! ",
                       "Start niveau bonus 5%\n\r\n\rPunten : 130\n\rBonus : 6\n\rTotaal : 136"} << 136;
    QTest::newRow("Expert 150") << 10 << 5
        << QStringList{" G a m e   o v e r ! ",
                       "Start niveau bonus 10%\n\r\n\rPunten : 150\n\rBonus : 15\n\rTotaal : 165"} << 165;
    QTest::newRow("Oefenen: no points, no bonus") << 0 << 3 << QStringList{" G a m e   o v e r ! "} << 100;
}

void tst_TwinGlimpseForm::gameOver()
{
    QFETCH(int, item);
    QFETCH(int, pairs);
    QFETCH(QStringList, messages);
    QFETCH(int, finalPoints);
    startGame(item);
    endPreview();
    findPairs(pairs);
    bool timersOffDuringMessages = true;
    m_dialogs->onInformation = [&](const QString &) {
        timersOffDuringMessages = timersOffDuringMessages && !gameTimer()->enabled() && !cardTimer()->enabled();
    };
    if (item == 0)
        timeBar()->setValue(0); // practice ticks don't lower the bar
    for (int tick = 0; tick < 100 && !m_form->state().GameOver; ++tick)
        m_form->HandleGameTimer(nullptr);
    QVERIFY(m_form->state().GameOver);
    QVERIFY(!m_form->state().Ingame);
    QCOMPARE(m_dialogs->messages, messages);
    QVERIFY(timersOffDuringMessages);
    QCOMPARE(m_form->state().Punten, finalPoints);
    QCOMPARE(panel(3), QString::number(finalPoints));
    QCOMPARE(panel(5), QString::number(item == 0 ? 1 : item));
    // Then the score is offered and the Top 10 shown, exactly once.
    QCOMPARE(m_dialogs->modalShown.size(), 1);
    QVERIFY(!gameTimer()->enabled());
    m_form->ChangeEventExecute(); // nothing else calls it until a new game
    click(m_cards.first());
    QCOMPARE(m_form->board().lastCard(), -1);
}

void tst_TwinGlimpseForm::gameOverKeepsWrongPairFaceUp()
{
    startGame(1);
    endPreview();
    timeBar()->setValue(1);
    wrongPairOn();
    m_form->HandleGameTimer(nullptr);
    QVERIFY(m_form->state().GameOver);
    QVERIFY(!cardTimer()->enabled());
    QVERIFY(faceUp(cardsOf(0).at(0)) && faceUp(cardsOf(1).at(0)));
    QCOMPARE(m_form->state().Fouten, 1);
}

void tst_TwinGlimpseForm::sixthPairAfterEmptiedBar()
{
    startGame(1);
    endPreview();
    for (int tag = 1; tag < 5; ++tag) {
        click(cardsOf(tag).at(0));
        click(cardsOf(tag).at(1));
    }
    timeBar()->setValue(2);
    click(cardsOf(0).at(0));
    click(cardsOf(5).at(0));
    m_form->HandleCardTimer(nullptr);
    QCOMPARE(timeBar()->value(), 0);
    // Both last pairs found before the next tick: the deal still counts.
    click(cardsOf(0).at(0));
    click(cardsOf(0).at(1));
    const int before = m_form->state().Punten;
    click(cardsOf(5).at(0));
    click(cardsOf(5).at(1));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Je gaat nu naar niveau 2")});
    QCOMPARE(m_form->state().Punten, before + 10 + 0 + 250); // no time left, one mistake
    QCOMPARE(m_form->state().Level, 2);
    QVERIFY(!m_form->state().GameOver);
    QCOMPARE(timeBar()->value(), 100);
}

void tst_TwinGlimpseForm::practiceEndsAfterFiftyTurnedBackPairs()
{
    startGame(0);
    endPreview();
    for (int i = 0; i < 50; ++i) {
        wrongPairOn();
        m_form->HandleCardTimer(nullptr);
        QVERIFY(!m_form->state().GameOver);
        m_form->HandleGameTimer(nullptr);
        if (i < 49)
            QCOMPARE(timeBar()->value(), 100 - 2 * (i + 1));
    }
    QVERIFY(m_form->state().GameOver);
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral(" G a m e   o v e r ! ")});
    QCOMPARE(m_form->state().Punten, 100);
    QCOMPARE(m_form->state().Fouten, 0);
    QCOMPARE(panel(3), QStringLiteral("100"));
    QCOMPARE(panel(5), QStringLiteral("1"));
    QCOMPARE(m_dialogs->modalShown.size(), 1);
}

void tst_TwinGlimpseForm::practiceDealComplete()
{
    startGame(0);
    endPreview();
    for (int tag = 0; tag < 6; ++tag) {
        click(cardsOf(tag).at(0));
        click(cardsOf(tag).at(1));
    }
    QVERIFY(!gameTimer()->enabled());
    QVERIFY(!cardTimer()->enabled());
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(m_form->state().Ingame);
    QCOMPARE(m_form->state().Level, 1);
    QCOMPARE(m_form->state().Punten, 100);
    for (ImageControl *card : m_cards)
        QVERIFY(faceUp(card));
    click(m_cards.first());
    QVERIFY(!gameTimer()->enabled());
}

void tst_TwinGlimpseForm::levelCommandDropsOldGame_data()
{
    QTest::addColumn<Moment>("during");
    QTest::newRow("preview") << Moment::Preview;
    QTest::newRow("wrong pair on show") << Moment::WrongPair;
    QTest::newRow("play") << Moment::Play;
}

void tst_TwinGlimpseForm::levelCommandDropsOldGame()
{
    QFETCH(Moment, during);
    startGame(10);
    if (during != Moment::Preview) {
        endPreview();
        click(cardsOf(3).at(0));
        click(cardsOf(3).at(1));
        m_form->HandleGameTimer(nullptr);
    }
    if (during == Moment::WrongPair)
        wrongPairOn();
    startGame(1);
    QVERIFY(!cardTimer()->enabled());
    QCOMPARE(gameTimer()->interval(), 5000);
    QVERIFY(gameTimer()->enabled());
    QCOMPARE(m_form->state().Punten, 100);
    QCOMPARE(m_form->state().Level, 1);
    QCOMPARE(int(m_form->state().Procentmore), 0);
    QCOMPARE(timeBar()->value(), 100);
    for (int i : {1, 3, 5})
        QVERIFY(panel(i).isEmpty());
    for (ImageControl *card : m_cards)
        QVERIFY(faceUp(card));
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(m_dialogs->modalShown.isEmpty());
}

void tst_TwinGlimpseForm::newDealAcceptsLastFirstCard()
{
    startGame(1);
    endPreview();
    for (int tag = 0; tag < 6; ++tag) {
        click(cardsOf(tag).at(0));
        click(cardsOf(tag).at(1));
    }
    ImageControl *lastFirst = m_cards.value(m_form->board().firstCard());
    QVERIFY(lastFirst);
    endPreview();
    click(lastFirst);
    QVERIFY(faceUp(lastFirst));
    QCOMPARE(m_form->board().lastCard(), lastFirst->tag());
}

namespace {

// Counts the paint events that reach one widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

void tst_TwinGlimpseForm::timeBarDrawnAtEveryStep_data()
{
    QTest::addColumn<bool>("turnBack");
    QTest::newRow("play tick") << false;
    QTest::newRow("turned-back pair") << true;
}

void tst_TwinGlimpseForm::timeBarDrawnAtEveryStep()
{
    QFETCH(bool, turnBack);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    startGame(1);
    endPreview();
    gameTimer()->setEnabled(false); // the test makes the ticks
    PaintCounter paints(timeBar());
    QCoreApplication::processEvents();
    for (int step = 0; step < 6; ++step) {
        paints.count = 0;
        if (turnBack) {
            wrongPairOn();
            m_form->HandleCardTimer(nullptr);
        } else {
            m_form->HandleGameTimer(nullptr);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(paints.count > 0,
                                  qPrintable(QStringLiteral("not drawn at %1").arg(timeBar()->value())), 1000);
    }
}

void tst_TwinGlimpseForm::barsStayDockedToTheBottom()
{
    // Practice hides the time bar and the status bar: the spacer moves down to the edge.
    startGame(0);
    QCOMPARE(child<QWidget>("MainPanel")->height(), 335);
    QCOMPARE(child<QWidget>("Panel1")->geometry(), QRect(0, 330, 468, 5));
    startGame(1);
    QCOMPARE(child<QWidget>("MainPanel")->height(), 369);
    QCOMPARE(child<Platform::StatusBar>("StatusBar")->geometry(), QRect(0, 350, 468, 19));
    QCOMPARE(child<QWidget>("Panel1")->geometry(), QRect(0, 345, 468, 5));
    QCOMPARE(timeBar()->geometry(), QRect(0, 330, 468, 15));
}

void tst_TwinGlimpseForm::spacerCutsTheBottomRow()
{
    // In practice the spacer lies over the bottom row of cards, which reaches
    // below it: the cards end where the spacer begins.
    startGame(0);
    const QImage board = child<QWidget>("MainPanel")->grab().toImage();
    const QColor ground = child<QWidget>("MainPanel")->palette().color(QPalette::Window);
    const QRect spacer = child<QWidget>("Panel1")->geometry();
    for (int y = spacer.top(); y <= spacer.bottom(); ++y) {
        for (int x = 0; x < board.width(); ++x)
            QCOMPARE(board.pixelColor(x, y), ground);
    }
}

void tst_TwinGlimpseForm::outsideQuitWhileABoxIsOpen_data()
{
    QTest::addColumn<OpenBox>("during");
    QTest::addColumn<QStringList>("messages");
    const QString gameOver = QStringLiteral(" G a m e   o v e r ! ");
    const QString bonus = QStringLiteral("Start niveau bonus 10%\n\r\n\rPunten : 130\n\rBonus : 13\n\rTotaal : 143");
    QTest::newRow("level message") << OpenBox::Level << QStringList{QStringLiteral("Je gaat nu naar niveau 11")};
    QTest::newRow("game-over message") << OpenBox::GameOver << QStringList{gameOver};
    QTest::newRow("bonus message") << OpenBox::Bonus << QStringList{gameOver, bonus};
    QTest::newRow("name prompt") << OpenBox::NamePrompt << QStringList{gameOver, bonus};
}

void tst_TwinGlimpseForm::outsideQuitWhileABoxIsOpen()
{
    QFETCH(OpenBox, during);
    QFETCH(QStringList, messages);
    const TopTen::Table tableBefore = m_form->topTen().table();
    startGame(10);
    endPreview();
    // The window closes (SIGTERM, end of session) while the box is open.
    const auto quitDuring = [&](OpenBox box) {
        if (box == during)
            m_form->close();
    };
    m_dialogs->onInformation = [&](const QString &text) {
        quitDuring(text.startsWith(QLatin1String("Je gaat")) ? OpenBox::Level
                   : text.contains(QLatin1String("G a m e")) ? OpenBox::GameOver
                                                             : OpenBox::Bonus);
    };
    m_dialogs->onInputBox = [&] { quitDuring(OpenBox::NamePrompt); };
    m_dialogs->answers << QStringLiteral("Anna");
    if (during == OpenBox::Level) {
        findPairs(GameRules::PictureCount);
        // The window is going: no next deal starts.
        QVERIFY(!gameTimer()->enabled());
        QCOMPARE(int(m_form->board().foundPictures()), int(GameRules::AllPairsFound));
    } else {
        findPairs(3);
        timeBar()->setValue(1);
        m_form->HandleGameTimer(nullptr);
        QVERIFY(m_form->state().GameOver);
    }
    QCOMPARE(m_dialogs->messages, messages);
    QCOMPARE(m_dialogs->inputs.size(), during == OpenBox::NamePrompt ? 1 : 0);
    QCOMPARE(m_form->topTen().table(), tableBefore);
    QVERIFY(m_dialogs->modalShown.isEmpty());
}

void tst_TwinGlimpseForm::destroyReleasesTheTopTenWindow()
{
    QPointer<QWidget> topTen;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<THighScoreForm *>(window))
            topTen = window;
    }
    QVERIFY(topTen);
    QVERIFY(!topTen->parent());
    m_form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!topTen);
}

// Walks the focus frame of form to place with the arrow keys.
void tst_TwinGlimpseForm::keyToPlace(TTwinGlimpseForm &form, int place)
{
    const int from = childOf<BoardFocusFrame>(form, "BoardFocusFrame")->place();
    const int rows = Board::placeRow(place) - Board::placeRow(from);
    const int columns = Board::placeColumn(place) - Board::placeColumn(from);
    for (int i = 0; i < std::abs(rows); ++i)
        QTest::keyClick(&form, rows < 0 ? Qt::Key_Up : Qt::Key_Down);
    for (int i = 0; i < std::abs(columns); ++i)
        QTest::keyClick(&form, columns < 0 ? Qt::Key_Left : Qt::Key_Right);
}

// Everything a turn can change, as one comparable line.
QString tst_TwinGlimpseForm::gameState(const TTwinGlimpseForm &form)
{
    // What the cards show, and what the board says they show.
    QString faces;
    const QList<ImageControl *> cards = cardsOf(form);
    for (int card = 0; card < cards.size(); ++card) {
        faces += cards.at(card)->picture().cacheKey() == form.back().cacheKey() ? u'-' : u'F';
        faces += form.board().isFaceUp(card) ? u'F' : u'-';
    }
    return QStringLiteral("ingame %1 last %2 found %3 mistakes %4 points %5 level %6 first %7 second %8 cardtimer %9 faces %10 panels %11/%12/%13")
        .arg(form.state().Ingame)
        .arg(form.board().lastCard())
        .arg(form.board().foundPictures())
        .arg(form.state().Fouten)
        .arg(form.state().Punten)
        .arg(form.state().Level)
        .arg(form.board().firstCard())
        .arg(form.board().secondCard())
        .arg(childOf<Platform::Timer>(form, "CardTimer")->enabled())
        .arg(faces, form.panelText(1), form.panelText(3), form.panelText(5));
}

void tst_TwinGlimpseForm::focusMovesOverPlaces_data()
{
    QTest::addColumn<Moment>("state");
    QTest::addColumn<QString>("keys"); // L R U D
    // Keypad arrows (NumLock off) come with the keypad modifier on X11.
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("place");
    QTest::newRow("starts top left") << Moment::Preview << "" << false << 0;
    QTest::newRow("left and up stop at the corner") << Moment::Preview << "LULU" << false << 0;
    QTest::newRow("along the row to the right edge") << Moment::Play << "RRRRR" << false << 3;
    QTest::newRow("down the column to the bottom edge") << Moment::Play << "DDDD" << false << 8;
    QTest::newRow("bottom right stops both ways") << Moment::Play << "RRRRDDDD" << false << 11;
    QTest::newRow("keypad arrows") << Moment::Play << "RRDLDU" << true << 5;
    QTest::newRow("round and back") << Moment::WrongPair << "RRRDDLU" << false << 6;
    QTest::newRow("bottom edge, then up again") << Moment::WrongPair << "RDDDU" << false << 5;
    QTest::newRow("stays on its place across the shuffle") << Moment::NextDeal << "RD" << false << 5;
}

// The frame moves in every state of a game; a turn key turns a card only
// where a click would.
void tst_TwinGlimpseForm::focusMovesOverPlaces()
{
    QFETCH(Moment, state);
    QFETCH(QString, keys);
    QFETCH(bool, keypad);
    QFETCH(int, place);
    startGame(1);
    if (state != Moment::Preview)
        endPreview();
    if (state == Moment::WrongPair) {
        m_form->HandleCardClick(numberOf(cardsOf(0).at(0)));
        m_form->HandleCardClick(numberOf(cardsOf(1).at(0)));
    }
    const QMap<QChar, Qt::Key> arrows{{u'L', Qt::Key_Left}, {u'R', Qt::Key_Right}, {u'U', Qt::Key_Up}, {u'D', Qt::Key_Down}};
    for (QChar key : keys)
        QTest::keyClick(m_form.get(), arrows.value(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    if (state == Moment::NextDeal) {
        for (int tag = 0; tag < GameRules::PictureCount; ++tag) {
            m_form->HandleCardClick(numberOf(cardsOf(tag).at(0)));
            m_form->HandleCardClick(numberOf(cardsOf(tag).at(1)));
        }
        QCOMPARE(m_form->state().Level, 2);
    }
    QCOMPARE(focusFrame()->place(), place);
    QVERIFY(!focusFrame()->isHidden());
    const QRect card(BoardFocus::placeTopLeft(place), QSize(105, 105));
    QCOMPARE(focusFrame()->geometry(), card.adjusted(-5, -5, 5, 5));

    ImageControl *focused = cardAtPlace(place);
    QVERIFY(focused);
    QCOMPARE(focused->pos(), card.topLeft());
    const bool turnable = state == Moment::Play || (state == Moment::NextDeal && m_form->state().Ingame);
    const QString before = gameState(*m_form);
    QTest::keyClick(m_form.get(), Qt::Key_Space);
    if (turnable) {
        QVERIFY(faceUp(focused));
        QCOMPARE(m_cards.value(m_form->board().firstCard()), focused);
    } else {
        QCOMPARE(gameState(*m_form), before);
    }
    QCOMPARE(focusFrame()->place(), place);
}

void tst_TwinGlimpseForm::keyTurnIsAClick_data()
{
    QTest::addColumn<QStringList>("steps"); // card numbers; "tick" and "turn back" run the timers
    QTest::addColumn<int>("key"); // Qt::Key_Enter is the keypad's, with the keypad modifier
    QTest::newRow("during the preview") << QStringList{"4"} << int(Qt::Key_Space);
    QTest::newRow("first card") << QStringList{"tick", "4"} << int(Qt::Key_Space);
    QTest::newRow("right pair") << QStringList{"tick", "4", "5"} << int(Qt::Key_Return);
    QTest::newRow("wrong pair") << QStringList{"tick", "4", "0"} << int(Qt::Key_Enter);
    QTest::newRow("while a wrong pair shows") << QStringList{"tick", "4", "0", "7"} << int(Qt::Key_Space);
    QTest::newRow("open first card again") << QStringList{"tick", "9", "9"} << int(Qt::Key_Space);
    QTest::newRow("found pair") << QStringList{"tick", "2", "3", "2"} << int(Qt::Key_Space);
    QTest::newRow("after the turn back") << QStringList{"tick", "4", "0", "turn back", "0"} << int(Qt::Key_Space);
    QTest::newRow("sixth pair completes the deal")
        << QStringList{"tick", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"} << int(Qt::Key_Space);
}

// The same steps on two boards with the same deal: one played with the
// keys, the other with the mouse, compared after every step.
void tst_TwinGlimpseForm::keyTurnIsAClick()
{
    QFETCH(QStringList, steps);
    QFETCH(int, key);
    const auto sameSeed = [] { return std::uint64_t(42); };
    TTwinGlimpseForm keys(sameSeed);
    TTwinGlimpseForm mouse(sameSeed);
    keys.HandleNewGame(childOf<QAction>(keys, "Level01MenuItem"));
    mouse.HandleNewGame(childOf<QAction>(mouse, "Level01MenuItem"));
    const QList<ImageControl *> mouseCards = cardsOf(mouse);
    for (int i = 0; i < GameRules::CardCount; ++i) {
        QCOMPARE(mouse.board().placeOf(i), keys.board().placeOf(i));
        QCOMPARE(mouseCards.at(i)->pos(), cardsOf(keys).at(i)->pos());
    }
    QCOMPARE(gameState(keys), gameState(mouse));
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("tick")) {
            keys.HandleGameTimer(nullptr);
            mouse.HandleGameTimer(nullptr);
        } else if (step == QLatin1String("turn back")) {
            keys.HandleCardTimer(nullptr);
            mouse.HandleCardTimer(nullptr);
        } else {
            const int card = step.toInt();
            keyToPlace(keys, keys.board().placeOf(card));
            QTest::keyClick(&keys, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QTest::mouseClick(mouseCards.at(card), Qt::LeftButton);
        }
        QCOMPARE(gameState(keys), gameState(mouse));
    }
}

void tst_TwinGlimpseForm::mouseHidesFocusFrame()
{
    BoardFocusFrame *frame = focusFrame();
    startGame(1);
    endPreview();
    QTest::keyClick(m_form.get(), Qt::Key_Right);
    QCOMPARE(frame->place(), 1);
    click(cardAtPlace(6));
    QVERIFY(frame->isHidden());
    QVERIFY(faceUp(cardAtPlace(6)));
    // The first key shows the frame where it was, turning nothing.
    const QString before = gameState(*m_form);
    QTest::keyClick(m_form.get(), Qt::Key_Space);
    QVERIFY(!frame->isHidden());
    QCOMPARE(frame->place(), 1);
    QCOMPARE(gameState(*m_form), before);
    QTest::keyClick(m_form.get(), Qt::Key_Down);
    QCOMPARE(frame->place(), 5);
    // A new game starts at the top left again.
    startGame(5);
    QCOMPARE(frame->place(), 0);
    QVERIFY(!frame->isHidden());
}

void tst_TwinGlimpseForm::keysOutsideAGame()
{
    BoardFocusFrame *frame = focusFrame();
    QVERIFY(frame->isHidden());
    const QString idle = gameState(*m_form);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(m_form.get(), key);
    QVERIFY(frame->isHidden());
    QCOMPARE(gameState(*m_form), idle);

    // Modified arrows are not the board's, in a game either.
    startGame(1);
    QTest::keyClick(m_form.get(), Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(m_form.get(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(frame->place(), 0);

    endPreview();
    timeBar()->setValue(1);
    m_form->HandleGameTimer(nullptr); // game over
    QVERIFY(m_form->state().GameOver);
    QVERIFY(frame->isHidden());
    QTest::keyClick(m_form.get(), Qt::Key_Right);
    QVERIFY(frame->isHidden());
}

void tst_TwinGlimpseForm::cardNamesTellPlaceAndFace()
{
    const auto nameOf = [](QObject *object) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    // The names on the board, row by row from the top left.
    const auto namesByPlace = [&] {
        QStringList names;
        for (int place = 0; place < GameRules::CardCount; ++place)
            names << nameOf(cardAtPlace(place));
        return names;
    };
    // Before the first game, in the order the photographs were laid out.
    QCOMPARE(namesByPlace(), (QStringList{
        "Kaart rij 1, kolom 1: open, foto 1", "Kaart rij 1, kolom 2: open, foto 2",
        "Kaart rij 1, kolom 3: open, foto 4", "Kaart rij 1, kolom 4: open, foto 5",
        "Kaart rij 2, kolom 1: open, foto 1", "Kaart rij 2, kolom 2: open, foto 3",
        "Kaart rij 2, kolom 3: open, foto 4", "Kaart rij 2, kolom 4: open, foto 6",
        "Kaart rij 3, kolom 1: open, foto 2", "Kaart rij 3, kolom 2: open, foto 3",
        "Kaart rij 3, kolom 3: open, foto 5", "Kaart rij 3, kolom 4: open, foto 6"}));
    QCOMPARE(QAccessible::queryAccessibleInterface(m_cards.at(5))->role(), QAccessible::Button);
    QCOMPARE(QAccessible::queryAccessibleInterface(pictureNamed("BacksideImage"))->role(), QAccessible::Graphic);
    // The hidden pictures that the cards copy are not in the window's tree,
    // and a picture nobody clicks has no press action.
    QStringList tree;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        tree << node->object()->objectName();
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(m_form.get()));
    for (const char *picture : {"BacksideImage", "Image1", "Image6"})
        QVERIFY2(!tree.contains(QLatin1String(picture)), picture);
    QVERIFY(tree.contains(QStringLiteral("Card0")));
    QVERIFY(QAccessible::queryAccessibleInterface(pictureNamed("Image1"))->actionInterface()->actionNames().isEmpty());

    // The preview of a shuffled deal: each name follows its card to its new
    // place. The deal is random; a photograph's number is its card's.
    const QStringList places{"Kaart rij 1, kolom 1", "Kaart rij 1, kolom 2", "Kaart rij 1, kolom 3",
                             "Kaart rij 1, kolom 4", "Kaart rij 2, kolom 1", "Kaart rij 2, kolom 2",
                             "Kaart rij 2, kolom 3", "Kaart rij 2, kolom 4", "Kaart rij 3, kolom 1",
                             "Kaart rij 3, kolom 2", "Kaart rij 3, kolom 3", "Kaart rij 3, kolom 4"};
    startGame(1);
    for (int place = 0; place < GameRules::CardCount; ++place) {
        const int photo = cardAtPlace(place)->tag() + 1;
        QCOMPARE(nameOf(cardAtPlace(place)), places.at(place) + QStringLiteral(": open, foto ") + QString::number(photo));
    }

    // In play, one card turned: the others are closed.
    endPreview();
    ImageControl *turned = cardsOf(4).at(1);
    m_form->HandleCardClick(numberOf(turned));
    for (int place = 0; place < GameRules::CardCount; ++place) {
        const bool open = cardAtPlace(place) == turned;
        QCOMPARE(nameOf(cardAtPlace(place)), places.at(place) + (open ? QStringLiteral(": open, foto 5") : QStringLiteral(": dicht")));
    }
    // The status bar's values read as text, each after its label.
    QStringList texts;
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(child<Platform::StatusBar>("StatusBar"));
    for (int i = 0; i < bar->childCount(); ++i)
        texts << bar->child(i)->text(QAccessible::Name);
    QCOMPARE(texts.mid(0, 6), (QStringList{"Fouten:", "0", "Punten:", "100", "Niveau:", "1"}));
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    // Each value is labelled by its caption.
    for (int value : {1, 3, 5}) {
        const auto labels = bar->child(value)->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), bar->child(value - 1)->object());
    }

    // The time bar: its name, and the seconds it lasts at this level.
    QAccessibleInterface *time = QAccessible::queryAccessibleInterface(timeBar());
    QCOMPARE(time->role(), QAccessible::ProgressBar);
    QCOMPARE(time->text(QAccessible::Name), QStringLiteral("Tijd"));
    QCOMPARE(time->text(QAccessible::Value), QStringLiteral("nog 50 seconden"));
    QCOMPARE(time->valueInterface()->currentValue().toInt(), 100);
    timeBar()->setValue(37); // 37 ticks of 500 ms
    QCOMPARE(time->text(QAccessible::Description), QStringLiteral("nog 19 seconden"));
    timeBar()->setValue(2);
    QCOMPARE(time->text(QAccessible::Value), QStringLiteral("nog 1 seconde"));
}

void tst_TwinGlimpseForm::screenReaderHearsThePlay()
{
    g_heard.clear();
    Platform::setAccessibleEventObserver(hear);
    const auto restore = qScopeGuard([] { Platform::setAccessibleEventObserver({}); });
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    const auto cardAt = [this](int place) { return cardAtPlace(place); };
    const auto lastFocus = [] {
        for (auto it = g_heard.crbegin(); it != g_heard.crend(); ++it) {
            if (it->type == QAccessible::Focus)
                return *it;
        }
        return Heard{};
    };
    const auto spoken = [this](ImageControl *card, const QString &face = QStringLiteral("open")) {
        const int place = placeOf(card);
        return QStringLiteral("Kaart rij %1, kolom %2: %3, foto %4")
            .arg(Board::placeRow(place) + 1)
            .arg(Board::placeColumn(place) + 1)
            .arg(face)
            .arg(card->tag() + 1);
    };

    // After the deal: the card now under the frame, with its face.
    startGame(1);
    QTRY_COMPARE(lastFocus().name, spoken(cardAt(0)));

    // T: the time, the points, the mistakes and the level, as a notification.
    QTest::keyClick(m_form.get(), Qt::Key_T);
    QCOMPARE(g_heard.last().type, QAccessible::ObjectShow);
    QCOMPARE(g_heard.last().name, QStringLiteral("Nog 50 seconden, 100 punten, 0 fouten, niveau 1"));

    // Each turn is heard as a focus on a new object: its face, and after the
    // second card what the pair did, with the points and mistakes it leaves.
    endPreview();
    ImageControl *first = cardAt(0);
    ImageControl *other = cardsOf((first->tag() + 1) % GameRules::PictureCount).at(0);
    ImageControl *partner = cardsOf(first->tag()).at(cardsOf(first->tag()).at(0) == first ? 1 : 0);
    struct Turn
    {
        ImageControl *card;
        QString outcome;
    };
    const QList<Turn> turns{{first, {}}, {other, "geen paar, 95 punten, 1 fout"}, {first, {}}, {partner, "paar gevonden, 105 punten"}};
    QAccessible::Id previous = 0;
    for (const Turn &turn : turns) {
        if (turn.card == first && turn.outcome.isEmpty() && previous != 0) {
            m_form->HandleCardTimer(nullptr); // the wrong pair turns back
        }
        keyToPlace(*m_form, placeOf(turn.card));
        const QAccessible::Id moved = lastFocus().id;
        QTest::keyClick(m_form.get(), Qt::Key_Space);
        const Heard heard = lastFocus();
        QCOMPARE(heard.name, spoken(turn.card, turn.outcome.startsWith("paar") ? "gevonden" : "open"));
        QCOMPARE(heard.description, turn.outcome);
        QVERIFY(heard.id != moved);
        previous = heard.id;
    }
    // Moving on forgets the outcome.
    keyToPlace(*m_form, placeOf(first));
    keyToPlace(*m_form, placeOf(partner));
    QCOMPARE(lastFocus().description, QString());

    // After the level message the frame's card of the new deal is heard.
    m_dialogs->onInformation = [](const QString &) { g_heard.clear(); };
    for (int tag = 0; tag < GameRules::PictureCount; ++tag) {
        if (tag == first->tag())
            continue;
        for (ImageControl *card : cardsOf(tag)) {
            keyToPlace(*m_form, placeOf(card));
            QTest::keyClick(m_form.get(), Qt::Key_Space);
        }
    }
    QCOMPARE(m_dialogs->messages, QStringList{"Je gaat nu naar niveau 2"});
    const int place = focusFrame()->place();
    QTRY_COMPARE(lastFocus().name, spoken(cardAt(place)));
    // Once read, the focus follows its card: the preview ends, all face down.
    const QAccessible::Id id = lastFocus().id;
    m_form->HandleGameTimer(nullptr);
    QTRY_COMPARE(QAccessible::accessibleInterface(id)->text(QAccessible::Name),
                 spoken(cardAt(place)).section(QLatin1Char(':'), 0, 0) + QStringLiteral(": dicht"));
    QVERIFY(std::any_of(g_heard.cbegin(), g_heard.cend(),
                        [id](const Heard &heard) { return heard.type == QAccessible::NameChanged && heard.id == id; }));
}

QTEST_MAIN(tst_TwinGlimpseForm)
#include "tst_twinglimpseform.moc"
