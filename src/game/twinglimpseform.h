// SPDX-License-Identifier: MIT
#pragma once

#include "highscore/highscorestore.h"

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class Board;
class BoardAccess;
class PhotoChoice;
class QAction;
class THighScoreForm;
class TopTenModel;

namespace Photos {
struct Deal;
}

namespace Platform {
class ImageControl;
class Timer;
} // namespace Platform

namespace Ui {
class TTwinGlimpseForm;
}

// The main window: menu, timers, time bar and status bar, and the rules of
// play that tie them to the board (game/board.h), which it draws.
class TTwinGlimpseForm : public QMainWindow
{
    Q_OBJECT

public:
    // A fresh seed for every shuffle.
    using SeedSource = std::function<std::uint64_t()>;

    // The state of a game apart from the board, as it stands.
    struct GameState
    {
        bool Ingame = false;
        bool GameOver = true;
        bool Oefenen = false;
        std::int32_t Level = 0;
        std::uint16_t Procentmore = 0;
        std::int32_t Punten = 100;
        std::int32_t Fouten = 0;
    };

    // seeds: where the shuffles' seeds come from; the system's generator when empty.
    explicit TTwinGlimpseForm(SeedSource seeds = {}, QWidget *parent = nullptr);
    ~TTwinGlimpseForm() override;

    const Board &board() const { return *m_board; }
    const GameState &state() const { return m_state; }
    const TopTenModel &topTen() const { return *m_topTen; }
    // The picture a card of photograph shows face up, and the back.
    QPixmap face(int photograph) const;
    QPixmap back() const;
    // The own photos' names while the faces are theirs; empty for the built-in ones.
    QStringList faceNames() const { return m_faceNames; }
    // A deal has been started and waits for its photos.
    bool dealWaiting() const { return m_dealWaiting; }

    // Status panels: labels at 0, 2 and 4, mistakes, points and level at 1, 3 and 5.
    QString panelText(int index) const;

    // Event handlers; the event loop reaches them through the error guard.
    void HandleNewGame(QObject *Sender);
    void HandleViewHighscore(QObject *Sender);
    void HandleExit(QObject *Sender);
    void HandleInfo(QObject *Sender);
    void HandleCardTimer(QObject *Sender);
    void HandleGameTimer(QObject *Sender);
    // A click on card, or a turn asked for with the keys.
    void HandleCardClick(int card);

    void ChangeEventExecute();
    void CheckScoreExecute(QObject *Sender);

    // Plays with the photos of these folders or files from now on.
    void usePhotos(const QStringList &paths);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void HandleFormCreate();
    void FormDestroy();
    void createTimers();
    void createStatusPanels();
    void connectCommands();
    void buildBoard();
    void setIdleState();
    void setClientHeight(int height);
    void dockBottomBars();
    void setGameOver(bool over);

    void drawPlace(int place);
    void ShuffleCards();
    void StartDeal();
    // Every box of the game opens through here. then is what the box leads
    // to; it runs only if the program goes on, as a quit from outside can end
    // it while the box is open.
    void showBox(const std::function<void()> &show, const std::function<void()> &then = {});
    void Message(const QString &text, const std::function<void()> &then = {});
    void endGame();
    void announceStatus();
    static QString secondsText(int seconds);
    void keepPicturesOffScreen();

    // The player's own photos: a deal waits for them, then lays them out.
    void createPhotoChoice();
    bool dealRunning() const;
    void setFaces(const Photos::Deal *deal);
    void resetDealState();
    void StartPhotoDeal();
    void HandlePhotosReady(const Photos::Deal &deal);
    void HandleBuiltInPhotos();
    void HandlePhotoChoice();

    std::unique_ptr<Ui::TTwinGlimpseForm> ui;
    SeedSource m_seeds;
    // The board's size as the layout gives it.
    QSize ClientSize;
    Platform::Timer *CardTimer = nullptr;
    Platform::Timer *GameTimer = nullptr;

    TopTenModel *m_topTen = nullptr;
    THighScoreForm *HighScoreForm = nullptr;
    HighScoreStore m_store;
    Board *m_board = nullptr;
    BoardAccess *m_access = nullptr;
    QList<Platform::ImageControl *> FPlaatjeslijst; // not owned
    QList<Platform::ImageControl *> FKaartenlijst;  // not owned: MainPanel's children
    GameState m_state;
    // Holds the pictures the cards copy (see keepPicturesOffScreen()).
    std::unique_ptr<QWidget> m_pictureStore;
    PhotoChoice *m_photos = nullptr;
    QList<QPixmap> m_builtInFaces;
    QStringList m_faceNames;
    // A deal has been started and waits for its photos; the clock is off.
    bool m_dealWaiting = false;
};
