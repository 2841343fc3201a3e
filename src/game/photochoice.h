// SPDX-License-Identifier: MIT
#pragma once

#include "game/photolibrary.h"

#include <QObject>
#include <QStringList>

class QAction;
class QFrame;
class QLabel;
class QMimeData;
class QProgressBar;
class QTimer;
class QWidget;

namespace Platform {
class StatusBar;
}

// Which pictures the board shows: the built-in ones or the player's own.
// Owns the two menu items' state, the kept choice, and what the window shows
// while own photos are being prepared; the main window only asks for a deal
// and lays out what it gets.
class PhotoChoice : public QObject
{
    Q_OBJECT

public:
    // board is where the busy note shows, statusBar where the passing text does.
    PhotoChoice(QWidget *board, Platform::StatusBar *statusBar, QAction *ownItem, QAction *builtInItem,
                QObject *parent = nullptr);

    // Own photos are chosen: deals need prepareDeal().
    bool ownPhotos() const { return !m_paths.isEmpty(); }
    QStringList paths() const { return m_paths; }
    bool preparing() const;

    // The choice kept from the last run.
    void restore();
    // A folder or files to play with (command line, drop); kept for the next start.
    void choose(const QStringList &paths);
    // The menu's commands.
    void chooseFolder();
    void chooseBuiltIn();

    // Starts preparing six photos; ends in dealReady or, after one message, in
    // usingBuiltIn (unless the program began to end while the message was open).
    void prepareDeal();

    // Folders and picture files in a drag, as local paths.
    static QStringList droppedPaths(const QMimeData *data);

    // Where the choice is kept, decided here alone: Corvane/TwinGlimpse.ini in
    // the user's settings folder (%APPDATA% on Windows, ~/.config elsewhere).
    static QString settingsPath();

Q_SIGNALS:
    void dealReady(const Photos::Deal &deal);
    // The built-in pictures are in use again: chosen, or the own photos failed.
    void usingBuiltIn();
    // The choice changed (not after a failure): what a board at rest should show anew.
    void choiceChanged();

private:
    void createBusyPanel();
    void apply(const QStringList &paths);
    void save() const;
    void updateItems();
    void showProgress(int done, int total);
    void finishPreparing();
    void handleDeal(const Photos::Deal &deal);

    QAction *m_ownItem;
    QAction *m_builtInItem;
    Platform::StatusBar *m_statusBar;
    QWidget *m_board;
    QFrame *m_busy = nullptr;
    QLabel *m_busyText = nullptr;
    QProgressBar *m_busyBar = nullptr;
    QTimer *m_busyDelay;
    Photos::PhotoLibrary m_library;
    QStringList m_paths; // empty: the built-in pictures
    QString m_lastFolder;
    // The choice came from the last run, not from the player just now.
    bool m_restored = false;
};
