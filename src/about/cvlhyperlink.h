// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// What kind of container a widget is, as far as links care. Qt has no
// separate panel class: a label is a frame too, so this one function decides
// for every caller (links, the About dialog's hidden panels).
enum class ContainerKind {
    None,
    Form,     // a window of its own
    Panel,    // a plain frame: a QFrame that is not a label, scroll area, stack or splitter
    TabSheet, // a page of a tab widget or stacked widget
};
ContainerKind containerKind(const QWidget *widget);

// Hands an address on to whatever opens it.
using UrlOpener = std::function<void(const QString &address)>;

// The one object that serves every link of the program: it watches link
// labels and their containers through an event filter, so it stands in for
// the mouse-move handlers a label does not have in Qt; a click filter on
// each label stands in for its click handler.
class TLabelToLinkEventHandlers : public QObject
{
    Q_OBJECT

public:
    // Its links' addresses go to open, or to the desktop's opener (OpenUrl)
    // without one.
    explicit TLabelToLinkEventHandlers(UrlOpener open = {}, QObject *parent = nullptr);

    // Hands the address to this object's opener.
    void open(const QString &address) const;

    // Resets the links of the label's container, then opens the label's address.
    void LabelClick(QLabel *sender);
    // Resets the links of the label's container, then highlights the label.
    void LabelMouseMove(QLabel *sender);
    // Gives every direct child label with a non-empty hint the normal look.
    void ParentMouseMove(QWidget *sender);
    // Where a link label's click filter reports.
    void linkClicked(QWidget *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    UrlOpener m_open;
};

// The shared handler object, whose links open on the desktop; created on the
// first call, destroyed when the application object goes.
TLabelToLinkEventHandlers *LinkHandlers();

// Hands the address to the desktop's opener (browser, mail program). Does not
// wait and ignores whether anything could open it.
void OpenUrl(const QString &address);

// Makes the label a link to the address: hand cursor, the address kept as the
// label's hint, the handlers (the shared ones unless a test gives its own)
// bound to the label and, when the parent is a form, a panel or a tab sheet,
// to the parent. The handlers outlive the label.
void LabelToLink(QLabel *label, const QString &address, TLabelToLinkEventHandlers *handlers = nullptr);

// A label's hint: plain storage for a link's address. It is not a tooltip.
QString labelHint(const QLabel *label);
void setLabelHint(QLabel *label, const QString &hint);
