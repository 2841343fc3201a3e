// SPDX-License-Identifier: MIT
#pragma once

#include "game/game.h"
#include "highscore/highscorestore.h"

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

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
}

namespace Ui {
class TTwinGlimpseForm;
}

// The main window: menu, time bar and status bar, and the board's cards. It
// shows the game (game/game.h) and hands it the player's commands and turns.
class TTwinGlimpseForm : public QMainWindow
{
    Q_OBJECT

public:
    // seeds: where the shuffles' seeds come from; the system's generator when empty.
    explicit TTwinGlimpseForm(Game::SeedSource seeds = {}, QWidget *parent = nullptr);
    ~TTwinGlimpseForm() override;

    Game &game() { return *m_game; }
    const Game &game() const { return *m_game; }
    const Board &board() const { return m_game->board(); }
    const TopTenModel &topTen() const { return *m_topTen; }
    // The picture a card of photograph shows face up, and the back.
    QPixmap face(int photograph) const;
    QPixmap back() const;
    // The own photos' names while the faces are theirs; empty for the built-in ones.
    QStringList faceNames() const { return m_faceNames; }

    // Status panels: labels at 0, 2 and 4, mistakes, points and level at 1, 3 and 5.
    QString panelText(int index) const;

    // Event handlers; the event loop reaches them through the error guard.
    void HandleNewGame(QObject *Sender);
    void HandleViewHighscore(QObject *Sender);
    void HandleExit(QObject *Sender);
    void HandleInfo(QObject *Sender);

    void CheckScoreExecute(QObject *Sender);

    // The session ends and the process may be ended as soon as the caller
    // returns: closes the window and stores the table now, not once the
    // boxes that are open have unwound.
    void endSession();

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
    void createGame();
    void createStatusPanels();
    void connectCommands();
    void buildBoard();
    void setClientHeight(int height);
    void dockBottomBars();
    void showStatus();
    void clearStatus();
    void layOutForGame();

    void drawPlace(int place);
    // Every box of the game opens through here. then is what the box leads
    // to; it runs only if the program goes on, as a quit from outside can end
    // it while the box is open.
    void showBox(const std::function<void()> &show, const std::function<void()> &then = {});
    void announceStatus();
    static QString secondsText(int seconds);
    void keepPicturesOffScreen();

    // The player's own photos: a deal waits for them, then lays them out.
    void createPhotoChoice();
    void setFaces(const Photos::Deal *deal);
    void restoreBuiltInFaces();
    void HandlePhotosReady(const Photos::Deal &deal);
    void HandleBuiltInPhotos();
    void HandlePhotoChoice();

    std::unique_ptr<Ui::TTwinGlimpseForm> ui;
    // The board's size as the layout gives it.
    QSize ClientSize;
    Game *m_game = nullptr;

    TopTenModel *m_topTen = nullptr;
    THighScoreForm *HighScoreForm = nullptr;
    HighScoreStore m_store;
    // The destroy handler ran at the session's end; a second save would
    // take this run's own stored rows for another copy's.
    bool m_destroyed = false;
    BoardAccess *m_access = nullptr;
    QList<Platform::ImageControl *> FPlaatjeslijst; // not owned
    QList<Platform::ImageControl *> FKaartenlijst;  // not owned: MainPanel's children
    // Holds the pictures the cards copy (see keepPicturesOffScreen()).
    std::unique_ptr<QWidget> m_pictureStore;
    PhotoChoice *m_photos = nullptr;
    QList<QPixmap> m_builtInFaces;
    QStringList m_faceNames;
};
