// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class TopTenModel;

namespace Ui {
class THighScoreForm;
}

// The Top 10 window: a borderless, slightly see-through white window with
// the table in its grid, shown modally over the main window.
class THighScoreForm : public QDialog
{
    Q_OBJECT

public:
    // The grid shows topTen (not owned). mainForm is the window to centre
    // over (the screen when null); it is not a parent: the Top 10 window has
    // no owner.
    explicit THighScoreForm(TopTenModel *topTen, QWidget *mainForm = nullptr);
    ~THighScoreForm() override;

    // CloseButton's click: ends the modal showing.
    void HandleClose();
    // Runs whenever the window is activated: no cell is ever shown selected.
    void FormActivate();

    // The row that keys move through for assistive technology, 0 for rank 1;
    // the grid itself takes no input and shows no selection.
    int currentRow() const { return m_row; }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void applyFonts();
    // Reads row to assistive technology as the focus.
    void announceRow(int row);
    void announceRowLater();
    QString rowText(int row) const;

    std::unique_ptr<Ui::THighScoreForm> ui;
    TopTenModel *m_topTen;
    QPointer<QWidget> m_mainForm;
    int m_row = 0;
    // The score entry's new row, read first at the next showing; -1 for none.
    int m_enteredRow = -1;
    // Shown, and its first row not read yet.
    bool m_rowPending = false;
    bool m_announceQueued = false;
    bool m_fontsApplied = false;
};
