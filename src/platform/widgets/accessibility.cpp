// SPDX-License-Identifier: MIT
#include "platform/widgets/accessibility.h"

#include "platform/system/workarounds.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QWidget>

#include <utility>

namespace Platform {

namespace {

// Makes a screen reader speak by sending accessibility events for hidden child widgets. announce()
// adds an Announcer for each message and reports it as shown; announceFocus() copies role and
// texts onto the one FocusEcho of a parent and reports the focus there, and focusTextChanged()
// renews those texts once they have been read. accessibleFactory() supplies the interfaces for
// both, and for progress bars with a registered value text, so the functions that rely on it
// install it first. Events leave through send(), which shows them to the observer before Qt. Apart
// from this, an application-wide filter swallows an Alt that reaches a menu late.
const char AnnouncerName[] = "qt_tg_announcer";
const char FocusEchoName[] = "qt_tg_focus_echo";

// Hidden, so it takes no room; a screen reader speaks a notification when
// it is reported as shown, whether or not it is on the screen.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window)
        : QWidget(window)
    {
        setObjectName(QLatin1String(AnnouncerName));
        setFocusPolicy(Qt::NoFocus);
        // An explicit hide keeps the child hidden when the window is shown later.
        hide();
    }
};

std::function<void(QAccessibleEvent *)> &eventObserver()
{
    static std::function<void(QAccessibleEvent *)> observer;
    return observer;
}

// The callers keep the event on their stack, so an observer must not hold on to the pointer.
void send(QAccessibleEvent *event)
{
    if (eventObserver())
        eventObserver()(event);
    QAccessible::updateAccessibility(event);
}

// The stand-in that a focus announcement lands on.
class FocusEcho : public QWidget
{
    Q_OBJECT

public:
    explicit FocusEcho(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QLatin1String(FocusEchoName));
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // Starts a new round with nothing read and no change pending, which also drops a change left
    // over from the last one. source may be null; standsFor() is then false for every widget.
    void announce(QWidget *source, QAccessible::Role role, const QString &name, const QString &description)
    {
        m_source = source;
        m_read = false;
        m_stale = false;
        this->role = role;
        this->name = name;
        this->description = description;
    }

    bool standsFor(const QWidget *widget) const { return widget && m_source == widget; }

    // The source changed: told at once when what was announced has been
    // read, else as soon as it is.
    void sourceChanged()
    {
        // A change before the first read only leaves this mark for textRead(); several such
        // changes end in one refresh with the latest texts.
        m_stale = true;
        if (m_read)
            refresh();
    }

    // Assistive technology asked for a text.
    void textRead()
    {
        if (m_read)
            return;
        // If sourceChanged() comes before the queued refresh has run, it refreshes at once and
        // clears m_stale, and the queued call then returns at its first check.
        m_read = true;
        // Not within the screen reader's own call.
        if (m_stale)
            QMetaObject::invokeMethod(this, &FocusEcho::refresh, Qt::QueuedConnection);
    }

    // Public for AccessibleFocusEcho, which answers from these copies and not from the source.
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;

private:
    void refresh()
    {
        if (!m_stale)
            return;
        // Cleared even when the source is gone; the announced texts then stay as they are.
        m_stale = false;
        QAccessibleInterface *source = m_source ? QAccessible::queryAccessibleInterface(m_source.data()) : nullptr;
        if (!source)
            return;
        const QString newName = source->text(QAccessible::Name);
        const QString newDescription = source->text(QAccessible::Description);
        if (newName != name) {
            // Stored before the event goes out, as the receiver may ask for the text while it
            // handles the event.
            name = newName;
            QAccessibleEvent event(this, QAccessible::NameChanged);
            send(&event);
        }
        if (newDescription != description) {
            description = newDescription;
            QAccessibleEvent event(this, QAccessible::DescriptionChanged);
            send(&event);
        }
    }

    // Turns null when the source is destroyed, so that a new widget at the same address is not
    // taken for it.
    QPointer<QWidget> m_source;
    bool m_read = false;
    bool m_stale = false;
};

class AccessibleFocusEcho : public QAccessibleWidget
{
public:
    explicit AccessibleFocusEcho(FocusEcho *echo)
        : QAccessibleWidget(echo, echo->role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        auto *echo = static_cast<FocusEcho *>(widget());
        switch (t) {
        // textRead() at most queues a refresh, so the text returned here is still the announced
        // one.
        case QAccessible::Name: echo->textRead(); return echo->name;
        case QAccessible::Description: echo->textRead(); return echo->description;
        default: return QAccessibleWidget::text(t);
        }
    }

    // Asked of the echo each time: the base class keeps the role it was constructed with, while
    // announce() can give the echo another.
    QAccessible::Role role() const override { return static_cast<const FocusEcho *>(widget())->role; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The hidden widget would report itself as invisible and without focus, against the focus
        // event sent for it.
        state.invisible = false;
        state.focusable = true;
        state.focused = true;
        return state;
    }
};

using ValueText = std::function<QString(int)>;

// Keyed by the bar's address. The entry must go when the bar is destroyed, or a later bar at that
// address would inherit its function.
QHash<const QObject *, ValueText> &valueTexts()
{
    static QHash<const QObject *, ValueText> texts;
    return texts;
}

// Keeps its own copy of the function, so a newly registered one takes effect only with a new
// interface; setAccessibleValueText() deletes the old one for that reason.
class AccessibleProgressBar : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    AccessibleProgressBar(QProgressBar *bar, ValueText text)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
        , m_text(std::move(text))
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // If the function gives "3 of 10" for 3, both the value and the description read "3 of
        // 10"; a description set on the bar itself takes precedence for the latter.
        if (t == QAccessible::Value
            || (Workaround::atspiDropsValueText() && t == QAccessible::Description
                && widget()->accessibleDescription().isEmpty()))
            return m_text(bar()->value());
        return QAccessibleWidget::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast moves the pointer to the second base class; a bare this returned as void *
        // would point to the wrong part of the object.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override { return bar()->value(); }
    // Assistive technology can read the bar but not move it.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    QProgressBar *bar() const { return static_cast<QProgressBar *>(widget()); }

    ValueText m_text;
};

// Qt passes the class names of the object's meta-object chain, so Announcer and FocusEcho need
// Q_OBJECT to be told from a plain QWidget. Null leaves the object to the other factories and to
// Qt.
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("Platform::Announcer"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    if (className == QLatin1String("Platform::FocusEcho"))
        return new AccessibleFocusEcho(static_cast<FocusEcho *>(object));
    if (className == QLatin1String("QProgressBar")) {
        const auto text = valueTexts().constFind(object);
        if (text != valueTexts().cend())
            return new AccessibleProgressBar(static_cast<QProgressBar *>(object), *text);
    }
    return nullptr;
}

void installFactory()
{
    // The initialiser of a static runs once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

namespace {

FocusEcho *focusEcho(QWidget *parent)
{
    return parent ? parent->findChild<FocusEcho *>(QLatin1String(FocusEchoName), Qt::FindDirectChildrenOnly) : nullptr;
}

void announceFocusOf(QWidget *source, QWidget *parent, const QRect &geometry, QAccessible::Role role,
                     const QString &name, const QString &description)
{
    if (!parent)
        return;
    installFactory();
    FocusEcho *echo = focusEcho(parent);
    if (!echo)
        echo = new FocusEcho(parent);
    // A fresh interface has a fresh id, and so a new path on the bus: to the
    // screen reader the focus moves to another object.
    if (Workaround::atspiChangeCarriesNoText()) {
        if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(echo))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    }
    // Safe, as nothing else listens to the stand-in's end.
    if (Workaround::accessibleCacheKeepsConnections())
        QObject::disconnect(echo, &QObject::destroyed, nullptr, nullptr);
    echo->setGeometry(geometry);
    echo->announce(source, role, name, description);
    QAccessibleEvent event(echo, QAccessible::Focus);
    send(&event);
}

} // namespace

void announceFocus(QWidget *widget)
{
    QWidget *parent = widget ? widget->parentWidget() : nullptr;
    QAccessibleInterface *source = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!parent || !source)
        return;
    announceFocusOf(widget, parent, widget->geometry(), source->role(), source->text(QAccessible::Name),
                    source->text(QAccessible::Description));
}

void announceFocus(QWidget *parent, const QRect &geometry, QAccessible::Role role, const QString &name,
                   const QString &description)
{
    // The null source replaces an earlier one: focusTextChanged() for the widget announced before
    // in this parent then does nothing.
    announceFocusOf(nullptr, parent, geometry, role, name, description);
}

// Only the last announcement in a parent counts: after a card and then its neighbour were
// announced, a change of the first card is ignored.
void focusTextChanged(QWidget *widget)
{
    FocusEcho *echo = focusEcho(widget ? widget->parentWidget() : nullptr);
    if (echo && echo->standsFor(widget))
        echo->sourceChanged();
}

QWidget *announcer(const QWidget *window)
{
    const QList<Announcer *> all = window ? window->findChildren<Announcer *>(QLatin1String(AnnouncerName), Qt::FindDirectChildrenOnly)
                                          : QList<Announcer *>();
    // New announcers are added at the end of the children, so the last is the newest.
    return all.isEmpty() ? nullptr : all.last();
}

void announce(QWidget *window, const QString &text)
{
    if (!window || text.isEmpty())
        return;
    installFactory();
    // The oldest go; a screen reader has read them long since.
    constexpr int Kept = 8;
    QList<Announcer *> all = window->findChildren<Announcer *>(QLatin1String(AnnouncerName), Qt::FindDirectChildrenOnly);
    // Leaves at most 7 before the new one is added: the ninth announcement deletes the first.
    while (all.size() >= Kept)
        delete all.takeFirst();
    auto *target = new Announcer(window);
    // Set before the event, as the accessible name is the text to be spoken.
    target->setAccessibleName(text);
    QAccessibleEvent event(target, QAccessible::ObjectShow);
    send(&event);
}

void setAccessibleValueText(QProgressBar *bar, std::function<QString(int)> valueText)
{
    installFactory();
    // Asked before the insert, which replaces an earlier function, so that a second call for the
    // same bar does not connect to its end again.
    const bool known = valueTexts().contains(bar);
    valueTexts().insert(bar, std::move(valueText));
    if (!known)
        QObject::connect(bar, &QObject::destroyed, [bar] { valueTexts().remove(bar); });
    // An interface made before this call is Qt's own; the next one is ours.
    if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(bar))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
}

namespace {

// Qt's bridge hands a held key back as an event it posts, never a
// spontaneous one; the Alt of the Alt+letter that opened a menu is the first
// such Alt the menu gets before any Alt is released.
class LateAltFilter : public QObject
{
public:
    using QObject::QObject;

    // A menu shown while Alt is down is remembered; the first posted Alt press it gets is
    // swallowed and the mark cleared, so the next one reaches the menu. A posted Alt release
    // clears the mark as well, and spontaneous key events pass untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto *menu = qobject_cast<QMenu *>(watched); menu && (QGuiApplication::keyboardModifiers() & Qt::AltModifier))
                m_openedWithAlt = menu;
            break;
        case QEvent::KeyRelease:
            if (!event->spontaneous() && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt)
                m_openedWithAlt = nullptr;
            break;
        case QEvent::KeyPress:
            if (!event->spontaneous() && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt && m_openedWithAlt
                && watched == m_openedWithAlt) {
                m_openedWithAlt = nullptr;
                return true;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    // Null once the menu is destroyed, so no press is held back for a menu that is gone.
    QPointer<QMenu> m_openedWithAlt;
};

} // namespace

void keepMenusOpenOnLateAlt()
{
    // The filter is a child of qApp and goes with it; the pointer is then null, and a call under a
    // new application installs another.
    static QPointer<LateAltFilter> filter;
    if (filter || !qApp)
        return;
    filter = new LateAltFilter(qApp);
    qApp->installEventFilter(filter);
}

void setAccessibleEventObserver(std::function<void(QAccessibleEvent *)> observer)
{
    eventObserver() = std::move(observer);
}

QString readableText(const QString &text)
{
    // Single characters with one space between them, words apart by more.
    static const QRegularExpression spaced(QStringLiteral("^ *\\S(?: \\S)+(?: {2,}\\S(?: \\S)*)* *$"));
    // Takes at least two single characters: "A" and "Game over" do not match and come back with
    // their outer spaces, while "a b" matches and becomes "ab".
    if (!spaced.match(text).hasMatch())
        return text;
    // " G a m e   o v e r ! " is trimmed and split at the three spaces into "G a m e" and "o v e r
    // !"; the single spaces inside each part are then removed.
    QStringList words = text.trimmed().split(QRegularExpression(QStringLiteral(" {2,}")));
    for (QString &word : words)
        word.remove(QLatin1Char(' '));
    return words.join(QLatin1Char(' '));
}

} // namespace Platform

#include "accessibility.moc"
