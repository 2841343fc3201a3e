// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QLabel;
class QWidget;

namespace AboutLayout {

// Keeps children of a container at fixed distances from the edges they are
// anchored to when the container is resized, as a form designer's anchors
// do: both edges of a direction stretch the child, one edge moves it along,
// none keeps it centred in the same proportion. The container's size when
// the Anchors object is made is the design size.
class Anchors : public QObject
{
public:
    explicit Anchors(QWidget *container);

    void anchor(QWidget *child, Qt::Edges edges);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> child;
        QRect design;
        Qt::Edges edges;
    };

    void place(const Entry &entry, QSize size) const;

    QSize m_designSize;
    std::vector<Entry> m_entries;
};

// Sizes a label to its text, like an auto-sized label: the left edge stays,
// or the right edge when the label is right-justified.
void autoSize(QLabel *label);

} // namespace AboutLayout
