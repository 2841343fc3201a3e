// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace Platform {

// The program's main window, once it exists (null before and after).
QWidget *mainForm();
void setMainForm(QWidget *form);

// The application title ("Twin Glimpse"), as the About box and the boxes show it.
QString applicationTitle();
void setApplicationTitle(const QString &title);

} // namespace Platform
