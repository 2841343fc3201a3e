// SPDX-License-Identifier: MIT
#include "about/cvlhyperlink.h"

#include "platform/widgets/clickfilter.h"
#include "platform/core/guard.h"
#include "platform/system/shell.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLCDNumber>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBox>
#include <QUrl>
#include <QVariant>

#include <utility>

namespace {

const char HintProperty[] = "hint";
const char HandlersProperty[] = "tg_link_handlers";

TLabelToLinkEventHandlers *g_linkHandlers = nullptr;

void destroyLinkHandlers()
{
    // The reference goes first, so that nothing reaches a dying object.
    TLabelToLinkEventHandlers *handlers = g_linkHandlers;
    g_linkHandlers = nullptr;
    delete handlers;
}

// The handlers LabelToLink bound to the label; the shared ones for a label
// that has only a hint.
TLabelToLinkEventHandlers *handlersOf(const QLabel *label)
{
    TLabelToLinkEventHandlers *handlers =
        label->property(HandlersProperty).value<QPointer<TLabelToLinkEventHandlers>>().data();
    return handlers ? handlers : LinkHandlers();
}

bool isPanelClass(const QWidget *widget)
{
    return qobject_cast<const QFrame *>(widget) && !qobject_cast<const QLabel *>(widget)
        && !qobject_cast<const QAbstractScrollArea *>(widget) && !qobject_cast<const QStackedWidget *>(widget)
        && !qobject_cast<const QSplitter *>(widget) && !qobject_cast<const QToolBox *>(widget)
        && !qobject_cast<const QLCDNumber *>(widget);
}

void setLook(QLabel *label, bool highlighted)
{
    // Only the underline and the colour change: bold, italic, family and size
    // stay as the layout made them.
    QFont font = label->font();
    font.setUnderline(highlighted);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, highlighted ? QColor(Qt::blue) : QColor(Qt::black));
    label->setPalette(palette);
}

// A link label is a link to assistive technology, named by its text and
// described by its address; its press action is a click.
class AccessibleLink : public QAccessibleWidget
{
public:
    explicit AccessibleLink(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
        addControllingSignal(QStringLiteral("linkActivated(QString)"));
    }

    QString text(QAccessible::Text t) const override
    {
        auto *label = static_cast<QLabel *>(widget());
        switch (t) {
        case QAccessible::Name:
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        case QAccessible::Description:
        case QAccessible::Value:
            return labelHint(label);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            Platform::guarded([this] {
                auto *label = static_cast<QLabel *>(widget());
                handlersOf(label)->LabelClick(label);
            });
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    auto *label = className == QLatin1String("QLabel") ? qobject_cast<QLabel *>(object) : nullptr;
    if (label && !labelHint(label).isEmpty())
        return new AccessibleLink(label);
    return nullptr;
}

} // namespace

ContainerKind containerKind(const QWidget *widget)
{
    if (!widget || qobject_cast<const QLabel *>(widget))
        return ContainerKind::None;
    // A panel stays a panel when it is taken out of its window.
    if (isPanelClass(widget))
        return ContainerKind::Panel;
    if (widget->isWindow())
        return ContainerKind::Form;
    if (qobject_cast<const QStackedWidget *>(widget->parentWidget()))
        return ContainerKind::TabSheet;
    return ContainerKind::None;
}

TLabelToLinkEventHandlers::TLabelToLinkEventHandlers(UrlOpener open, QObject *parent)
    : QObject(parent)
    , m_open(std::move(open))
{
}

void TLabelToLinkEventHandlers::open(const QString &address) const
{
    if (m_open)
        m_open(address);
    else
        OpenUrl(address);
}

void TLabelToLinkEventHandlers::LabelClick(QLabel *sender)
{
    if (QWidget *parent = sender->parentWidget())
        ParentMouseMove(parent);
    open(labelHint(sender));
}

void TLabelToLinkEventHandlers::LabelMouseMove(QLabel *sender)
{
    if (QWidget *parent = sender->parentWidget())
        ParentMouseMove(parent);
    setLook(sender, true);
}

void TLabelToLinkEventHandlers::linkClicked(QWidget *label)
{
    LabelClick(static_cast<QLabel *>(label));
}

void TLabelToLinkEventHandlers::ParentMouseMove(QWidget *sender)
{
    // Direct children only; a link inside a nested container is its own
    // container's business.
    const QObjectList children = sender->children();
    for (QObject *child : children) {
        auto *label = qobject_cast<QLabel *>(child);
        if (label && !labelHint(label).isEmpty())
            setLook(label, false);
    }
}

bool TLabelToLinkEventHandlers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    bool handled = false;
    Platform::guarded([&] {
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            LabelMouseMove(label);
        } else {
            // Qt hands a move over a child that does not track the mouse on to
            // its container; only the container's own free area resets links.
            auto *container = static_cast<QWidget *>(watched);
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (!container->childAt(pos))
                ParentMouseMove(container);
        }
        // Taken either way: over a label, or its container would reset the
        // link right after; over a container, so that the move does not
        // travel on to the window behind it.
        handled = true;
    });
    return handled;
}

TLabelToLinkEventHandlers *LinkHandlers()
{
    if (!g_linkHandlers) {
        g_linkHandlers = new TLabelToLinkEventHandlers;
        qAddPostRoutine(destroyLinkHandlers);
    }
    return g_linkHandlers;
}

void OpenUrl(const QString &address)
{
    Platform::shellOpen(address);
}

void LabelToLink(QLabel *label, const QString &address, TLabelToLinkEventHandlers *handlers)
{
    Q_ASSERT(label);
    if (!handlers)
        handlers = LinkHandlers();
    label->setCursor(Qt::PointingHandCursor);
    setLabelHint(label, address);
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // An interface made before the label became a link is a plain label's.
    if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(label); old && old->role() != QAccessible::Link)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    // Qt sends moves without a pressed button only to widgets that track them.
    label->setMouseTracking(true);
    // Installing the same filter again replaces it, and the label has one
    // click filter, so a second call does not bind the handlers twice.
    label->installEventFilter(handlers);
    label->setProperty(HandlersProperty, QVariant::fromValue(QPointer<TLabelToLinkEventHandlers>(handlers)));
    QObject::connect(Platform::ClickFilter::of(label), &Platform::ClickFilter::clicked, handlers,
                     &TLabelToLinkEventHandlers::linkClicked, Qt::UniqueConnection);
    QWidget *parent = label->parentWidget();
    if (containerKind(parent) != ContainerKind::None) {
        parent->setMouseTracking(true);
        parent->installEventFilter(handlers);
    }
}

QString labelHint(const QLabel *label)
{
    return label->property(HintProperty).toString();
}

void setLabelHint(QLabel *label, const QString &hint)
{
    label->setProperty(HintProperty, hint);
}
