// SPDX-License-Identifier: MIT
#include "application.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace Platform {

namespace {
// Holds the main form in a pointer that becomes null when the widget is destroyed, and leaves the
// title to Qt's application display name.
QPointer<QWidget> g_mainForm;
}

QWidget *mainForm()
{
    return g_mainForm.data();
}

void setMainForm(QWidget *form)
{
    g_mainForm = form;
}

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

void setApplicationTitle(const QString &title)
{
    QGuiApplication::setApplicationDisplayName(title);
}

} // namespace Platform
