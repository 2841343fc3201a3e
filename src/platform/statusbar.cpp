// SPDX-License-Identifier: MIT
#include "platform/statusbar.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace Platform {

// Builds a row of text labels packed to the left. The constructor ends the layout with a stretch,
// and addPanel inserts each label before it, so a panel's index in m_panels is also its place in
// the layout. panelText and setPanelText rely on that index.
StatusBar::StatusBar(QWidget *parent)
    : QFrame(parent)
{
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
    // Frame and indent are set before the size hint is read, as both add to it.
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

void StatusBar::setPanelText(int index, const QString &text)
{
    Q_ASSERT(index >= 0 && index < m_panels.size());
    // The width stays as addPanel fixed it; a longer text does not widen the panel.
    m_panels.at(index)->setText(text);
}

} // namespace Platform
