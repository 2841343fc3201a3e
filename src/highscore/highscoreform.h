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
