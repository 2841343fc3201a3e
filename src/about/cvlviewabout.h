// SPDX-License-Identifier: MIT
#pragma once

#include "about/cvlvieweastereggs.h"

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <memory>

class QEventLoop;
class QWindow;
class TLabelToLinkEventHandlers;

namespace Ui {
class TfrmAbout;
}

// Shows the About dialog and returns once it has been dismissed, faded out
// and destroyed. mainForm (may be null) is disabled meanwhile; every message
// of the program is still handled, so a running game goes on behind it. Its
// links open through links (the program's shared handlers by default).
void ShowAbout(QWidget *mainForm, int StartYear, TLabelToLinkEventHandlers *links = nullptr);

// The About dialog. ShowAbout is its only owner; tests build one directly.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    // links serves its links and those of its hidden panels (the program's
    // shared handlers by default); it outlives the dialog.
    explicit TfrmAbout(QWidget *parent = nullptr, TLabelToLinkEventHandlers *links = nullptr);
    ~TfrmAbout() override;

    // 0 while open; 1 after OK, 2 after a close or the activation of another
    // window of the program. Any other value than 0 ends the wait.
    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result);

    // The window's opacity, Transparent to Opaque.
    static constexpr int Transparent = 0;
    static constexpr int Opaque = 255;
    int AlphaBlendValue() const { return m_alphaBlendValue; }
    void setAlphaBlendValue(int value);

    // Fills in the program's title, version, copyright years and addresses,
    // the hidden panels' included.
    void FillInfo(const QString &title, int StartYear);

    // Fades to the opacity target in steps of 3 with a repaint after each
    // step, cut short to target once more than 300 ms have passed. No events
    // are handled meanwhile.
    void Fade(int target);

    // Handles the program's events until the window is on the screen, for
    // a second at most.
    void WaitForExposure();

    // Handles the program's events, sleeping while there are none, until
    // ModalResult is set (or the application quits).
    void WaitForDismissal();

    QString EasterEggsKey() const { return m_easterEggsKey; }
    QFrame *CurrentPanel() const { return m_currentPanel; }
    TEasterEggsForm *EasterEggsForm() const { return m_easterEggsForm; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    // Escape closes a QDialog; here it is just a key that is not a letter.
    void reject() override {}

private:
    void FormCreate();
    void FormDestroy();
    void FormDeactivate();
    void FormKeyPress(QChar &Key);
    void ShowEasterEgg();
    void showPanel(QFrame *panel);
    bool previewKey(QKeyEvent *event);
    void focusWindowChanged(QWindow *focusWindow);
    void handBackKeyboard(int tries);

    std::unique_ptr<Ui::TfrmAbout> ui;
    TLabelToLinkEventHandlers *m_links;
    QString UrlAppName;
    QPointer<TEasterEggsForm> m_easterEggsForm;
    QString m_easterEggsKey;
    QPointer<QFrame> m_currentPanel;
    QPointer<QFrame> m_aboutPanel;
    int m_modalResult = 0;
    int m_alphaBlendValue = Opaque;
    QEventLoop *m_waitLoop = nullptr;
    QEventLoop *m_exposeLoop = nullptr;
    QPointer<QWindow> m_keyWindow;
    bool m_wasActive = false;
};
