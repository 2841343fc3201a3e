// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>

class QAccessibleEvent;
class QProgressBar;
class QWidget;

namespace Platform {

// Speech through the screen reader, by the events that a screen reader does
// speak (Workaround::atspiChangeCarriesNoText).

// Moves assistive technology's focus to widget as if to a new object, so
// that its name, role and description are spoken even when the focus was
// already there. The widget itself need not take keyboard focus. What the
// screen reader reads is kept as it was at this call, on a hidden stand-in
// at the widget's place: it may ask only after the widget has changed (a
// card that is turned back within a tenth of a second).
void announceFocus(QWidget *widget);

// As announceFocus(), for a part of parent that is no widget of its own (a
// row of a table), read as role with name and description.
void announceFocus(QWidget *parent, const QRect &geometry, QAccessible::Role role, const QString &name,
                   const QString &description = QString());

// widget's name or description changed. If the screen reader's focus is on
// the stand-in of widget's last announceFocus(), the stand-in takes the new
// texts and tells of the change, so that the screen reader reads the focus
// as it is now (a card turned back); it does so only after the texts it was
// announced with were read, so that a face shown briefly is still heard.
void focusTextChanged(QWidget *widget);

// Speaks text as a notification of window: a message that belongs to no
// control (the time left, the points).
void announce(QWidget *window, const QString &text);

// The notification object of window that announce() spoke through last;
// null until the first announcement. Each announcement has an object of its
// own, so that one made before the screen reader has read the last one does
// not take the last one's text away.
QWidget *announcer(const QWidget *window);

// Makes bar read its value to assistive technology as valueText(value), as
// its value text and its description (a screen reader speaks the latter;
// Workaround::atspiDropsValueText), instead of a bare percentage.
void setAccessibleValueText(QProgressBar *bar, std::function<QString(int value)> valueText);

// Tests see the events these calls send, also where no accessibility bus is
// active (and Qt drops them); an empty function ends that.
void setAccessibleEventObserver(std::function<void(QAccessibleEvent *event)> observer);

// Keeps a menu that Alt+letter opened from closing on that Alt when it is
// delivered only after the menu opened (Workaround::atspiDeliversAltAfterItsMenu);
// an Alt pressed in the open menu still closes it. For the whole application;
// once is enough.
void keepMenusOpenOnLateAlt();

// Text spaced out letter by letter for its look (" G a m e   o v e r ! ")
// as words ("Game over!"); any other text as it is.
QString readableText(const QString &text);

} // namespace Platform
