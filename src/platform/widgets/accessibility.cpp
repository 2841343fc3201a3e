// SPDX-License-Identifier: MIT
#include "platform/widgets/accessibility.h"

#include "platform/system/workarounds.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QProgressBar>
#include <QRegularExpression>
#include <QWidget>

#include <utility>

namespace Platform {

namespace {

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
        hide();
    }
};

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

    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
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
        const auto *echo = static_cast<const FocusEcho *>(widget());
        switch (t) {
        case QAccessible::Name: return echo->name;
        case QAccessible::Description: return echo->description;
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = false;
        state.focusable = true;
        state.focused = true;
        return state;
    }
};

using ValueText = std::function<QString(int)>;

QHash<const QObject *, ValueText> &valueTexts()
{
    static QHash<const QObject *, ValueText> texts;
    return texts;
}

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
        if (t == QAccessible::Value
            || (Workaround::atspiDropsValueText() && t == QAccessible::Description
                && widget()->accessibleDescription().isEmpty()))
            return m_text(bar()->value());
        return QAccessibleWidget::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    QProgressBar *bar() const { return static_cast<QProgressBar *>(widget()); }

    ValueText m_text;
};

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

std::function<void(QAccessibleEvent *)> &eventObserver()
{
    static std::function<void(QAccessibleEvent *)> observer;
    return observer;
}

void send(QAccessibleEvent *event)
{
    if (eventObserver())
        eventObserver()(event);
    QAccessible::updateAccessibility(event);
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void announceFocus(QWidget *widget)
{
    QWidget *parent = widget ? widget->parentWidget() : nullptr;
    QAccessibleInterface *source = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!parent || !source)
        return;
    installFactory();
    auto *echo = parent->findChild<FocusEcho *>(QLatin1String(FocusEchoName), Qt::FindDirectChildrenOnly);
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
    echo->setGeometry(widget->geometry());
    echo->role = source->role();
    echo->name = source->text(QAccessible::Name);
    echo->description = source->text(QAccessible::Description);
    QAccessibleEvent event(echo, QAccessible::Focus);
    send(&event);
}

QWidget *announcer(const QWidget *window)
{
    return window ? window->findChild<Announcer *>(QLatin1String(AnnouncerName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void announce(QWidget *window, const QString &text)
{
    if (!window || text.isEmpty())
        return;
    installFactory();
    QWidget *target = announcer(window);
    if (!target)
        target = new Announcer(window);
    target->setAccessibleName(text);
    QAccessibleEvent event(target, QAccessible::ObjectShow);
    send(&event);
}

void setAccessibleValueText(QProgressBar *bar, std::function<QString(int)> valueText)
{
    installFactory();
    const bool known = valueTexts().contains(bar);
    valueTexts().insert(bar, std::move(valueText));
    if (!known)
        QObject::connect(bar, &QObject::destroyed, [bar] { valueTexts().remove(bar); });
    // An interface made before this call is Qt's own; the next one is ours.
    if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(bar))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
}

void setAccessibleEventObserver(std::function<void(QAccessibleEvent *)> observer)
{
    eventObserver() = std::move(observer);
}

QString readableText(const QString &text)
{
    // Single characters with one space between them, words apart by more.
    static const QRegularExpression spaced(QStringLiteral("^ *\\S(?: \\S)+(?: {2,}\\S(?: \\S)*)* *$"));
    if (!spaced.match(text).hasMatch())
        return text;
    QStringList words = text.trimmed().split(QRegularExpression(QStringLiteral(" {2,}")));
    for (QString &word : words)
        word.remove(QLatin1Char(' '));
    return words.join(QLatin1Char(' '));
}

} // namespace Platform

#include "accessibility.moc"
