// SPDX-License-Identifier: MIT
#pragma once

#include "fakedialogs.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

// The headless platform cannot make windows transparent or raise them and
// says so at every fade step; the fades themselves are what is tested.
inline void silenceHeadlessPlatformNotes()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (message.startsWith(QLatin1String("This plugin does not support")))
            return;
        if (previous)
            previous(type, context, message);
    });
}

// Types text into a window as the keyboard would: through the window, so
// that the window's own key handling runs before the focused control's.
inline void typeInto(QWindow *window, const QString &text)
{
    for (const QChar c : text) {
        Qt::Key key;
        if (c == QLatin1Char('\b'))
            key = Qt::Key_Backspace;
        else if (c == QLatin1Char(' '))
            key = Qt::Key_Space;
        else
            key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
}

// Where a point of a child lies in its window, for mouse events sent to the window.
inline QPoint inWindow(const QWidget *widget, QPoint local)
{
    return widget->mapTo(widget->window(), local);
}

inline QPoint centreInWindow(const QWidget *widget)
{
    return inWindow(widget, widget->rect().center());
}
