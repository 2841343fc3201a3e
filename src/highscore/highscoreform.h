// SPDX-License-Identifier: MIT
#pragma once

#include "highscore/topten.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class THighScoreForm;
}

// The Top 10 window: a borderless, slightly see-through white window with
// the table in its grid, shown modally over the main window. The grid is the
// table's only copy while the program runs (see highscorestore.h).
class THighScoreForm : public QDialog
{
    Q_OBJECT

public:
    // mainForm is the window to centre over (the screen when null); it is not
    // a parent: the Top 10 window has no owner.
    explicit THighScoreForm(QWidget *mainForm = nullptr);
    ~THighScoreForm() override;

    // The table's cells: col is a TopTen::Column, row 0 is rank 1.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    // All ten rows, rank 1 first.
    TopTen::Table table() const;
    void setTable(const TopTen::Table &table);

    // CloseButton's click: ends the modal showing.
    void HandleClose();
    // Runs whenever the window is activated: no cell is ever shown selected.
    void FormActivate();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyFonts();

    std::unique_ptr<Ui::THighScoreForm> ui;
    QPointer<QWidget> m_mainForm;
    bool m_fontsApplied = false;
};
