/*
 * Shows the drag as a half-transparent rectangle and, on release, takes out the elements that
 * rectangle contains.
 */
#include "whiteboard/impl/EraserDrawImpl.h"

void EraserDrawImpl::drawShape(StrokeItem *item, double x, double y, double, double, quint32, quint32)
{
    QPainterPath path;
    path.addRect(spanTo(x, y));
    item->setLineStyle(1, 0xCCCCCC, 1);
    item->addPath(path, StrokeItem::rgb(backgroundColor, 0.5));
}

void EraserDrawImpl::onDrawUp(const QString &, const QString &, double x, double y, double, double, quint32, quint32)
{
    IsDown = false;
    // The preview goes first, so it is not among the elements listed and tested below.
    if (previewOnLayer())
        disp->removeElement(comp);
    if (disp && hasAnchor()) {
        const QRectF area = spanTo(x, y);
        // Partial overlap keeps an element: with an area from 0 to 100 across, a right edge at 100
        // passes and 101 does not.
        const auto inside = [&area](const QRectF &b) {
            return area.left() <= b.left() && b.right() <= area.right() && area.top() <= b.top() &&
                   b.bottom() <= area.bottom();
        };
        // Listed once before anything goes, then each tested once.
        for (QGraphicsItem *element : disp->elements())
            if (inside(disp->elementBounds(element)))
                disp->removeElement(element);
    }
    newPreview();
    oX = x;
    oY = y;
}
