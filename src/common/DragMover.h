#pragma once

#include <QPoint>

class QWidget;

// Drag-to-move of a floating child view (the zoom pop-up, the zoom window): the view follows
// the pointer, may leave its parent while dragged (a view of the pop-up layer is held inside by
// the layer), and is put back inside the parent when the drag ends. The view forwards its own
// mouse events here.
class DragMover
{
public:
    explicit DragMover(QWidget *view) : m_view(view) {}

    // Starts a drag at `localPos` (in the view); a view hanging off the top or left edge comes
    // back to it first.
    void press(QPoint localPos);
    // Follows the pointer; false when no drag is in progress.
    bool move(QPoint localPos);
    // Ends the drag and clamps the view into its parent; false when no drag was in progress.
    bool release();
    bool isDragging() const { return m_dragging; }

private:
    QWidget *m_view;
    bool m_dragging = false;
    QPoint m_offset;
};
