// SPDX-License-Identifier: MIT
#include "platform/widgets/application.h"

#include <QPointer>
#include <QWidget>

namespace Platform {

namespace {
QPointer<QWidget> g_mainForm;
QString g_applicationTitle;
bool g_programEnding = false;
}

QWidget *mainForm()
{
    return g_mainForm.data();
}

void setMainForm(QWidget *form)
{
    g_mainForm = form;
}

bool programEnding()
{
    return g_programEnding;
}

void setProgramEnding(bool ending)
{
    g_programEnding = ending;
}

QString applicationTitle()
{
    return g_applicationTitle;
}

void setApplicationTitle(const QString &title)
{
    // Not Qt's display name: the platform would append that to the title of
    // every window but the main one.
    g_applicationTitle = title;
}

} // namespace Platform
