#pragma once

#include "whiteboard/DragShapeDraw.h"

// The filled, outlined ellipse inscribed in the rectangle that the press and the release span.
class EclipseDrawImpl : public DragShapeDraw
{
protected:
    void drawShape(StrokeItem *item, double x, double y, double lineSize, double alpha, quint32 lineColor,
                   quint32 fillColor) override
    {
        QPainterPath path;
        path.addEllipse(spanTo(x, y));
        item->setLineStyle(lineSize, lineColor, alpha);
        item->addPath(path, StrokeItem::rgb(fillColor, alpha));
    }
};
