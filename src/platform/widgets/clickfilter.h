// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

namespace Platform {

// Gives a widget the click Qt leaves to each widget class: a left-button
// press and its release over the same widget. A double click is one click,
// so a link opens once and a card turns once however fast the player is.
// The buttons it takes do not reach the widget; the others do.
class ClickFilter : public QObject
{
    Q_OBJECT

public:
    // The filter that watches widget: made and installed on the first call,
    // found on later ones. It is the widget's child and dies with it.
    static ClickFilter *of(QWidget *widget);

Q_SIGNALS:
    void clicked(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ClickFilter(QWidget *widget);

    bool m_pressed = false;
};

} // namespace Platform
