/*
 * Draws shapes that are dragged out from an anchor. A press sets the anchor and shows the preview,
 * local moves redraw it, and the release adds a separate final element and takes the preview away.
 * Subclasses supply drawShape, which serves preview and result alike.
 */
#include "whiteboard/DragShapeDraw.h"

#include <algorithm>

DragShapeDraw::DragShapeDraw()
{
    newPreview();
}

QRectF DragShapeDraw::spanTo(double x, double y) const
{
    QRectF r;
    // Sorting the edges keeps the size from going negative: anchor (50, 40) and point (10, 70)
    // give left 10, top 40, width 40, height 30.
    r.setCoords(std::min(oX, x), std::min(oY, y), std::max(oX, x), std::max(oY, y));
    return r;
}

void DragShapeDraw::showPreview()
{
    if (!disp)
        return;
    // A preview in a scene but no longer an element of this layer is not reused; newPreview leaves
    // it undeleted, because it has a scene.
    if (!comp || (comp->scene() && !disp->isElement(comp)))
        newPreview();
    if (!disp->isElement(comp))
        disp->addElement(comp);
}

void DragShapeDraw::onDrawDown(const QString &, const QString &, double x, double y)
{
    IsDown = true;
    oX = x;
    oY = y;
    showPreview();
}

void DragShapeDraw::onDrawMove(const QString &userId, const QString &, double x, double y, double lineSize,
                               double alpha, quint32 lineColor, quint32 fillColor)
{
    if (!IsDown || !isLocal(userId) || !hasAnchor())
        return;
    showPreview();
    if (!comp)
        return;
    // The preview holds the whole shape, so the last position's drawing must go first or the
    // shapes would pile up.
    comp->clear();
    drawShape(comp, x, y, lineSize, alpha, lineColor, fillColor);
}

void DragShapeDraw::onDrawUp(const QString &, const QString &, double x, double y, double lineSize, double alpha,
                             quint32 lineColor, quint32 fillColor)
{
    IsDown = false;
    // A release on a fresh tool that never saw a press has no start point: nothing is drawn.
    if (disp && hasAnchor()) {
        auto *shape = new StrokeItem;
        drawShape(shape, x, y, lineSize, alpha, lineColor, fillColor);
        disp->addElement(shape);
    }
    oX = x;
    oY = y;
    if (previewOnLayer()) {
        disp->removeElement(comp);
        newPreview();
    }
}
