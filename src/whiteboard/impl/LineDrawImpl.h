#pragma once

#include "whiteboard/DragShapeDraw.h"

// The straight line from the press to the release.
class LineDrawImpl : public DragShapeDraw
{
protected:
    void drawShape(StrokeItem *item, double x, double y, double lineSize, double alpha, quint32 lineColor,
                   quint32) override
    {
        item->setLineStyle(lineSize, lineColor, alpha);
        item->addSegment(QPointF(oX, oY), QPointF(x, y));
    }
};
