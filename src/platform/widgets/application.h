// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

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

// The application title ("Twin Glimpse"), as the About box and the boxes show it.
QString applicationTitle();
void setApplicationTitle(const QString &title);

} // namespace Platform
