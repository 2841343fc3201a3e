// SPDX-License-Identifier: MIT
#pragma once

#include "highscore/highscorestore.h"

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <memory>

class BoardFocusFrame;
class PhotoChoice;
class QAction;
class THighScoreForm;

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

// The main window: menu, board, time bar, status bar and the rules of play.
class TTwinGlimpseForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TTwinGlimpseForm(QWidget *parent = nullptr);
    ~TTwinGlimpseForm() override;

    // Status panels: labels at 0, 2 and 4, mistakes, points and level at 1, 3 and 5.
    QString panelText(int index) const;

    // Event handlers; the event loop reaches them through the error guard.
    void HandleNewGame(QObject *Sender);
    void HandleViewHighscore(QObject *Sender);
    void HandleExit(QObject *Sender);
    void HandleInfo(QObject *Sender);
    void HandleCardTimer(QObject *Sender);
    void HandleGameTimer(QObject *Sender);

    void ChangeEventExecute();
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
    friend class tst_TwinGlimpseForm;
    friend class tst_OwnPhotos;

    void HandleFormCreate();
    void FormDestroy();
    void createTimers();
    void createStatusPanels();
    void connectCommands();
    void buildBoard();
    void setIdleState();
    void setClientHeight(int height);
    void dockBottomBars();

    void ShowBackside(Platform::ImageControl *card);
    void ShowPicture(Platform::ImageControl *card);
    void ShowAllPictures();
    void ShowAllBacksides();
    void ShuffleCards();
    void StartDeal();
    void HandleCardClick(QObject *Sender);
    // Shows one of the game's messages; false when the program is ending.
    bool Message(const QString &text);

    // Keyboard play and what assistive technology reads of the board.
    void HandleBoardKey(int key, bool autoRepeat);
    void turnByKey(Platform::ImageControl *card);
    void ResetBoardFocus();
    void HideBoardFocus();
    // outcome: what the turn of this card did, read after its face.
    void announceBoardFocus(const QString &outcome = QString());
    void announceBoardFocusLater();
    void announcePendingFocus();
    void announceStatus();
    bool isFaceUp(const Platform::ImageControl *card) const;
    void keepPicturesOffScreen();
    static QString secondsText(int seconds);
    Platform::ImageControl *cardAtPlace(int place) const;
    void updateCardName(Platform::ImageControl *card);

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
    // The board's size as the layout gives it.
    QSize ClientSize;
    Platform::Timer *CardTimer = nullptr;
    Platform::Timer *GameTimer = nullptr;

    THighScoreForm *HighScoreForm = nullptr;
    HighScoreStore m_store;
    QList<Platform::ImageControl *> FPlaatjeslijst; // not owned
    QList<Platform::ImageControl *> FKaartenlijst;  // not owned: MainPanel's children
    bool Ingame = false;
    std::int32_t LastCard = -1;
    Platform::ImageControl *LIMCard = nullptr;
    Platform::ImageControl *SLImcard = nullptr;
    std::uint8_t ImagesHadd = 0;
    std::int32_t Fouten = 0;
    std::int32_t Level = 0;
    bool GameOver = true;
    std::int32_t Punten = 100;
    std::uint16_t Procentmore = 0;
    bool Oefenen = false;
    BoardFocusFrame *FocusFrame = nullptr;
    bool m_announcePending = false;
    Platform::ImageControl *m_describedCard = nullptr;
    // Holds the pictures the cards copy (see keepPicturesOffScreen()).
    std::unique_ptr<QWidget> m_pictureStore;
    PhotoChoice *m_photos = nullptr;
    QList<QPixmap> m_builtInFaces;
    // The own photos' names while the faces are theirs; empty for the built-in ones.
    QStringList m_faceNames;
    // A deal has been started and waits for its photos; the clock is off.
    bool m_dealWaiting = false;
};
