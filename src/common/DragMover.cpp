/*
 * Moves a child view in its parent's coordinates from press() through move() to release(), which
 * clamps it.
 */
#include "common/DragMover.h"

#include <QWidget>

#include <algorithm>

void DragMover::press(QPoint localPos)
{
    m_dragging = true;
    m_offset = localPos;
    m_view->move(std::max(0, m_view->x()), std::max(0, m_view->y()));
}

bool DragMover::move(QPoint localPos)
{
    if (!m_dragging)
        return false;
    // A view at x 100 grabbed at 10, with the pointer now at 15, goes to 115 - 10 = 105.
    m_view->move(m_view->mapToParent(localPos) - m_offset);
    return true;
}

bool DragMover::release()
{
    if (!m_dragging)
        return false;
    m_dragging = false;
    const QWidget *area = m_view->parentWidget();
    if (!area)
        return true;
    const QRect r = m_view->geometry();
    // QRect::right() is x + width - 1, hence the + 1.
    const int x = r.x() < 0 ? 0 : (r.right() + 1 > area->width() ? area->width() - r.width() : r.x());
    const int y = r.y() < 0 ? 0 : (r.bottom() + 1 > area->height() ? area->height() - r.height() : r.y());
    m_view->move(x, y);
    return true;
}
