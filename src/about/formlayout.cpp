// SPDX-License-Identifier: MIT
#include "about/formlayout.h"

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

#include <utility>

namespace AboutLayout {

namespace {

// Start and length of a child along one direction after the container grew by delta.
std::pair<int, int> span(int start, int length, int delta, bool first, bool second)
{
    // A child at 10 with length 100, in a container that grew by 50, gets (10, 150) with both
    // edges, (60, 100) with the second, (10, 100) with the first and (35, 100) with none.
    if (first && second)
        return {start, length + delta};
    if (second)
        return {start + delta, length};
    if (first)
        return {start, length};
    return {start + delta / 2, length};
}

} // namespace

// The container becomes the Qt parent, so it deletes this object and callers need not keep the
// pointer.
Anchors::Anchors(QWidget *container)
    : QObject(container)
    , m_designSize(container->size())
{
    container->installEventFilter(this);
}

void Anchors::anchor(QWidget *child, Qt::Edges edges)
{
    Q_ASSERT(child && child->parent() == parent());
    // The geometry at this moment becomes the child's design, so autoSize has to run before
    // anchor.
    m_entries.push_back({child, child->geometry(), edges});
    // Placed at once, as the container may have been resized since construction.
    place(m_entries.back(), static_cast<QWidget *>(parent())->size());
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent *>(event)->size();
        // Each placement starts from the design geometry, so rounding never accumulates over
        // repeated resizes.
        for (const Entry &entry : m_entries)
            place(entry, size);
    }
    return false;
}

void Anchors::place(const Entry &entry, QSize size) const
{
    // The child may have been deleted since it was anchored.
    if (!entry.child)
        return;
    const auto [x, width] = span(entry.design.x(), entry.design.width(), size.width() - m_designSize.width(),
                                 entry.edges & Qt::LeftEdge, entry.edges & Qt::RightEdge);
    const auto [y, height] = span(entry.design.y(), entry.design.height(), size.height() - m_designSize.height(),
                                  entry.edges & Qt::TopEdge, entry.edges & Qt::BottomEdge);
    entry.child->setGeometry(x, y, width, height);
}

void autoSize(QLabel *label)
{
    const QRect old = label->geometry();
    const QSize size = label->sizeHint();
    // A right-justified label at 100, 80 wide, whose text needs 50 moves to 130.
    const int left = label->alignment() & Qt::AlignRight ? old.x() + old.width() - size.width() : old.x();
    label->setGeometry(left, old.y(), size.width(), size.height());
}

} // namespace AboutLayout
