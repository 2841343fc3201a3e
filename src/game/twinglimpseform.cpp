// SPDX-License-Identifier: MIT
#include "game/twinglimpseform.h"

#include "ui_twinglimpseform.h"

#include "platform/system/accessibility.h"
#include "platform/widgets/application.h"
#include "game/boardfocus.h"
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
#include "platform/core/timer.h"
#include "platform/core/version.h"

#include <QAccessible>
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

TTwinGlimpseForm::TTwinGlimpseForm(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TTwinGlimpseForm>())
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
        return secondsText(GameRules::secondsLeft(position, std::max(Level, 1)));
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
        HighScoreForm = new THighScoreForm(this);
        m_store.load(*HighScoreForm);
    });
    Platform::guarded([this] { buildBoard(); });
    setIdleState();
}

void TTwinGlimpseForm::FormDestroy()
{
    Platform::guarded([this] {
        if (HighScoreForm)
            m_store.save(*HighScoreForm);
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
        connect(card, &ImageControl::clicked, this, [this](ImageControl *sender) {
            Platform::guarded([this, sender] {
                HideBoardFocus();
                HandleCardClick(sender);
            });
        });
        card->setTag(i / 2);
        card->assignPicture(*FPlaatjeslijst.at(i / 2));
    }
    for (int c = 0; c < GameRules::Columns; ++c) {
        for (int r = 0; r < GameRules::Rows; ++r) {
            ImageControl *card = FKaartenlijst.at(c * GameRules::Rows + r);
            card->setGeometry(GameRules::placeLeft(c), GameRules::placeTop(r), GameRules::CardSize, GameRules::CardSize);
            card->setStretch(true);
        }
    }
    // The bottom row reaches a few pixels into the time bar, which stays on top.
    for (ImageControl *card : std::as_const(FKaartenlijst)) {
        card->lower();
        card->show();
        updateCardName(card);
    }
    // The focus frame lies over the cards and under the bars too.
    FocusFrame = new BoardFocusFrame(ui->MainPanel);
    FocusFrame->stackUnder(ui->TimeProgressBar);
    FocusFrame->hide();
}

void TTwinGlimpseForm::setIdleState()
{
    GameOver = true;
    Ingame = false;
    LastCard = -1;
    Fouten = 0;
    Punten = 100;
}

void TTwinGlimpseForm::ShowBackside(ImageControl *card)
{
    card->assignPicture(*ui->BacksideImage);
    updateCardName(card);
}

void TTwinGlimpseForm::ShowPicture(ImageControl *card)
{
    card->assignPicture(*FPlaatjeslijst.at(card->tag()));
    updateCardName(card);
}

void TTwinGlimpseForm::ShowAllPictures()
{
    for (ImageControl *card : std::as_const(FKaartenlijst))
        ShowPicture(card);
}

void TTwinGlimpseForm::ShowAllBacksides()
{
    for (ImageControl *card : std::as_const(FKaartenlijst))
        ShowBackside(card);
}

void TTwinGlimpseForm::ShuffleCards()
{
    // A fresh seed for every deal.
    const auto draws = GameRules::shuffleDraws(QRandomGenerator::global()->generate64());
    for (const auto &[a, b] : draws) {
        ImageControl *cardA = FKaartenlijst.at(a);
        ImageControl *cardB = FKaartenlijst.at(b);
        const QPoint placeA = cardA->pos();
        cardA->move(cardB->pos());
        cardB->move(placeA);
    }
    for (ImageControl *card : std::as_const(FKaartenlijst))
        updateCardName(card);
}

void TTwinGlimpseForm::HandleNewGame(QObject *Sender)
{
    StatusBar *bar = ui->StatusBar;
    bar->setPanelText(MistakesPanel, QString());
    bar->setPanelText(PointsPanel, QString());
    bar->setPanelText(LevelPanel, QString());
    Oefenen = Sender == ui->Level00MenuItem;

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
    ShowAllPictures();
    Punten = 100;
    Level = 1;
    Procentmore = 0;
    if (startLevel != 0) {
        Level = startLevel;
        Procentmore = std::uint16_t(startLevel);
    }
    ui->TimeProgressBar->setVisible(!Oefenen);
    ui->StatusBar->setVisible(!Oefenen);
    // Practice gives up the rows of the time bar and the status bar.
    const int barsHeight = ui->TimeProgressBar->height() + ui->StatusBar->height();
    setClientHeight(ClientSize.height() - (Oefenen ? barsHeight : 0));
    StartDeal();
    // After the shuffle, so that the card under the frame is the one read out.
    ResetBoardFocus();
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
        ShowAllPictures();
    }
    ShuffleCards();
    resetDealState();
    GameTimer->setEnabled(true);
}

void TTwinGlimpseForm::HandleGameTimer(QObject *)
{
    QProgressBar *bar = ui->TimeProgressBar;
    if (!Ingame) {
        ShowAllBacksides();
        Ingame = true;
        GameTimer->setInterval(GameRules::playInterval(Level));
        CardTimer->setInterval(GameRules::playInterval(Level));
    } else {
        if (!Oefenen)
            bar->setValue(std::max(bar->value() - 1, bar->minimum()));
        if (bar->value() == bar->minimum()) {
            Ingame = false;
            GameTimer->setEnabled(false);
            CardTimer->setEnabled(false);
            GameOver = true;
            HideBoardFocus();
            if (!Message(GameRules::gameOverMessage()))
                return;
            if (Procentmore != 0) {
                const std::int64_t bonus = GameRules::startLevelBonus(Punten, Procentmore);
                if (!Message(GameRules::bonusMessage(Procentmore, Punten, bonus)))
                    return;
                Punten = std::int32_t(std::min<std::int64_t>(Punten + bonus, std::numeric_limits<std::int32_t>::max()));
            }
        }
    }
    ChangeEventExecute();
}

void TTwinGlimpseForm::HandleCardClick(QObject *Sender)
{
    auto *card = qobject_cast<ImageControl *>(Sender);
    Q_ASSERT(card);
    const int tag = card->tag();
    const bool found = tag >= 0 && tag < GameRules::PictureCount && (ImagesHadd & (1u << tag)) != 0;
    const bool accepted = Ingame && !CardTimer->enabled() && !(LastCard != -1 && card == LIMCard) && !found;

    if (accepted) {
        ShowPicture(card);
        if (LastCard == -1) {
            LastCard = tag;
            LIMCard = card;
        } else {
            SLImcard = card;
            if (tag != LastCard) {
                CardTimer->setEnabled(true);
                if (!Oefenen) {
                    ++Fouten;
                    Punten = Punten - 5 > 0 ? Punten - 5 : 0;
                }
            } else {
                ImagesHadd |= std::uint8_t(1u << tag);
                if (!Oefenen)
                    Punten += 10;
            }
            ChangeEventExecute();
            LastCard = -1;
        }
    }

    if (ImagesHadd == GameRules::AllPairsFound) {
        GameTimer->setEnabled(false);
        CardTimer->setEnabled(false);
        if (Oefenen)
            return;
        Punten += GameRules::dealBonus(ui->TimeProgressBar->value(), Fouten);
        ++Level;
        GameTimer->setInterval(GameRules::previewInterval(Level));
        if (!Message(GameRules::levelMessage(Level)))
            return;
        StartDeal();
        ChangeEventExecute();
    }
}

void TTwinGlimpseForm::HandleCardTimer(QObject *)
{
    CardTimer->setEnabled(false);
    if (!SLImcard)
        return;
    ShowBackside(SLImcard);
    ShowBackside(LIMCard);
    SLImcard = nullptr;
    LIMCard = nullptr;
    QProgressBar *bar = ui->TimeProgressBar;
    bar->setValue(std::max(bar->value() - 2, bar->minimum()));
}

void TTwinGlimpseForm::ChangeEventExecute()
{
    StatusBar *bar = ui->StatusBar;
    bar->setPanelText(MistakesPanel, IntToStr(Fouten));
    bar->setPanelText(PointsPanel, IntToStr(Punten));
    bar->setPanelText(LevelPanel, IntToStr(Level));
    if (GameOver && !Ingame) {
        if (!Platform::showBox([this] { CheckScoreExecute(this); }))
            return;
        HandleViewHighscore(nullptr);
    }
}

void TTwinGlimpseForm::CheckScoreExecute(QObject *)
{
    if (HighScoreForm)
        CheckScore(*HighScoreForm, panelText(PointsPanel), panelText(LevelPanel));
}

void TTwinGlimpseForm::HandleViewHighscore(QObject *)
{
    // Already open (a game ended under it): it shows the new row by itself.
    if (!HighScoreForm || HighScoreForm->isVisible())
        return;
    // Nothing follows the Top 10 window, whether or not the program goes on.
    static_cast<void>(Platform::showBox([this] { Platform::dialogs().execModal(HighScoreForm); }));
}

bool TTwinGlimpseForm::Message(const QString &text)
{
    return Platform::showBox([&] { Platform::dialogs().information(text); });
}

void TTwinGlimpseForm::keyPressEvent(QKeyEvent *event)
{
    // T tells a player who cannot see the bars how the game stands.
    if (event->key() == Qt::Key_T && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && Level != 0
        && !event->isAutoRepeat()) {
        Platform::guarded([this] { announceStatus(); });
        return;
    }
    const BoardFocus::Key key = BoardFocus::keyFor(event->key(), event->modifiers());
    // Between games the keys are not the board's.
    if (key == BoardFocus::Key::None || GameOver || !FocusFrame) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    Platform::guarded([&] { HandleBoardKey(event->key(), event->isAutoRepeat()); });
}

void TTwinGlimpseForm::HandleBoardKey(int key, bool autoRepeat)
{
    const BoardFocus::Key boardKey = BoardFocus::keyFor(key, Qt::NoModifier);
    // After the mouse has turned a card, the first key only shows where the
    // keyboard would go on.
    if (FocusFrame->isHidden()) {
        FocusFrame->show();
    } else if (boardKey == BoardFocus::Key::Turn) {
        // A held key is not a series of clicks.
        if (autoRepeat)
            return;
        if (ImageControl *card = cardAtPlace(FocusFrame->place()))
            turnByKey(card);
        return;
    } else {
        FocusFrame->setPlace(BoardFocus::moved(FocusFrame->place(), boardKey));
    }
    announceBoardFocus();
}

void TTwinGlimpseForm::turnByKey(ImageControl *card)
{
    const bool secondCard = LastCard != -1;
    const bool faceUp = isFaceUp(card);
    const std::uint8_t pairs = ImagesHadd;
    const std::int32_t level = Level;
    HandleCardClick(card);
    if (Platform::programEnding())
        return;
    if (Level != level) {
        // A new deal was laid while the level message was open.
        announceBoardFocusLater();
        return;
    }
    QString outcome;
    if (secondCard && !faceUp && isFaceUp(card))
        outcome = ImagesHadd != pairs ? tr("paar gevonden") : tr("geen paar");
    announceBoardFocus(outcome);
}

bool TTwinGlimpseForm::isFaceUp(const ImageControl *card) const
{
    return card->picture().cacheKey() != ui->BacksideImage->picture().cacheKey();
}

void TTwinGlimpseForm::ResetBoardFocus()
{
    if (!FocusFrame)
        return;
    FocusFrame->setPlace(BoardFocus::StartPlace);
    FocusFrame->show();
    announceBoardFocusLater();
}

void TTwinGlimpseForm::announceBoardFocusLater()
{
    // Spoken once the window has the keyboard back (a menu or a box closed),
    // or the screen reader would follow the window's own focus instead.
    if (m_announcePending)
        return;
    m_announcePending = true;
    QTimer::singleShot(0, this, [this] { announcePendingFocus(); });
}

void TTwinGlimpseForm::announcePendingFocus()
{
    if (!m_announcePending || Platform::programEnding())
        return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return; // changeEvent() tries again when the window is active
    if (!isActiveWindow()) {
        // Without a window manager nobody hands the keyboard back to the
        // window when a box closes.
        activateWindow();
        return;
    }
    m_announcePending = false;
    if (FocusFrame && !FocusFrame->isHidden() && !GameOver)
        announceBoardFocus();
}

void TTwinGlimpseForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Back from a box or another window during a game: the screen reader
    // is told where the frame is.
    if (FocusFrame && !FocusFrame->isHidden() && !GameOver)
        m_announcePending = true;
    if (m_announcePending)
        QTimer::singleShot(0, this, [this] { announcePendingFocus(); });
}

void TTwinGlimpseForm::announceStatus()
{
    QString text;
    if (Oefenen) {
        text = tr("Oefenen");
    } else {
        QString seconds = secondsText(GameRules::secondsLeft(ui->TimeProgressBar->value(), Level));
        seconds[0] = seconds.at(0).toUpper();
        text = tr("%1, %2 punten, niveau %3")
                   .arg(seconds)
                   .arg(Punten)
                   .arg(Level);
    }
    Platform::announce(this, text);
}

void TTwinGlimpseForm::HideBoardFocus()
{
    if (FocusFrame)
        FocusFrame->hide();
}

void TTwinGlimpseForm::announceBoardFocus(const QString &outcome)
{
    ImageControl *card = cardAtPlace(FocusFrame->place());
    if (!card)
        return;
    // The outcome of a pair is read after the card's face, then forgotten.
    if (m_describedCard && m_describedCard != card)
        m_describedCard->setAccessibleDescription(QString());
    m_describedCard = outcome.isEmpty() ? nullptr : card;
    card->setAccessibleDescription(outcome);
    Platform::announceFocus(card);
}

ImageControl *TTwinGlimpseForm::cardAtPlace(int place) const
{
    const QPoint topLeft = BoardFocus::placeTopLeft(place);
    for (ImageControl *card : FKaartenlijst) {
        if (card->pos() == topLeft)
            return card;
    }
    return nullptr;
}

void TTwinGlimpseForm::updateCardName(ImageControl *card)
{
    const int place = BoardFocus::placeAt(card->pos());
    const bool faceUp = isFaceUp(card);
    // A face is named by its photograph's number, or an own photo by its
    // file name, so that a player who cannot see it can still find the pairs.
    const QString face = !faceUp                ? tr("dicht")
                         : m_faceNames.isEmpty() ? tr("open, foto %1").arg(card->tag() + 1)
                                                 : tr("open, %1").arg(m_faceNames.value(card->tag()));
    card->setAccessibleName(tr("Kaart rij %1, kolom %2: %3")
                                .arg(BoardFocus::placeRow(place) + 1)
                                .arg(BoardFocus::placeColumn(place) + 1)
                                .arg(face));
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
}

// What every deal starts from, with built-in or own photos.
void TTwinGlimpseForm::resetDealState()
{
    Ingame = false;
    LastCard = -1;
    Fouten = 0;
    ui->TimeProgressBar->setValue(GameRules::TimeBarFull);
    GameOver = false;
    ImagesHadd = 0;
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
        ShowAllPictures();
        ShuffleCards();
        GameTimer->setEnabled(true);
    } else if (!dealRunning()) {
        // A board at rest shows the photos just chosen.
        setFaces(&deal);
        ShowAllPictures();
    }
}

void TTwinGlimpseForm::HandleBuiltInPhotos()
{
    // A quit from outside ended the message about the photos.
    if (Platform::programEnding() || dealRunning())
        return;
    setFaces(nullptr);
    ShowAllPictures();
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
