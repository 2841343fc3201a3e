// SPDX-License-Identifier: MIT
#include "exception.h"
#include "fakedialogs.h"
#include "gamerules.h"
#include "imagecontrol.h"
#include "timer.h"
#include "toptentable.h"
#include "twinglimpseform.h"
#include "ui_twinglimpseform.h"

#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Platform::ImageControl;

class tst_TwinGlimpseForm : public QObject
{
    Q_OBJECT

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
    void outsideQuitAtGameEnd_data();
    void outsideQuitAtGameEnd();
    void destroyReleasesTheTopTenWindow();

private:
    QAction *levelItem(int level) const;
    QList<ImageControl *> cardsOf(int tag) const;
    bool faceUp(ImageControl *card) const;
    void click(ImageControl *card);
    void startGame(int level);
    void endPreview() { m_form->HandleGameTimer(nullptr); }
    void wrongPairOn();
    QString panel(int index) const { return m_form->panelText(index); }
    QProgressBar *timeBar() const { return m_form->ui->TimeProgressBar; }

    QTemporaryDir m_config;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<TTwinGlimpseForm> m_form;
};

void tst_TwinGlimpseForm::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void tst_TwinGlimpseForm::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
    m_form = std::make_unique<TTwinGlimpseForm>();
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join(u'\n')));
}

void tst_TwinGlimpseForm::cleanup()
{
    m_form.reset();
    m_dialogs.reset();
}

QAction *tst_TwinGlimpseForm::levelItem(int level) const
{
    switch (level) {
    case 0: return m_form->ui->Level00MenuItem;
    case 1: return m_form->ui->Level01MenuItem;
    case 5: return m_form->ui->Level05MenuItem;
    default: return m_form->ui->Level10MenuItem;
    }
}

QList<ImageControl *> tst_TwinGlimpseForm::cardsOf(int tag) const
{
    QList<ImageControl *> cards;
    for (ImageControl *card : m_form->FKaartenlijst) {
        if (card->tag() == tag)
            cards << card;
    }
    return cards;
}

bool tst_TwinGlimpseForm::faceUp(ImageControl *card) const
{
    return card->picture().cacheKey() == m_form->FPlaatjeslijst.at(card->tag())->picture().cacheKey();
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
    QCOMPARE(m_form->ui->MainPanel->size(), QSize(468, 369));
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_form->ui->StatusBar->panelCount(), 7);
    QCOMPARE(panel(0), QStringLiteral("Fouten:"));
    QCOMPARE(panel(2), QStringLiteral("Punten:"));
    QCOMPARE(panel(4), QStringLiteral("Niveau:"));
    for (int i : {1, 3, 5, 6})
        QVERIFY(panel(i).isEmpty());
    QCOMPARE(timeBar()->value(), 0);
    QCOMPARE(timeBar()->geometry(), QRect(0, 330, 468, 15));
    QCOMPARE(m_form->ui->StatusBar->geometry(), QRect(0, 350, 468, 19));
    QVERIFY(!m_form->GameTimer->enabled());
    QVERIFY(!m_form->CardTimer->enabled());
    QCOMPARE(m_form->CardTimer->interval(), 1500);
    QCOMPARE(m_form->GameTimer->interval(), 6000);
    QVERIFY(m_form->GameOver);
    QVERIFY(!m_form->Ingame);
    QCOMPARE(m_form->Punten, 100);
    QCOMPARE(m_form->LastCard, -1);

    // Clicking a card before any game does nothing.
    ImageControl *card = m_form->FKaartenlijst.first();
    click(card);
    QVERIFY(faceUp(card));
    QCOMPARE(m_form->LastCard, -1);
    QVERIFY(panel(1).isEmpty());
}

void tst_TwinGlimpseForm::boardBeforeFirstGame()
{
    // Pairs run down the columns, all faces up.
    const int expectedTags[3][4] = {{0, 1, 3, 4}, {0, 2, 3, 5}, {1, 2, 4, 5}};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            ImageControl *card = m_form->FKaartenlijst.at(c * 3 + r);
            QCOMPARE(card->geometry(), QRect(10 + 115 * c, 5 + 115 * r, 105, 105));
            QCOMPARE(card->tag(), expectedTags[r][c]);
            QVERIFY(faceUp(card));
            QVERIFY(!card->picture().isNull());
        }
    }
    // Six different photographs and a back that differs from all of them.
    QSet<qint64> keys;
    for (ImageControl *photo : m_form->FPlaatjeslijst)
        keys << photo->picture().toImage().cacheKey();
    QCOMPARE(keys.size(), 6);
    QCOMPARE(m_form->ui->BacksideImage->picture().size(), QSize(105, 105));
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
    QCOMPARE(game, (QStringList{"&Nieuw spel", "&Top 10", "-", "&Einde"}));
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
    for (int round = 0; round < 5; ++round) {
        m_form->ShuffleCards();
        QSet<QPoint> places;
        for (int i = 0; i < 12; ++i) {
            ImageControl *card = m_form->FKaartenlijst.at(i);
            places << card->pos();
            QCOMPARE(card->tag(), i / 2); // the list itself never changes
            QCOMPARE(card->size(), QSize(105, 105));
            moved = moved || card->pos() != QPoint(GameRules::placeLeft(i / 3), GameRules::placeTop(i % 3));
        }
        QCOMPARE(places, expected);
    }
    QVERIFY(moved);
}

void tst_TwinGlimpseForm::showPictureFollowsTheCard()
{
    m_form->ShuffleCards();
    m_form->ShowAllBacksides();
    for (ImageControl *card : m_form->FKaartenlijst)
        QCOMPARE(card->picture().cacheKey(), m_form->ui->BacksideImage->picture().cacheKey());
    ImageControl *card = m_form->FKaartenlijst.at(7);
    m_form->ShowPicture(card);
    QVERIFY(faceUp(card));
    m_form->ShowAllPictures();
    for (ImageControl *c : m_form->FKaartenlijst)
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
    QCOMPARE(m_form->Oefenen, practice);
    QCOMPARE(m_form->Level, level);
    QCOMPARE(int(m_form->Procentmore), percent);
    QCOMPARE(m_form->Punten, 100);
    QVERIFY(!m_form->Ingame);
    QVERIFY(!m_form->GameOver);
    QCOMPARE(timeBar()->value(), 100);
    QVERIFY(m_form->GameTimer->enabled());
    QCOMPARE(m_form->GameTimer->interval(), 5000);
    QVERIFY(!m_form->CardTimer->enabled());
    QCOMPARE(timeBar()->isVisibleTo(m_form.get()), !practice);
    QCOMPARE(m_form->ui->StatusBar->isVisibleTo(m_form.get()), !practice);
    QCOMPARE(m_form->height(), practice ? fullHeight - 34 : fullHeight);
    for (int i : {1, 3, 5})
        QVERIFY(panel(i).isEmpty());
    for (ImageControl *card : m_form->FKaartenlijst)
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
        m_form->HandleNewGame(m_form->ui->ExitMenuItem);
        QFAIL("no error raised");
    } catch (const Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Error: Invalid level!"));
    }
    // Panels cleared and practice flag set; the game itself goes on untouched.
    for (int i : {1, 3, 5})
        QVERIFY(panel(i).isEmpty());
    QVERIFY(!m_form->Oefenen);
    QVERIFY(m_form->Ingame);
    QCOMPARE(m_form->LastCard, 2);
    QVERIFY(m_form->GameTimer->enabled());
    QCOMPARE(m_form->GameTimer->interval(), 500);
}

void tst_TwinGlimpseForm::firstTickTurnsCardsAndSetsPlayTick()
{
    startGame(10);
    endPreview();
    QVERIFY(m_form->Ingame);
    QCOMPARE(m_form->GameTimer->interval(), 95);
    QCOMPARE(m_form->CardTimer->interval(), 95);
    QVERIFY(!m_form->CardTimer->enabled());
    QCOMPARE(timeBar()->value(), 100); // not lowered on this tick
    for (ImageControl *card : m_form->FKaartenlijst)
        QVERIFY(!faceUp(card));
    QCOMPARE(panel(1), QStringLiteral("0"));
    QCOMPARE(panel(3), QStringLiteral("100"));
    QCOMPARE(panel(5), QStringLiteral("10"));
    m_form->HandleGameTimer(nullptr);
    QCOMPARE(timeBar()->value(), 99);
}

void tst_TwinGlimpseForm::wrongPair_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("100") << 100 << 95;
    QTest::newRow("6") << 6 << 1;
    QTest::newRow("5") << 5 << 0;
    QTest::newRow("3") << 3 << 0;
    QTest::newRow("0") << 0 << 0;
}

void tst_TwinGlimpseForm::wrongPair()
{
    QFETCH(int, before);
    QFETCH(int, after);
    startGame(1);
    endPreview();
    m_form->Punten = before;
    ImageControl *first = cardsOf(0).at(0);
    ImageControl *second = cardsOf(1).at(0);
    click(first);
    QCOMPARE(m_form->LastCard, 0);
    QVERIFY(!m_form->CardTimer->enabled());
    click(second);
    QVERIFY(faceUp(first) && faceUp(second));
    QVERIFY(m_form->CardTimer->enabled());
    QCOMPARE(m_form->Fouten, 1);
    QCOMPARE(m_form->Punten, after);
    QCOMPARE(m_form->LastCard, -1);
    QCOMPARE(panel(1), QStringLiteral("1"));
    QCOMPARE(panel(3), QString::number(after));
    QCOMPARE(timeBar()->value(), 100);

    m_form->HandleCardTimer(nullptr);
    QVERIFY(!faceUp(first) && !faceUp(second));
    QVERIFY(!m_form->CardTimer->enabled());
    QCOMPARE(timeBar()->value(), 98);
    QCOMPARE(m_form->SLImcard, nullptr);
    QCOMPARE(m_form->LIMCard, nullptr);
    // A second tick of the card timer has nothing left to turn.
    m_form->HandleCardTimer(nullptr);
    QCOMPARE(timeBar()->value(), 98);
}

void tst_TwinGlimpseForm::rightPair()
{
    startGame(1);
    endPreview();
    const auto pair = cardsOf(3);
    click(pair.at(0));
    click(pair.at(1));
    QVERIFY(faceUp(pair.at(0)) && faceUp(pair.at(1)));
    QCOMPARE(m_form->Punten, 110);
    QCOMPARE(m_form->Fouten, 0);
    QCOMPARE(int(m_form->ImagesHadd), 1 << 3);
    QVERIFY(!m_form->CardTimer->enabled());
    QCOMPARE(panel(3), QStringLiteral("110"));
    QCOMPARE(m_form->LIMCard, pair.at(0)); // a right pair leaves both references
    QCOMPARE(m_form->SLImcard, pair.at(1));
}

void tst_TwinGlimpseForm::ignoredClicks()
{
    const auto unchanged = [this](ImageControl *card, const char *what) {
        const bool wasUp = faceUp(card);
        const int lastCard = m_form->LastCard, points = m_form->Punten, mistakes = m_form->Fouten;
        const auto found = m_form->ImagesHadd;
        const bool cardTimer = m_form->CardTimer->enabled();
        click(card);
        QVERIFY2(faceUp(card) == wasUp, what);
        QVERIFY2(m_form->LastCard == lastCard && m_form->Punten == points && m_form->Fouten == mistakes
                     && m_form->ImagesHadd == found && m_form->CardTimer->enabled() == cardTimer,
                 what);
    };
    startGame(1);
    m_form->ShowBackside(cardsOf(4).at(0)); // make a turn visible if one happened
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
    QCOMPARE(m_form->LastCard, 5);
}

void tst_TwinGlimpseForm::turnBackLowersTimeBarNotBelowZero()
{
    startGame(1);
    endPreview();
    timeBar()->setValue(1);
    wrongPairOn();
    m_form->HandleCardTimer(nullptr);
    QCOMPARE(timeBar()->value(), 0);
    QVERIFY(!m_form->GameOver); // the next tick ends the game
    m_form->HandleGameTimer(nullptr);
    QVERIFY(m_form->GameOver);
    QCOMPARE(timeBar()->value(), 0);
}

void tst_TwinGlimpseForm::dealComplete_data()
{
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<int>("points");
    QTest::newRow("no mistake") << 0 << 100 + 60 + 537;
    QTest::newRow("one mistake") << 1 << 100 - 5 + 60 + 287;
    QTest::newRow("two mistakes") << 2 << 100 - 10 + 60 + 37;
}

void tst_TwinGlimpseForm::dealComplete()
{
    QFETCH(int, mistakes);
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
        for (ImageControl *card : m_form->FKaartenlijst)
            allUp = allUp && faceUp(card);
        QVERIFY(!m_form->GameTimer->enabled());
    };
    click(cardsOf(5).at(0));
    click(cardsOf(5).at(1));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Je gaat nu naar niveau 2")});
    QCOMPARE(panelsDuringMessage, QString::number(points - (37 + (mistakes == 0 ? 500 : mistakes == 1 ? 250 : 0))) + QStringLiteral("/1"));
    QVERIFY(allUp);
    QCOMPARE(m_form->Punten, points);
    QCOMPARE(m_form->Level, 2);
    QCOMPARE(panel(1), QStringLiteral("0"));
    QCOMPARE(panel(3), QString::number(points));
    QCOMPARE(panel(5), QStringLiteral("2"));
    // The next deal: preview of 3500 ms, then a play tick of 275 ms.
    QCOMPARE(m_form->GameTimer->interval(), 3500);
    QVERIFY(m_form->GameTimer->enabled());
    QVERIFY(!m_form->Ingame);
    QCOMPARE(timeBar()->value(), 100);
    QCOMPARE(int(m_form->ImagesHadd), 0);
    QCOMPARE(m_form->Fouten, 0);
    endPreview();
    QCOMPARE(m_form->GameTimer->interval(), 275);
    QVERIFY(m_dialogs->modalShown.isEmpty());
}

void tst_TwinGlimpseForm::gameOver_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("finalPoints");
    QTest::newRow("Beginner: no bonus") << 1 << 130 << QStringList{" G a m e   o v e r ! "} << 130;
    QTest::newRow("Gevorderde 130") << 5 << 130
        << QStringList{" G a m e   o v e r ! ",
                       "Start niveau bonus 5%\n\r\n\rPunten : 130\n\rBonus : 6\n\rTotaal : 136"} << 136;
    QTest::newRow("Expert 1234") << 10 << 1234
        << QStringList{" G a m e   o v e r ! ",
                       "Start niveau bonus 10%\n\r\n\rPunten : 1234\n\rBonus : 123\n\rTotaal : 1357"} << 1357;
    QTest::newRow("Oefenen: no bonus") << 0 << 100 << QStringList{" G a m e   o v e r ! "} << 100;
}

void tst_TwinGlimpseForm::gameOver()
{
    QFETCH(int, item);
    QFETCH(int, points);
    QFETCH(QStringList, messages);
    QFETCH(int, finalPoints);
    startGame(item);
    endPreview();
    m_form->Punten = points;
    bool timersOffDuringMessages = true;
    m_dialogs->onInformation = [&](const QString &) {
        timersOffDuringMessages = timersOffDuringMessages && !m_form->GameTimer->enabled() && !m_form->CardTimer->enabled();
    };
    if (item == 0)
        timeBar()->setValue(0); // practice ticks don't lower the bar
    for (int tick = 0; tick < 100 && !m_form->GameOver; ++tick)
        m_form->HandleGameTimer(nullptr);
    QVERIFY(m_form->GameOver);
    QVERIFY(!m_form->Ingame);
    QCOMPARE(m_dialogs->messages, messages);
    QVERIFY(timersOffDuringMessages);
    QCOMPARE(m_form->Punten, finalPoints);
    QCOMPARE(panel(3), QString::number(finalPoints));
    QCOMPARE(panel(5), QString::number(item == 0 ? 1 : item));
    // Then the score is offered and the Top 10 shown, exactly once.
    QCOMPARE(m_dialogs->modalShown.size(), 1);
    QVERIFY(!m_form->GameTimer->enabled());
    m_form->ChangeEventExecute(); // nothing else calls it until a new game
    click(m_form->FKaartenlijst.first());
    QCOMPARE(m_form->LastCard, -1);
}

void tst_TwinGlimpseForm::gameOverKeepsWrongPairFaceUp()
{
    startGame(1);
    endPreview();
    timeBar()->setValue(1);
    wrongPairOn();
    m_form->HandleGameTimer(nullptr);
    QVERIFY(m_form->GameOver);
    QVERIFY(!m_form->CardTimer->enabled());
    QVERIFY(faceUp(cardsOf(0).at(0)) && faceUp(cardsOf(1).at(0)));
    QCOMPARE(m_form->Fouten, 1);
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
    const int before = m_form->Punten;
    click(cardsOf(5).at(0));
    click(cardsOf(5).at(1));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Je gaat nu naar niveau 2")});
    QCOMPARE(m_form->Punten, before + 10 + 0 + 250); // no time left, one mistake
    QCOMPARE(m_form->Level, 2);
    QVERIFY(!m_form->GameOver);
    QCOMPARE(timeBar()->value(), 100);
}

void tst_TwinGlimpseForm::practiceEndsAfterFiftyTurnedBackPairs()
{
    startGame(0);
    endPreview();
    for (int i = 0; i < 50; ++i) {
        wrongPairOn();
        m_form->HandleCardTimer(nullptr);
        QVERIFY(!m_form->GameOver);
        m_form->HandleGameTimer(nullptr);
        if (i < 49)
            QCOMPARE(timeBar()->value(), 100 - 2 * (i + 1));
    }
    QVERIFY(m_form->GameOver);
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral(" G a m e   o v e r ! ")});
    QCOMPARE(m_form->Punten, 100);
    QCOMPARE(m_form->Fouten, 0);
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
    QVERIFY(!m_form->GameTimer->enabled());
    QVERIFY(!m_form->CardTimer->enabled());
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(m_form->Ingame);
    QCOMPARE(m_form->Level, 1);
    QCOMPARE(m_form->Punten, 100);
    for (ImageControl *card : m_form->FKaartenlijst)
        QVERIFY(faceUp(card));
    click(m_form->FKaartenlijst.first());
    QVERIFY(!m_form->GameTimer->enabled());
}

void tst_TwinGlimpseForm::levelCommandDropsOldGame_data()
{
    QTest::addColumn<QString>("during");
    QTest::newRow("preview") << "preview";
    QTest::newRow("wrong pair on show") << "wrong pair";
    QTest::newRow("play") << "play";
}

void tst_TwinGlimpseForm::levelCommandDropsOldGame()
{
    QFETCH(QString, during);
    startGame(10);
    if (during != QLatin1String("preview")) {
        endPreview();
        click(cardsOf(3).at(0));
        click(cardsOf(3).at(1));
        m_form->HandleGameTimer(nullptr);
    }
    if (during == QLatin1String("wrong pair"))
        wrongPairOn();
    startGame(1);
    QVERIFY(!m_form->CardTimer->enabled());
    QCOMPARE(m_form->GameTimer->interval(), 5000);
    QVERIFY(m_form->GameTimer->enabled());
    QCOMPARE(m_form->Punten, 100);
    QCOMPARE(m_form->Level, 1);
    QCOMPARE(int(m_form->Procentmore), 0);
    QCOMPARE(timeBar()->value(), 100);
    for (int i : {1, 3, 5})
        QVERIFY(panel(i).isEmpty());
    for (ImageControl *card : m_form->FKaartenlijst)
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
    ImageControl *lastFirst = m_form->LIMCard;
    QVERIFY(lastFirst);
    endPreview();
    click(lastFirst);
    QVERIFY(faceUp(lastFirst));
    QCOMPARE(m_form->LastCard, lastFirst->tag());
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
    m_form->GameTimer->setEnabled(false); // the test makes the ticks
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
    QCOMPARE(m_form->ui->MainPanel->height(), 335);
    QCOMPARE(m_form->ui->Panel1->geometry(), QRect(0, 330, 468, 5));
    startGame(1);
    QCOMPARE(m_form->ui->MainPanel->height(), 369);
    QCOMPARE(m_form->ui->StatusBar->geometry(), QRect(0, 350, 468, 19));
    QCOMPARE(m_form->ui->Panel1->geometry(), QRect(0, 345, 468, 5));
    QCOMPARE(timeBar()->geometry(), QRect(0, 330, 468, 15));
}

void tst_TwinGlimpseForm::outsideQuitAtGameEnd_data()
{
    QTest::addColumn<QString>("during");
    QTest::addColumn<QStringList>("messages");
    const QString gameOver = QStringLiteral(" G a m e   o v e r ! ");
    const QString bonus = QStringLiteral("Start niveau bonus 10%\n\r\n\rPunten : 1234\n\rBonus : 123\n\rTotaal : 1357");
    QTest::newRow("game-over message") << "game over" << QStringList{gameOver};
    QTest::newRow("bonus message") << "bonus" << QStringList{gameOver, bonus};
    QTest::newRow("name prompt") << "name" << QStringList{gameOver, bonus};
}

void tst_TwinGlimpseForm::outsideQuitAtGameEnd()
{
    QFETCH(QString, during);
    QFETCH(QStringList, messages);
    const QStringList tableBefore = TopTenTable::rows(*m_form->HighScoreForm);
    startGame(10);
    endPreview();
    m_form->Punten = 1234;
    // The window closes (SIGTERM, end of session) while the box is open.
    m_dialogs->onInformation = [&](const QString &text) {
        if ((during == QLatin1String("game over") && text.contains(QLatin1String("G a m e")))
            || (during == QLatin1String("bonus") && text.contains(QLatin1String("bonus"))))
            m_form->close();
    };
    m_dialogs->onInputBox = [&] {
        if (during == QLatin1String("name"))
            m_form->close();
    };
    m_dialogs->answers << QStringLiteral("Anna");
    timeBar()->setValue(1);
    m_form->HandleGameTimer(nullptr);
    QVERIFY(m_form->GameOver);
    QCOMPARE(m_dialogs->messages, messages);
    QCOMPARE(m_dialogs->inputCaptions.size(), during == QLatin1String("name") ? 1 : 0);
    QCOMPARE(TopTenTable::rows(*m_form->HighScoreForm), tableBefore);
    QVERIFY(m_dialogs->modalShown.isEmpty());
}

void tst_TwinGlimpseForm::destroyReleasesTheTopTenWindow()
{
    const QPointer<QWidget> topTen = m_form->HighScoreForm;
    QVERIFY(topTen);
    QVERIFY(!topTen->parent());
    m_form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!topTen);
}

QTEST_MAIN(tst_TwinGlimpseForm)
#include "tst_twinglimpseform.moc"
