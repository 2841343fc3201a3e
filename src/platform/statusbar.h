// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>
#include <QList>

class QLabel;

namespace Platform {

// A status bar of fixed-width text panels addressed by index, like the
// game's seven-panel bar (labels and values side by side).
class StatusBar : public QFrame
{
    Q_OBJECT

public:
    enum class Bevel { None, Lowered };

    explicit StatusBar(QWidget *parent = nullptr);

    // The panel is `width` wide, or as wide as `text` needs if that is more.
    void addPanel(const QString &text, int width, Qt::Alignment alignment, Bevel bevel);
    int panelCount() const { return int(m_panels.size()); }

    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    // The panel at caption labels the panel at value to assistive technology.
    void setPanelLabel(int value, int caption);

private:
    QList<QLabel *> m_panels;
};

} // namespace Platform
