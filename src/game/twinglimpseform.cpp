// SPDX-License-Identifier: MIT
#include "game/twinglimpseform.h"

#include "ui_twinglimpseform.h"

#include "platform/widgets/accessibility.h"
#include "platform/widgets/application.h"
#include "game/board.h"
#include "game/boardaccess.h"
#include "game/game.h"
#include "platform/core/conversions.h"
#include "about/cvlviewabout.h"
#include "platform/widgets/dialogs.h"
#include "platform/core/exception.h"
#include "platform/widgets/windowtraits.h"
#include "game/gamerules.h"
#include "game/photochoice.h"
#include "platform/core/guard.h"
#include "highscore/highscoreform.h"
#include "highscore/highscorestore.h"
#include "platform/widgets/imagecontrol.h"
#include "platform/widgets/placement.h"
#include "highscore/scoreentry.h"
#include "highscore/toptenmodel.h"
#include "platform/core/version.h"

#include <QMenuBar>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QGuiApplication>

#include <algorithm>

using Platform::ImageControl;
using Platform::StatusBar;

namespace {

enum StatusPanel { MistakesPanel = 1, PointsPanel = 3, LevelPanel = 5 };

} // namespace

TTwinGlimpseForm::TTwinGlimpseForm(Game::SeedSource seeds, QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TTwinGlimpseForm>())
    , m_game(new Game(std::move(seeds), this))
{
    ui->setupUi(this);
    // The layout's board size, before the window fixes the panel's height.
    ClientSize = ui->MainPanel->maximumSize();
    keepPicturesOffScreen();
    // A progress bar leaves out repaints of changes smaller than its chunk,
    // which would draw only every other tick of the time bar.
    connect(ui->TimeProgressBar, &QProgressBar::valueChanged, ui->TimeProgressBar, qOverload<>(&QWidget::update));
    // Fixed single border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Platform::refuseMaximise(this);
    createGame();
    createStatusPanels();
    connectCommands();
    setClientHeight(ClientSize.height());
    Platform::centreWindow(this);
    Platform::setMainForm(this);
    Platform::setProgramEnding(false);
    HandleFormCreate();
    createPhotoChoice();
}

TTwinGlimpseForm::~TTwinGlimpseForm()
{
    if (!m_destroyed)
        FormDestroy();
    if (Platform::mainForm() == this)
        Platform::setMainForm(nullptr);
}

void TTwinGlimpseForm::createGame()
{
    m_game->setMessageBox([](const QString &text) {
        return Platform::showBox([&] { Platform::dialogs().information(text); });
    });
    connect(m_game, &Game::statusCleared, this, &TTwinGlimpseForm::clearStatus);
    connect(m_game, &Game::statusChanged, this, &TTwinGlimpseForm::showStatus);
    connect(m_game, &Game::newGame, this, &TTwinGlimpseForm::layOutForGame);
    connect(m_game, &Game::timeLeftChanged, ui->TimeProgressBar, &QProgressBar::setValue);
    ui->TimeProgressBar->setValue(m_game->state().TimeLeft);
    // The score entry and the Top 10 open boxes of their own; an error in
    // them is shown and the game stays over.
    connect(m_game, &Game::gameEnded, this, [this] {
        Platform::guarded([this] { showBox([this] { CheckScoreExecute(this); }, [this] { HandleViewHighscore(nullptr); }); });
    });
}

void TTwinGlimpseForm::createStatusPanels()
{
    using Bevel = StatusBar::Bevel;
    StatusBar *bar = ui->StatusBar;
    bar->addPanel(tr("Fouten:"), 50, Qt::AlignRight, Bevel::None);
    bar->addPanel(QString(), 50, Qt::AlignLeft, Bevel::Lowered);
    bar->addPanel(tr("Punten:"), 50, Qt::AlignRight, Bevel::None);
    bar->addPanel(QString(), 50, Qt::AlignLeft, Bevel::Lowered);
    bar->addPanel(tr("Niveau:"), 50, Qt::AlignRight, Bevel::None);
    bar->addPanel(QString(), 50, Qt::AlignLeft, Bevel::Lowered);
    bar->addPanel(QString(), 50, Qt::AlignLeft, Bevel::None);
    // Assistive technology reads each value with its caption.
    for (const int value : {MistakesPanel, PointsPanel, LevelPanel})
        bar->setPanelLabel(value, value - 1);
    ui->TimeProgressBar->setAccessibleName(tr("Tijd"));
    Platform::setAccessibleValueText(ui->TimeProgressBar, [this](int position) {
        return secondsText(GameRules::secondsLeft(position, std::max(m_game->state().Level, 1)));
    });
}

QString TTwinGlimpseForm::secondsText(int seconds)
{
    return seconds == 1 ? tr("nog 1 seconde") : tr("nog %1 seconden").arg(seconds);
}

void TTwinGlimpseForm::connectCommands()
{
    const auto bind = [this](QAction *item, void (TTwinGlimpseForm::*handler)(QObject *)) {
        connect(item, &QAction::triggered, this, [this, item, handler] {
            Platform::guarded([&] { (this->*handler)(item); });
        });
    };
    for (QAction *level : {ui->Level00MenuItem, ui->Level01MenuItem, ui->Level05MenuItem, ui->Level10MenuItem})
        bind(level, &TTwinGlimpseForm::HandleNewGame);
    bind(ui->HighscoreMenuItem, &TTwinGlimpseForm::HandleViewHighscore);
    bind(ui->ExitMenuItem, &TTwinGlimpseForm::HandleExit);
    bind(ui->InfoMenuItem, &TTwinGlimpseForm::HandleInfo);
}

void TTwinGlimpseForm::setClientHeight(int height)
{
    ui->MainPanel->setFixedSize(ClientSize.width(), height);
    dockBottomBars();
    const QMargins border = ui->BorderLayout->contentsMargins();
    const int width = ClientSize.width() + border.left() + border.right();
    const int menuHeight = std::max(menuBar()->heightForWidth(width), menuBar()->sizeHint().height());
    setFixedSize(width, menuHeight + height + border.top() + border.bottom());
}

void TTwinGlimpseForm::dockBottomBars()
{
    // Docked to the bottom edge from the lowest up; a hidden bar gives up its rows.
    int bottom = ui->MainPanel->height();
    const QList<QWidget *> bars{ui->StatusBar, ui->Panel1, ui->TimeProgressBar};
    for (QWidget *bar : bars) {
        if (bar->isHidden())
            continue;
        bottom -= bar->height();
        bar->setGeometry(0, bottom, ui->MainPanel->width(), bar->height());
    }
}

QString TTwinGlimpseForm::panelText(int index) const
{
    return ui->StatusBar->panelText(index);
}

void TTwinGlimpseForm::HandleFormCreate()
{
    // A table that fails to load is reported; the board and the idle state
    // are still built so that the game stays playable.
    Platform::guarded([this] {
        m_topTen = new TopTenModel(this);
        HighScoreForm = new THighScoreForm(m_topTen, this);
        m_store.load(*m_topTen);
    });
    // The game starts idle: no game, 100 points, the faces up.
    Platform::guarded([this] { buildBoard(); });
}

void TTwinGlimpseForm::FormDestroy()
{
    Platform::guarded([this] {
        if (m_topTen)
            m_store.save(*m_topTen);
    });
    if (HighScoreForm) {
        HighScoreForm->deleteLater();
        HighScoreForm = nullptr;
    }
    // The cards are MainPanel's children and go with it.
    FKaartenlijst.clear();
    FPlaatjeslijst.clear();
}

void TTwinGlimpseForm::buildBoard()
{
    FPlaatjeslijst = {ui->Image1, ui->Image2, ui->Image3, ui->Image4, ui->Image5, ui->Image6};
    for (int i = 0; i < GameRules::CardCount; ++i) {
        auto *card = new ImageControl(ui->MainPanel);
        card->setObjectName(QStringLiteral("Card%1").arg(i));
        FKaartenlijst.append(card);
        card->setTag(Board::pictureOf(i));
        card->resize(GameRules::CardSize, GameRules::CardSize);
        card->setStretch(true);
    }
    connect(&m_game->board(), &Board::placeChanged, this, &TTwinGlimpseForm::drawPlace);
    // The bottom row reaches a few pixels into the time bar, which stays on top.
    for (int place = 0; place < GameRules::CardCount; ++place)
        drawPlace(place);
    for (ImageControl *card : std::as_const(FKaartenlijst)) {
        card->lower();
        card->show();
    }
    m_access = new BoardAccess(m_game->board(), FKaartenlijst, ui->MainPanel, this);
    // Clicks and keys alike.
    connect(m_access, &BoardAccess::turnRequested, m_game, &Game::HandleCardClick);
    connect(m_game, &Game::gameOverChanged, this, [this](bool over) {
        m_access->setPlaying(!over);
        if (over)
            m_access->HideBoardFocus();
    });
    connect(m_access, &BoardAccess::statusRequested, this, &TTwinGlimpseForm::announceStatus);
    // What a screen reader is told as the play goes on.
    connect(m_game, &Game::statusChanged, m_access, [this] {
        const Game::State &state = m_game->state();
        m_access->setScore(!state.Oefenen, state.Punten, state.Fouten);
        if (state.GameOver && !state.Ingame)
            m_access->gameOver(state.Punten, state.Level);
    });
    connect(m_game, &Game::wrongPairTurnedBack, m_access, &BoardAccess::wrongPairTurnedBack);
    connect(m_game, &Game::dealCompleted, m_access,
            [this](int bonus) { m_access->dealCompleted(bonus, m_game->state().Punten); });
    // The focus frame lies over the cards and under the bars too.
    m_access->frame()->stackUnder(ui->TimeProgressBar);
}

void TTwinGlimpseForm::drawPlace(int place)
{
    const Board &board = m_game->board();
    const int card = board.cardAt(place);
    ImageControl *control = FKaartenlijst.at(card);
    control->move(BoardFocus::placeTopLeft(place));
    control->assignPicture(board.isFaceUp(card) ? *FPlaatjeslijst.at(Board::pictureOf(card)) : *ui->BacksideImage);
}

QPixmap TTwinGlimpseForm::face(int photograph) const
{
    return FPlaatjeslijst.value(photograph) ? FPlaatjeslijst.at(photograph)->picture() : QPixmap();
}

QPixmap TTwinGlimpseForm::back() const
{
    return ui->BacksideImage->picture();
}

void TTwinGlimpseForm::HandleNewGame(QObject *Sender)
{
    // Any other sender is refused by the game.
    const int item = Sender == ui->Level00MenuItem   ? Game::PracticeItem
                     : Sender == ui->Level01MenuItem ? 1
                     : Sender == ui->Level05MenuItem ? 5
                     : Sender == ui->Level10MenuItem ? 10
                                                     : -1;
    m_game->HandleNewGame(item);
    // After the shuffle, so that the card under the frame is the one read out.
    m_access->ResetBoardFocus();
}

void TTwinGlimpseForm::layOutForGame()
{
    const bool practice = m_game->state().Oefenen;
    ui->TimeProgressBar->setVisible(!practice);
    ui->StatusBar->setVisible(!practice);
    // Practice gives up the rows of the time bar and the status bar.
    const int barsHeight = ui->TimeProgressBar->height() + ui->StatusBar->height();
    setClientHeight(ClientSize.height() - (practice ? barsHeight : 0));
}

void TTwinGlimpseForm::clearStatus()
{
    StatusBar *bar = ui->StatusBar;
    bar->setPanelText(MistakesPanel, QString());
    bar->setPanelText(PointsPanel, QString());
    bar->setPanelText(LevelPanel, QString());
}

void TTwinGlimpseForm::showStatus()
{
    const Game::State &state = m_game->state();
    StatusBar *bar = ui->StatusBar;
    bar->setPanelText(MistakesPanel, IntToStr(state.Fouten));
    bar->setPanelText(PointsPanel, IntToStr(state.Punten));
    bar->setPanelText(LevelPanel, IntToStr(state.Level));
}

void TTwinGlimpseForm::CheckScoreExecute(QObject *)
{
    if (m_topTen)
        CheckScore(*m_topTen, IntToStr(m_game->state().Punten), IntToStr(m_game->state().Level));
}

void TTwinGlimpseForm::HandleViewHighscore(QObject *)
{
    // Already open (a game ended under it): it shows the new row by itself.
    if (!HighScoreForm || HighScoreForm->isVisible())
        return;
    showBox([this] { Platform::dialogs().execModal(HighScoreForm); });
}

void TTwinGlimpseForm::showBox(const std::function<void()> &show, const std::function<void()> &then)
{
    if (Platform::showBox(show) && then)
        then();
}

void TTwinGlimpseForm::keyPressEvent(QKeyEvent *event)
{
    if (!m_access || !m_access->keyPressed(event))
        QMainWindow::keyPressEvent(event);
}

void TTwinGlimpseForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_access)
        m_access->windowActivated();
}

void TTwinGlimpseForm::announceStatus()
{
    const Game::State &state = m_game->state();
    QString text;
    if (state.Oefenen) {
        text = tr("Oefenen");
    } else {
        QString seconds = secondsText(GameRules::secondsLeft(state.TimeLeft, state.Level));
        seconds[0] = seconds.at(0).toUpper();
        text = tr("%1, %2, %3, niveau %4")
                   .arg(seconds, BoardAccess::pointsText(state.Punten), BoardAccess::mistakesText(state.Fouten))
                   .arg(state.Level);
    }
    Platform::announce(this, text);
}

void TTwinGlimpseForm::keepPicturesOffScreen()
{
    // The pictures that the cards copy are never shown; in a window of their
    // own that is never shown either, they stay out of what assistive
    // technology lists, and the layout's pointers to them stay good.
    m_pictureStore = std::make_unique<QWidget>();
    for (ImageControl *picture : {ui->BacksideImage, ui->Image1, ui->Image2, ui->Image3, ui->Image4, ui->Image5, ui->Image6})
        picture->setParent(m_pictureStore.get());
}

void TTwinGlimpseForm::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program from any state, also while a
    // box or the About box is open (either would otherwise keep the program
    // alive). That ends the nested loops too; what runs on after them must stop.
    if (event->isAccepted()) {
        Platform::setProgramEnding(true);
        QCoreApplication::quit();
    }
}

void TTwinGlimpseForm::endSession()
{
    close();
    FormDestroy();
    m_destroyed = true;
}

void TTwinGlimpseForm::HandleExit(QObject *)
{
    close();
}

void TTwinGlimpseForm::HandleInfo(QObject *)
{
    ShowAbout(this, Platform::CopyrightStartYear);
}

void TTwinGlimpseForm::createPhotoChoice()
{
    for (ImageControl *photo : std::as_const(FPlaatjeslijst))
        m_builtInFaces.append(photo->picture());
    m_photos = new PhotoChoice(ui->MainPanel, ui->StatusBar, ui->PhotosMenuItem, ui->BuiltInPhotosMenuItem, this);
    connect(ui->PhotosMenuItem, &QAction::triggered, this, [this] { Platform::guarded([this] { m_photos->chooseFolder(); }); });
    connect(ui->BuiltInPhotosMenuItem, &QAction::triggered, this,
            [this] { Platform::guarded([this] { m_photos->chooseBuiltIn(); }); });
    connect(m_photos, &PhotoChoice::dealReady, this,
            [this](const Photos::Deal &deal) { Platform::guarded([&] { HandlePhotosReady(deal); }); });
    connect(m_photos, &PhotoChoice::usingBuiltIn, this, [this] { Platform::guarded([this] { HandleBuiltInPhotos(); }); });
    connect(m_photos, &PhotoChoice::choiceChanged, this, [this] { Platform::guarded([this] { HandlePhotoChoice(); }); });
    m_game->setFacesPending([this] { return m_photos->ownPhotos(); });
    connect(m_game, &Game::facesWanted, m_photos, &PhotoChoice::prepareDeal);
    connect(m_game, &Game::dealStarting, this, &TTwinGlimpseForm::restoreBuiltInFaces);
    setAcceptDrops(true);
    m_photos->restore();
}

void TTwinGlimpseForm::usePhotos(const QStringList &paths)
{
    m_photos->choose(paths);
}

void TTwinGlimpseForm::setFaces(const Photos::Deal *deal)
{
    for (int i = 0; i < FPlaatjeslijst.size(); ++i) {
        FPlaatjeslijst.at(i)->setPicture(deal ? QPixmap::fromImage(deal->cards.value(i)) : m_builtInFaces.value(i));
    }
    m_faceNames = deal ? deal->names : QStringList();
    m_access->setFaceNames(m_faceNames);
}

void TTwinGlimpseForm::restoreBuiltInFaces()
{
    // Own photos were given up during the last deal: the built-in faces return now.
    if (m_faceNames.isEmpty())
        return;
    setFaces(nullptr);
    m_game->board().ShowAllPictures();
}

void TTwinGlimpseForm::HandlePhotosReady(const Photos::Deal &deal)
{
    if (m_game->dealWaiting()) {
        setFaces(&deal);
        m_game->board().ShowAllPictures();
        m_game->dealFacesReady();
    } else if (!m_game->dealRunning()) {
        // A board at rest shows the photos just chosen.
        setFaces(&deal);
        m_game->board().ShowAllPictures();
    }
}

void TTwinGlimpseForm::HandleBuiltInPhotos()
{
    if (m_game->dealRunning())
        return;
    setFaces(nullptr);
    m_game->board().ShowAllPictures();
    if (m_game->dealWaiting())
        m_game->StartDeal();
}

void TTwinGlimpseForm::HandlePhotoChoice()
{
    // A running deal keeps its faces; the next one takes the new choice.
    if (m_game->dealRunning() || !m_photos->ownPhotos())
        return;
    m_photos->prepareDeal();
}

void TTwinGlimpseForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!PhotoChoice::droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TTwinGlimpseForm::dropEvent(QDropEvent *event)
{
    const QStringList paths = PhotoChoice::droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    Platform::guarded([&] { usePhotos(paths); });
}
