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

    // A passing note in the free room after the panels; empty text removes it.
    void showMessage(const QString &text);
    QString message() const;

private:
    QList<QLabel *> m_panels;
    QLabel *m_message = nullptr;
};

} // namespace Platform
