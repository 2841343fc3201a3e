// SPDX-License-Identifier: MIT
#include "platform/widgets/application.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace Platform {

namespace {
QPointer<QWidget> g_mainForm;
QString g_applicationTitle;
bool g_programEnding = false;
std::vector<UndoOnEnding *> g_undos;
} // namespace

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
    if (!ending)
        return;
    // The innermost box's work first, as its loop would have unwound.
    while (!g_undos.empty()) {
        UndoOnEnding *guard = g_undos.back();
        g_undos.pop_back();
        if (const std::function<void()> undo = std::exchange(guard->m_undo, nullptr))
            undo();
    }
}

UndoOnEnding::UndoOnEnding(std::function<void()> undo)
    : m_undo(std::move(undo))
{
    g_undos.push_back(this);
}

UndoOnEnding::~UndoOnEnding()
{
    g_undos.erase(std::remove(g_undos.begin(), g_undos.end(), this), g_undos.end());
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
