#pragma once

#include "whiteboard/FreeHandDraw.h"

// The rubber: an opaque white free-hand line 5 pixels thicker than the pen. It removes nothing;
// it paints over what lies below, the page included.
class RubberDrawImpl : public FreeHandDraw
{
protected:
    void applyStyle(StrokeItem *item, double lineSize, double, quint32) const override
    {
        item->setLineStyle(lineSize + 5, 0xFFFFFF, 1);
    }
};
