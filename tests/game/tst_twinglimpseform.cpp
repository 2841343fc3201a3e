// SPDX-License-Identifier: MIT
#include "formplay.h"

#include "highscore/highscoreform.h"
#include "highscore/toptenmodel.h"
#include "platform/core/exception.h"
#include "platform/widgets/statusbar.h"
#include "toptentable.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

using Platform::ImageControl;
using namespace FormPlay;

// The main window: its layout, and that it shows the game as the game
// stands (the rules themselves are the game's tests).
class tst_TwinGlimpseForm : public QObject
{
    Q_OBJECT

public:
    // The box that is open when the window closes from outside.
    enum class OpenBox { Level, GameOver, Bonus, NamePrompt };
    Q_ENUM(OpenBox)

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { m_play.reset(); }

    void idleWindow();
    void boardBeforeFirstGame();
    void menuCaptions();
    void cardsFollowTheBoard();
    void newGameLaysOutTheWindow_data();
    void newGameLaysOutTheWindow();
    void otherCommandIsNoLevel();
    void panelsShowTheStatus();
    void timeBarShowsTheTimeLeft();
    void timeBarDrawnAtEveryStep_data();
    void timeBarDrawnAtEveryStep();
    void barsStayDockedToTheBottom();
    void spacerCutsTheBottomRow();
    void endedGameGoesToTheTopTen();
    void outsideQuitWhileABoxIsOpen_data();
    void outsideQuitWhileABoxIsOpen();
    void destroyReleasesTheTopTenWindow();

private:
    TTwinGlimpseForm &form() const { return *m_play->form; }
    Game &game() const { return m_play->form->game(); }
    QString panel(int index) const { return form().panelText(index); }
    QProgressBar *timeBar() const { return child<QProgressBar>(form(), "TimeProgressBar"); }
    Platform::StatusBar *statusBar() const { return child<Platform::StatusBar>(form(), "StatusBar"); }
    bool panelsEmpty() const { return panel(1).isEmpty() && panel(3).isEmpty() && panel(5).isEmpty(); }
    // Panels 1, 3 and 5 as "mistakes/points/level".
    QString panels() const { return panel(1) + u'/' + panel(3) + u'/' + panel(5); }
    static QString stateText(const Game::State &state)
    {
        return QStringLiteral("%1/%2/%3").arg(state.Fouten).arg(state.Punten).arg(state.Level);
    }

    QTemporaryDir m_config;
    std::unique_ptr<Fixture> m_play;
};

// Runs once, before the first init() builds a form. The variable must be set by then, so that
// configuration looked up through XDG_CONFIG_HOME lands in the temporary directory and not in the
// user's own.
void tst_TwinGlimpseForm::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void tst_TwinGlimpseForm::init()
{
    // Qt calls no cleanup() after a failed init(): what that one left goes
    // now, before anything could open a real box and wait for a click.
    m_play.reset();
    m_play = std::make_unique<Fixture>();
    QVERIFY2(m_play->dialogs->errors.isEmpty(), qPrintable(m_play->dialogs->errors.join(u'\n')));
}

void tst_TwinGlimpseForm::idleWindow()
{
    QCOMPARE(form().windowTitle(), QStringLiteral("Twin Glimpse"));
    QCOMPARE(child<QWidget>(form(), "MainPanel")->size(), QSize(468, 369));
    QCOMPARE(form().minimumSize(), form().maximumSize());
    QVERIFY(!(form().windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(statusBar()->panelCount(), 7);
    QCOMPARE(panel(0), QStringLiteral("Fouten:"));
    QCOMPARE(panel(2), QStringLiteral("Punten:"));
    QCOMPARE(panel(4), QStringLiteral("Niveau:"));
    for (int i : {1, 3, 5, 6})
        QVERIFY(panel(i).isEmpty());
    QCOMPARE(timeBar()->value(), 0);
    QCOMPARE(timeBar()->geometry(), QRect(0, 330, 468, 15));
    QCOMPARE(statusBar()->geometry(), QRect(0, 350, 468, 19));
    QCOMPARE(game().phase(), Game::Phase::Idle);
    // The game's clocks are children of the window, under their names.
    QCOMPARE(child<Platform::Timer>(form(), "GameTimer"), &game().gameTimer());
    QCOMPARE(child<Platform::Timer>(form(), "CardTimer"), &game().cardTimer());

    // Clicking a card before any game does nothing.
    ImageControl *card = m_play->cards.first();
    const QString before = gameState(form());
    click(card);
    QVERIFY(faceUp(form(), card));
    QCOMPARE(gameState(form()), before);
}

void tst_TwinGlimpseForm::boardBeforeFirstGame()
{
    // Pairs run down the columns, all faces up.
    const int expectedTags[3][4] = {{0, 1, 3, 4}, {0, 2, 3, 5}, {1, 2, 4, 5}};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            ImageControl *card = m_play->cards.at(c * 3 + r);
            QCOMPARE(card->geometry(), QRect(10 + 115 * c, 5 + 115 * r, 105, 105));
            QCOMPARE(card->tag(), expectedTags[r][c]);
            QVERIFY(faceUp(form(), card));
            QVERIFY(!card->picture().isNull());
        }
    }
    // Six different photographs and a back that differs from all of them.
    QSet<qint64> keys;
    for (int photo = 0; photo < GameRules::PictureCount; ++photo)
        keys << form().face(photo).toImage().cacheKey();
    keys << form().back().toImage().cacheKey();
    QCOMPARE(keys.size(), 7);
    // Decoded for the plain test screen, not at the stored 315 pixels.
    QCOMPARE(form().back().size(), QSize(197, 197));
}

void tst_TwinGlimpseForm::menuCaptions()
{
    const QList<QAction *> bar = form().menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar.at(0)->text(), QStringLiteral("&Spel"));
    QCOMPARE(bar.at(1)->text(), QStringLiteral("&Info"));
    QStringList items;
    for (QAction *a : bar.at(0)->menu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items, (QStringList{"&Nieuw spel", "&Top 10", "-", "Foto's uit een &map…", "Ingebouwde &foto's", "-",
                                 "&Einde"}));
    // Each item of a menu has an access key of its own.
    QSet<QChar> keys;
    for (const QString &caption : std::as_const(items)) {
        const qsizetype amp = caption.indexOf(u'&');
        if (amp >= 0)
            keys.insert(caption.at(amp + 1).toLower());
    }
    QCOMPARE(keys.size(), items.size() - items.count(QStringLiteral("-")));
    QStringList levels;
    for (QAction *a : bar.at(0)->menu()->actions().first()->menu()->actions())
        levels << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(levels, (QStringList{"&Oefenen", "-", "&Beginner", "&Gevorderde", "&Expert"}));
    for (QAction *a : form().findChildren<QAction *>())
        QVERIFY(a->shortcut().isEmpty());
}

// The card widgets lie where the board has their cards and show the faces
// the board has up, through shuffles, turns and new games.
void tst_TwinGlimpseForm::cardsFollowTheBoard()
{
    const QList<ImageControl *> &cards = m_play->cards;
    const auto mirrored = [&] {
        for (int i = 0; i < GameRules::CardCount; ++i) {
            ImageControl *card = cards.at(i);
            if (card->tag() != i / 2 || card->size() != QSize(105, 105)
                || card->pos() != BoardFocus::placeTopLeft(form().board().placeOf(i))
                || (form().board().isFaceUp(i) ? !faceUp(form(), card) : !showsBack(form(), card)))
                return false;
        }
        return true;
    };
    QSet<QPoint> expected;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            expected << QPoint(GameRules::placeLeft(c), GameRules::placeTop(r));
    bool moved = false;
    for (int round = 0; round < 5; ++round) {
        startGame(form(), 1);
        QVERIFY(mirrored());
        QSet<QPoint> places;
        for (int i = 0; i < GameRules::CardCount; ++i) {
            places << cards.at(i)->pos();
            moved = moved || cards.at(i)->pos() != QPoint(GameRules::placeLeft(i / 3), GameRules::placeTop(i % 3));
        }
        QCOMPARE(places, expected);
    }
    QVERIFY(moved);

    game().HandleGameTimer();
    for (ImageControl *card : cards)
        QVERIFY(showsBack(form(), card));
    // A mouse click reaches the game as a turn of that card.
    click(cards.at(7));
    QCOMPARE(form().board().lastCard(), Board::pictureOf(7));
    QVERIFY(faceUp(form(), cards.at(7)));
    QVERIFY(mirrored());
    wrongPairOn(form());
    QVERIFY(mirrored());
    game().HandleCardTimer();
    QVERIFY(mirrored());
    startGame(form(), 1);
    for (ImageControl *card : cards)
        QVERIFY(faceUp(form(), card));
}

void tst_TwinGlimpseForm::newGameLaysOutTheWindow_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("practice");
    QTest::addColumn<int>("level");
    QTest::newRow("Oefenen") << 0 << true << 1;
    QTest::newRow("Beginner") << 1 << false << 1;
    QTest::newRow("Gevorderde") << 5 << false << 5;
    QTest::newRow("Expert") << 10 << false << 10;
}

void tst_TwinGlimpseForm::newGameLaysOutTheWindow()
{
    QFETCH(int, item);
    QFETCH(bool, practice);
    QFETCH(int, level);
    const int fullHeight = form().height();
    startGame(form(), item);
    // Each menu item starts its own game.
    QCOMPARE(game().state().Oefenen, practice);
    QCOMPARE(game().state().Level, level);
    QCOMPARE(game().phase(), Game::Phase::Preview);
    QCOMPARE(timeBar()->isVisibleTo(&form()), !practice);
    QCOMPARE(statusBar()->isVisibleTo(&form()), !practice);
    QCOMPARE(form().height(), practice ? fullHeight - 34 : fullHeight);
    QCOMPARE(timeBar()->value(), 100);
    QVERIFY(panelsEmpty());
    for (ImageControl *card : m_play->cards)
        QVERIFY(faceUp(form(), card));
    QVERIFY(m_play->dialogs->messages.isEmpty());
}

void tst_TwinGlimpseForm::otherCommandIsNoLevel()
{
    startGame(form(), 1);
    game().HandleGameTimer();
    click(cardsOf(form(), 2).at(0));
    QCOMPARE(panel(3), QStringLiteral("100"));
    QAction other;
    QVERIFY_THROWS_EXCEPTION(Exception, form().HandleNewGame(&other));
    try {
        form().HandleNewGame(child<QAction>(form(), "ExitMenuItem"));
        QFAIL("no error raised");
    } catch (const Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Error: Invalid level!"));
    }
    // Panels cleared; the game itself goes on untouched.
    QVERIFY(panelsEmpty());
    QVERIFY(game().state().Ingame);
    QCOMPARE(form().board().lastCard(), 2);
    QVERIFY(game().gameTimer().enabled());
}

// The panels show what the game last told them, which is not every change of
// its fields: the values stay empty through the first preview, and during the
// level message they still show the deal before its bonuses.
void tst_TwinGlimpseForm::panelsShowTheStatus()
{
    startGame(form(), 10);
    QVERIFY(panelsEmpty());
    game().HandleGameTimer();
    QCOMPARE(panels(), QStringLiteral("0/100/10"));
    wrongPairOn(form());
    QCOMPARE(panels(), QStringLiteral("1/95/10"));
    QCOMPARE(panels(), stateText(game().state()));
    game().HandleCardTimer();
    findPairs(form(), 5);
    QCOMPARE(panels(), stateText(game().state()));
    QString duringMessage;
    m_play->dialogs->onInformation = [&](const QString &) { duringMessage = panels(); };
    findPairs(form(), 6);
    QCOMPARE(m_play->dialogs->messages, QStringList{QStringLiteral("Je gaat nu naar niveau 11")});
    QCOMPARE(duringMessage, QStringLiteral("1/155/10"));
    QCOMPARE(panels(), stateText(game().state()));
    QCOMPARE(panel(5), QStringLiteral("11"));
    // A new game empties them again until its first tick.
    startGame(form(), 5);
    QVERIFY(panelsEmpty());
    game().HandleGameTimer();
    QCOMPARE(panels(), QStringLiteral("0/100/5"));
}

void tst_TwinGlimpseForm::timeBarShowsTheTimeLeft()
{
    QCOMPARE(timeBar()->minimum(), 0);
    QCOMPARE(timeBar()->maximum(), 100);
    startGame(form(), 1);
    QCOMPARE(timeBar()->value(), 100);
    game().HandleGameTimer();
    for (int tick = 0; tick < 3; ++tick)
        game().HandleGameTimer();
    QCOMPARE(timeBar()->value(), 97);
    wrongPairOn(form());
    game().HandleCardTimer();
    QCOMPARE(timeBar()->value(), 95);
    QCOMPARE(timeBar()->value(), game().state().TimeLeft);
    runTimeDownTo(form(), 0);
    QVERIFY(game().state().GameOver);
    QCOMPARE(timeBar()->value(), 0);
    startGame(form(), 1);
    QCOMPARE(timeBar()->value(), 100);
}

namespace {

// Counts the paint events that reach one widget.
class PaintCounter : public QObject
{
public:
    // Installed on the widget without becoming its child. Qt drops the filter when the counter is
    // destroyed, so it may live on the stack for less time than the widget.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget. Returning true would swallow the painting that
        // is being counted.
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
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    startGame(form(), 1);
    game().HandleGameTimer();
    // The test makes the ticks.
    child<Platform::Timer>(form(), "GameTimer")->setEnabled(false);
    PaintCounter paints(timeBar());
    QCoreApplication::processEvents();
    for (int step = 0; step < 6; ++step) {
        paints.count = 0;
        if (turnBack) {
            wrongPairOn(form());
            game().HandleCardTimer();
        } else {
            game().HandleGameTimer();
        }
        QTRY_VERIFY2_WITH_TIMEOUT(paints.count > 0,
                                  qPrintable(QStringLiteral("not drawn at %1").arg(timeBar()->value())), 1000);
    }
}

void tst_TwinGlimpseForm::barsStayDockedToTheBottom()
{
    // Practice hides the time bar and the status bar: the spacer moves down to the edge.
    startGame(form(), 0);
    QCOMPARE(child<QWidget>(form(), "MainPanel")->height(), 335);
    QCOMPARE(child<QWidget>(form(), "Panel1")->geometry(), QRect(0, 330, 468, 5));
    startGame(form(), 1);
    QCOMPARE(child<QWidget>(form(), "MainPanel")->height(), 369);
    QCOMPARE(statusBar()->geometry(), QRect(0, 350, 468, 19));
    QCOMPARE(child<QWidget>(form(), "Panel1")->geometry(), QRect(0, 345, 468, 5));
    QCOMPARE(timeBar()->geometry(), QRect(0, 330, 468, 15));
}

void tst_TwinGlimpseForm::spacerCutsTheBottomRow()
{
    // In practice the spacer lies over the bottom row of cards, which reaches
    // below it: the cards end where the spacer begins.
    startGame(form(), 0);
    QWidget *mainPanel = child<QWidget>(form(), "MainPanel");
    const QImage board = mainPanel->grab().toImage();
    const QColor ground = mainPanel->palette().color(QPalette::Window);
    const QRect spacer = child<QWidget>(form(), "Panel1")->geometry();
    for (int y = spacer.top(); y <= spacer.bottom(); ++y) {
        for (int x = 0; x < board.width(); ++x)
            QCOMPARE(board.pixelColor(x, y), ground);
    }
}

// After its messages an ended game's points and level, bonus included, go to
// the score entry, and the Top 10 window is shown once.
void tst_TwinGlimpseForm::endedGameGoesToTheTopTen()
{
    FakeDialogs &dialogs = *m_play->dialogs;
    dialogs.answers << QStringLiteral("Anna");
    QString panelsAtEntry;
    dialogs.onInputBox = [&] { panelsAtEntry = panels(); };
    startGame(form(), 5);
    game().HandleGameTimer();
    findPairs(form(), 3);
    runTimeDownTo(form(), 0);
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(game().state().Punten, 136);
    QCOMPARE(panelsAtEntry, QStringLiteral("0/136/5"));
    QCOMPARE(dialogs.inputs, QStringList{QStringLiteral("Je komt op plaats 1 in de Top 10|Geef je voornaam|")});
    QCOMPARE(form().topTen().table().first(), (TopTen::Row{QStringLiteral("136"), QStringLiteral("Anna"), QStringLiteral("5")}));
    QCOMPARE(dialogs.modalShown.size(), 1);
    // Once: nothing more comes until a new game.
    click(m_play->cards.first());
    QCOMPARE(dialogs.modalShown.size(), 1);
    QCOMPARE(dialogs.inputs.size(), 1);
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
    FakeDialogs &dialogs = *m_play->dialogs;
    const TopTen::Table tableBefore = form().topTen().table();
    startGame(form(), 10);
    game().HandleGameTimer();
    // The window closes (SIGTERM, end of session) while the box is open.
    const auto quitDuring = [&](OpenBox box) {
        if (box == during)
            form().close();
    };
    dialogs.onInformation = [&](const QString &text) {
        quitDuring(text.startsWith(QLatin1String("Je gaat")) ? OpenBox::Level
                   : text.contains(QLatin1String("G a m e")) ? OpenBox::GameOver
                                                             : OpenBox::Bonus);
    };
    dialogs.onInputBox = [&] { quitDuring(OpenBox::NamePrompt); };
    dialogs.answers << QStringLiteral("Anna");
    if (during == OpenBox::Level) {
        findPairs(form(), GameRules::PictureCount);
        // The window is going: no next deal starts.
        QVERIFY(!game().gameTimer().enabled());
        QCOMPARE(int(form().board().foundPictures()), int(GameRules::AllPairsFound));
    } else {
        findPairs(form(), 3);
        runTimeDownTo(form(), 0);
        QVERIFY(game().state().GameOver);
    }
    QCOMPARE(dialogs.messages, messages);
    QCOMPARE(dialogs.inputs.size(), during == OpenBox::NamePrompt ? 1 : 0);
    QCOMPARE(form().topTen().table(), tableBefore);
    QVERIFY(dialogs.modalShown.isEmpty());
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
    m_play.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!topTen);
}

// Supplies main() with an application object and runs the private slots in the order of their
// declaration. The moc file is included below because the class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_MAIN(tst_TwinGlimpseForm)
#include "tst_twinglimpseform.moc"
