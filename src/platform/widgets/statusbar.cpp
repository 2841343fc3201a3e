// SPDX-License-Identifier: MIT
#include "platform/widgets/statusbar.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace Platform {

namespace {

// The bar is a status bar to assistive technology, which a screen reader
// can read out on request.
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Platform::StatusBar") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StatusBar);
    return nullptr;
}

} // namespace

StatusBar::StatusBar(QWidget *parent)
    : QFrame(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addStretch();
}

void StatusBar::addPanel(const QString &text, int width, Qt::Alignment alignment, Bevel bevel)
{
    auto *panel = new QLabel(text, this);
    panel->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size()));
    panel->setAlignment(alignment | Qt::AlignVCenter);
    panel->setFrameStyle(bevel == Bevel::Lowered ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    panel->setIndent(2);
    // A label longer in another language than in the layout widens its panel
    // rather than lose its end.
    panel->setFixedWidth(std::max(width, panel->sizeHint().width()));
    auto *box = static_cast<QHBoxLayout *>(layout());
    box->insertWidget(int(m_panels.size()), panel);
    m_panels.append(panel);
}

QString StatusBar::panelText(int index) const
{
    Q_ASSERT(index >= 0 && index < m_panels.size());
    return m_panels.at(index)->text();
}

void StatusBar::setPanelLabel(int value, int caption)
{
    Q_ASSERT(value >= 0 && value < m_panels.size() && caption >= 0 && caption < m_panels.size());
    // A label's buddy is what Qt reports it to label; the captions have no
    // mnemonic, so the buddy takes no keys.
    m_panels.at(caption)->setBuddy(m_panels.at(value));
}

void StatusBar::setPanelText(int index, const QString &text)
{
    Q_ASSERT(index >= 0 && index < m_panels.size());
    m_panels.at(index)->setText(text);
}

void StatusBar::showMessage(const QString &text)
{
    if (!m_message) {
        if (text.isEmpty())
            return;
        m_message = new QLabel(this);
        m_message->setObjectName(QStringLiteral("Message"));
        m_message->setIndent(2);
        // Takes the stretch's room, so the panels stay where they are.
        auto *box = static_cast<QHBoxLayout *>(layout());
        box->insertWidget(box->count() - 1, m_message, 1);
    }
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

QString StatusBar::message() const
{
    return m_message ? m_message->text() : QString();
}

} // namespace Platform
