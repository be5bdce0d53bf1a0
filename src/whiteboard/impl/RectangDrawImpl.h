#pragma once

#include "whiteboard/DragShapeDraw.h"

// The filled, outlined rectangle that the press and the release span.
class RectangDrawImpl : public DragShapeDraw
{
protected:
    void drawShape(StrokeItem *item, double x, double y, double lineSize, double alpha, quint32 lineColor,
                   quint32 fillColor) override
    {
        QPainterPath path;
        path.addRect(spanTo(x, y));
        item->setLineStyle(lineSize, lineColor, alpha);
        item->addPath(path, StrokeItem::rgb(fillColor, alpha));
    }
};
