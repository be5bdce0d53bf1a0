/*
 * Grows a stroke while it is drawn: a press sets the anchor, and each accepted move adds a segment
 * from it and moves it on. The release lets go of the element, which stays on the layer.
 */
#include "whiteboard/FreeHandDraw.h"

void FreeHandDraw::onDrawDown(const QString &, const QString &, double x, double y)
{
    IsDown = true;
    oX = x;
    oY = y;
}

void FreeHandDraw::onDrawMove(const QString &, const QString &, double x, double y, double lineSize, double alpha,
                              quint32 lineColor, quint32)
{
    // With the anchor at (10, 10), a move to (10.6, 10.6) is 0.85 away and is skipped; the next,
    // to (11, 11), is 1.41 away and draws from (10, 10).
    if (!IsDown || !disp || std::hypot(x - oX, y - oY) < kMinSegmentLength)
        return;
    // The stroke's element may have been cleared or erased away meanwhile: go on in a new one.
    if (!comp || !disp->isElement(comp)) {
        comp = new StrokeItem;
        disp->addElement(comp);
    } else if (comp->segmentCount() >= kMaxSegments) {
        return;
    }
    applyStyle(comp, lineSize, alpha, lineColor);
    comp->addSegment(QPointF(oX, oY), QPointF(x, y));
    oX = x;
    oY = y;
}

void FreeHandDraw::onDrawUp(const QString &, const QString &, double, double, double, double, quint32, quint32)
{
    IsDown = false;
    comp = nullptr;
}
