#pragma once

#include "whiteboard/FreeHandDraw.h"

// The pen: a free-hand line in the line colour.
class PenDrawImpl : public FreeHandDraw
{
protected:
    void applyStyle(StrokeItem *item, double lineSize, double alpha, quint32 lineColor) const override
    {
        item->setLineStyle(lineSize, lineColor, alpha);
    }
};
