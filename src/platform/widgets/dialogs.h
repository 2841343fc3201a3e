// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/inputlimits.h"
#include "platform/widgets/application.h"

#include <QString>

#include <utility>

class QDialog;
class QWidget;

namespace Platform {

// Every modal box of the program goes through this seam, so that tests can
// record what would be shown instead of blocking on a nested event loop.
class DialogProvider
{
public:
    virtual ~DialogProvider() = default;

    // Modal information box with one OK button.
    virtual void information(const QString &text) = 0;
    // One-line input box centred on the screen; returns the edited text on OK
    // and the default on cancel or close. The edit takes at most InputBoxMaxLength units.
    virtual QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) = 0;
    // The program's default error box.
    virtual void error(const QString &message) = 0;
    // Shows a window modally and returns its result once it is closed.
    virtual int execModal(QDialog *dialog) = 0;
    // The folder chooser, opened at start; an empty result means cancelled.
    // Providers that choose no folders answer like a cancel.
    virtual QString chooseFolder(const QString &caption, const QString &start)
    {
        Q_UNUSED(caption);
        Q_UNUSED(start);
        return QString();
    }
};

// The provider in use; the real boxes unless a test installed its own.
DialogProvider &dialogs();
// Installs a provider (not owned); nullptr brings back the real boxes.
void setDialogProvider(DialogProvider *provider);

// Every modal box of the game opens through here: show() opens the box and
// returns once it is closed. The answer is whether the program goes on: false
// when it began to end while the box was open, and then nothing that the box
// would have led to may run.
template<typename Show>
[[nodiscard]] bool showBox(Show &&show)
{
    std::forward<Show>(show)();
    return !programEnding();
}

// The visible window of the program that a new box has to open above and
// that the keyboard belongs to: the innermost modal window, else a window
// kept above the others (the About box), else the active window, else the
// main window. Null when none of them is shown.
QWidget *topWindow();

// Brings window back and to the front, out of a minimised state, with the
// keyboard.
void bringForward(QWidget *window);

// The real boxes, on screen.
class WidgetDialogProvider : public DialogProvider
{
public:
    void information(const QString &text) override;
    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) override;
    void error(const QString &message) override;
    int execModal(QDialog *dialog) override;
    QString chooseFolder(const QString &caption, const QString &start) override;
};

} // namespace Platform
