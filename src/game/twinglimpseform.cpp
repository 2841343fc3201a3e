// SPDX-License-Identifier: MIT
#include "game/twinglimpseform.h"

#include "ui_twinglimpseform.h"

#include "platform/system/accessibility.h"
#include "platform/widgets/application.h"
#include "game/board.h"
#include "game/boardaccess.h"
#include "platform/core/conversions.h"
#include "about/cvlviewabout.h"
#include "platform/widgets/dialogs.h"
#include "platform/core/exception.h"
#include "platform/system/windowtraits.h"
#include "game/gamerules.h"
#include "game/photochoice.h"
#include "platform/core/guard.h"
#include "highscore/highscoreform.h"
#include "highscore/highscorestore.h"
#include "platform/widgets/imagecontrol.h"
#include "platform/widgets/placement.h"
#include "highscore/scoreentry.h"
#include "highscore/toptenmodel.h"
#include "platform/core/timer.h"
#include "platform/core/version.h"

#include <QMenuBar>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <limits>

using Platform::ImageControl;
using Platform::StatusBar;

namespace {

constexpr int CardTimerDesignInterval = 1500;
constexpr int GameTimerDesignInterval = 6000;

enum StatusPanel { MistakesPanel = 1, PointsPanel = 3, LevelPanel = 5 };

} // namespace

TTwinGlimpseForm::TTwinGlimpseForm(SeedSource seeds, QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TTwinGlimpseForm>())
    , m_seeds(seeds ? std::move(seeds) : [] { return QRandomGenerator::global()->generate64(); })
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
    createTimers();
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

void TTwinGlimpseForm::createTimers()
{
    CardTimer = new Platform::Timer(this);
    CardTimer->setObjectName(QStringLiteral("CardTimer"));
    CardTimer->setInterval(CardTimerDesignInterval);
    GameTimer = new Platform::Timer(this);
    GameTimer->setObjectName(QStringLiteral("GameTimer"));
    GameTimer->setInterval(GameTimerDesignInterval);
    connect(CardTimer, &Platform::Timer::timeout, this, [this] { Platform::guarded([this] { HandleCardTimer(CardTimer); }); });
    connect(GameTimer, &Platform::Timer::timeout, this, [this] { Platform::guarded([this] { HandleGameTimer(GameTimer); }); });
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
        return secondsText(GameRules::secondsLeft(position, std::max(m_state.Level, 1)));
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
    Platform::guarded([this] { buildBoard(); });
    setIdleState();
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
    m_board = new Board(this);
    for (int i = 0; i < GameRules::CardCount; ++i) {
        auto *card = new ImageControl(ui->MainPanel);
        card->setObjectName(QStringLiteral("Card%1").arg(i));
        FKaartenlijst.append(card);
        card->setTag(Board::pictureOf(i));
        card->resize(GameRules::CardSize, GameRules::CardSize);
        card->setStretch(true);
    }
    connect(m_board, &Board::placeChanged, this, &TTwinGlimpseForm::drawPlace);
    // The bottom row reaches a few pixels into the time bar, which stays on top.
    for (int place = 0; place < GameRules::CardCount; ++place)
        drawPlace(place);
    for (ImageControl *card : std::as_const(FKaartenlijst)) {
        card->lower();
        card->show();
    }
    m_access = new BoardAccess(*m_board, FKaartenlijst, ui->MainPanel, this);
    // Clicks and keys alike.
    connect(m_access, &BoardAccess::turnRequested, this, &TTwinGlimpseForm::HandleCardClick);
    connect(m_access, &BoardAccess::statusRequested, this, &TTwinGlimpseForm::announceStatus);
    // The focus frame lies over the cards and under the bars too.
    m_access->frame()->stackUnder(ui->TimeProgressBar);
}

void TTwinGlimpseForm::drawPlace(int place)
{
    const int card = m_board->cardAt(place);
    ImageControl *control = FKaartenlijst.at(card);
    control->move(BoardFocus::placeTopLeft(place));
    control->assignPicture(m_board->isFaceUp(card) ? *FPlaatjeslijst.at(Board::pictureOf(card)) : *ui->BacksideImage);
}

QPixmap TTwinGlimpseForm::face(int photograph) const
{
    return FPlaatjeslijst.value(photograph) ? FPlaatjeslijst.at(photograph)->picture() : QPixmap();
}

QPixmap TTwinGlimpseForm::back() const
{
    return ui->BacksideImage->picture();
}

void TTwinGlimpseForm::setIdleState()
{
    setGameOver(true);
    m_state.Ingame = false;
    m_state.Fouten = 0;
    m_state.Punten = 100;
}

void TTwinGlimpseForm::setGameOver(bool over)
{
    m_state.GameOver = over;
    if (m_access)
        m_access->setPlaying(!over);
}

void TTwinGlimpseForm::ShuffleCards()
{
    // A fresh seed for every deal.
    m_board->ShuffleCards(m_seeds());
}

void TTwinGlimpseForm::HandleNewGame(QObject *Sender)
{
    StatusBar *bar = ui->StatusBar;
    bar->setPanelText(MistakesPanel, QString());
    bar->setPanelText(PointsPanel, QString());
    bar->setPanelText(LevelPanel, QString());
    m_state.Oefenen = Sender == ui->Level00MenuItem;

    int startLevel = 0; // none: practice and Beginner start at level 1
    if (Sender == ui->Level05MenuItem)
        startLevel = 5;
    else if (Sender == ui->Level10MenuItem)
        startLevel = 10;
    else if (Sender != ui->Level00MenuItem && Sender != ui->Level01MenuItem)
        throw Exception(tr("Error: Invalid level!"));

    CardTimer->setEnabled(false);
    GameTimer->setEnabled(false);
    GameTimer->setInterval(GameRules::NewGamePreview);
    m_board->ShowAllPictures();
    m_state.Punten = 100;
    m_state.Level = 1;
    m_state.Procentmore = 0;
    if (startLevel != 0) {
        m_state.Level = startLevel;
        m_state.Procentmore = std::uint16_t(startLevel);
    }
    const bool practice = m_state.Oefenen;
    ui->TimeProgressBar->setVisible(!practice);
    ui->StatusBar->setVisible(!practice);
    // Practice gives up the rows of the time bar and the status bar.
    const int barsHeight = ui->TimeProgressBar->height() + ui->StatusBar->height();
    setClientHeight(ClientSize.height() - (practice ? barsHeight : 0));
    StartDeal();
    // After the shuffle, so that the card under the frame is the one read out.
    m_access->ResetBoardFocus();
}

void TTwinGlimpseForm::StartDeal()
{
    if (m_photos && m_photos->ownPhotos()) {
        StartPhotoDeal();
        return;
    }
    // Own photos were given up during the last deal: the built-in faces return now.
    if (!m_faceNames.isEmpty()) {
        setFaces(nullptr);
        m_board->ShowAllPictures();
    }
    ShuffleCards();
    resetDealState();
    GameTimer->setEnabled(true);
}

void TTwinGlimpseForm::HandleGameTimer(QObject *)
{
    QProgressBar *bar = ui->TimeProgressBar;
    if (!m_state.Ingame) {
        m_board->ShowAllBacksides();
        m_state.Ingame = true;
        GameTimer->setInterval(GameRules::playInterval(m_state.Level));
        CardTimer->setInterval(GameRules::playInterval(m_state.Level));
    } else {
        if (!m_state.Oefenen)
            bar->setValue(std::max(bar->value() - 1, bar->minimum()));
        if (bar->value() == bar->minimum()) {
            endGame();
            return;
        }
    }
    ChangeEventExecute();
}

void TTwinGlimpseForm::endGame()
{
    m_state.Ingame = false;
    GameTimer->setEnabled(false);
    CardTimer->setEnabled(false);
    setGameOver(true);
    m_access->HideBoardFocus();
    Message(GameRules::gameOverMessage(), [this] {
        if (m_state.Procentmore == 0) {
            ChangeEventExecute();
            return;
        }
        const std::int64_t bonus = GameRules::startLevelBonus(m_state.Punten, m_state.Procentmore);
        Message(GameRules::bonusMessage(m_state.Procentmore, m_state.Punten, bonus), [this, bonus] {
            m_state.Punten = std::int32_t(std::min<std::int64_t>(m_state.Punten + bonus, std::numeric_limits<std::int32_t>::max()));
            ChangeEventExecute();
        });
    });
}

void TTwinGlimpseForm::HandleCardClick(int card)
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
                m_state.Punten += 10;
            ChangeEventExecute();
            break;
        }
    }

    if (m_board->allPairsFound()) {
        // Clicks on the board of a practice deal that is over come here too.
        const bool completedNow = GameTimer->enabled();
        GameTimer->setEnabled(false);
        CardTimer->setEnabled(false);
        if (m_state.Oefenen) {
            if (completedNow)
                m_access->dealCompleted(0, m_state.Punten);
            return;
        }
        const auto bonus = GameRules::dealBonus(ui->TimeProgressBar->value(), m_state.Fouten);
        m_state.Punten += bonus;
        ++m_state.Level;
        m_access->dealCompleted(bonus, m_state.Punten);
        GameTimer->setInterval(GameRules::previewInterval(m_state.Level));
        Message(GameRules::levelMessage(m_state.Level), [this] {
            StartDeal();
            ChangeEventExecute();
        });
    }
}

void TTwinGlimpseForm::HandleCardTimer(QObject *)
{
    CardTimer->setEnabled(false);
    if (!m_board->turnBackWrongPair())
        return;
    QProgressBar *bar = ui->TimeProgressBar;
    bar->setValue(std::max(bar->value() - 2, bar->minimum()));
    m_access->wrongPairTurnedBack();
}

void TTwinGlimpseForm::ChangeEventExecute()
{
    StatusBar *bar = ui->StatusBar;
    bar->setPanelText(MistakesPanel, IntToStr(m_state.Fouten));
    bar->setPanelText(PointsPanel, IntToStr(m_state.Punten));
    bar->setPanelText(LevelPanel, IntToStr(m_state.Level));
    m_access->setScore(!m_state.Oefenen, m_state.Punten, m_state.Fouten);
    if (m_state.GameOver && !m_state.Ingame) {
        m_access->gameOver(m_state.Punten, m_state.Level);
        showBox([this] { CheckScoreExecute(this); }, [this] { HandleViewHighscore(nullptr); });
    }
}

void TTwinGlimpseForm::CheckScoreExecute(QObject *)
{
    if (m_topTen)
        CheckScore(*m_topTen, panelText(PointsPanel), panelText(LevelPanel));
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

void TTwinGlimpseForm::Message(const QString &text, const std::function<void()> &then)
{
    showBox([&] { Platform::dialogs().information(text); }, then);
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
    QString text;
    if (m_state.Oefenen) {
        text = tr("Oefenen");
    } else {
        QString seconds = secondsText(GameRules::secondsLeft(ui->TimeProgressBar->value(), m_state.Level));
        seconds[0] = seconds.at(0).toUpper();
        text = tr("%1, %2, %3, niveau %4")
                   .arg(seconds, BoardAccess::pointsText(m_state.Punten), BoardAccess::mistakesText(m_state.Fouten))
                   .arg(m_state.Level);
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
    setAcceptDrops(true);
    m_photos->restore();
}

void TTwinGlimpseForm::usePhotos(const QStringList &paths)
{
    m_photos->choose(paths);
}

bool TTwinGlimpseForm::dealRunning() const
{
    return GameTimer->enabled() || CardTimer->enabled();
}

void TTwinGlimpseForm::setFaces(const Photos::Deal *deal)
{
    for (int i = 0; i < FPlaatjeslijst.size(); ++i) {
        FPlaatjeslijst.at(i)->setPicture(deal ? QPixmap::fromImage(deal->cards.value(i)) : m_builtInFaces.value(i));
    }
    m_faceNames = deal ? deal->names : QStringList();
    m_access->setFaceNames(m_faceNames);
}

// What every deal starts from, with built-in or own photos.
void TTwinGlimpseForm::resetDealState()
{
    m_state.Ingame = false;
    m_state.Fouten = 0;
    ui->TimeProgressBar->setValue(GameRules::TimeBarFull);
    setGameOver(false);
    m_board->resetDeal();
}

void TTwinGlimpseForm::StartPhotoDeal()
{
    // As a deal starts, but the cards are shuffled and the clock started only
    // once the photos are ready.
    resetDealState();
    m_dealWaiting = true;
    m_photos->prepareDeal();
}

void TTwinGlimpseForm::HandlePhotosReady(const Photos::Deal &deal)
{
    if (m_dealWaiting) {
        m_dealWaiting = false;
        setFaces(&deal);
        m_board->ShowAllPictures();
        ShuffleCards();
        GameTimer->setEnabled(true);
    } else if (!dealRunning()) {
        // A board at rest shows the photos just chosen.
        setFaces(&deal);
        m_board->ShowAllPictures();
    }
}

void TTwinGlimpseForm::HandleBuiltInPhotos()
{
    if (dealRunning())
        return;
    setFaces(nullptr);
    m_board->ShowAllPictures();
    if (m_dealWaiting) {
        m_dealWaiting = false;
        StartDeal();
    }
}

void TTwinGlimpseForm::HandlePhotoChoice()
{
    // A running deal keeps its faces; the next one takes the new choice.
    if (dealRunning() || !m_photos->ownPhotos())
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
