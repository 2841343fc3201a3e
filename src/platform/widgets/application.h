// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Platform {

// The program's main window, once it exists (null before and after).
QWidget *mainForm();
void setMainForm(QWidget *form);

// Set once the main window has closed (its close box, "&Einde", a signal, the
// end of the session): the program is ending, every box still open ends with
// it, and nothing that a box would have led to may run after it.
bool programEnding();
void setProgramEnding(bool ending);

// Undoes work left half done while a box waits (a new row shown before it
// has a name) as soon as the program begins to end: the end's save may run
// at once, from inside the box's loop (the end of a Windows session), and
// must not find it. Undoes nothing once the guard is gone.
class UndoOnEnding
{
public:
    explicit UndoOnEnding(std::function<void()> undo);
    ~UndoOnEnding();
    UndoOnEnding(const UndoOnEnding &) = delete;
    UndoOnEnding &operator=(const UndoOnEnding &) = delete;

private:
    friend void setProgramEnding(bool ending);
    std::function<void()> m_undo;
};

// The application title ("Twin Glimpse"), as the About box and the boxes show it.
QString applicationTitle();
void setApplicationTitle(const QString &title);

} // namespace Platform
