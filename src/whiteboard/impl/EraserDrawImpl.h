#pragma once

#include "whiteboard/DragShapeDraw.h"

// The eraser: a local drag shows a selection rectangle; every release, local or remote, removes
// the elements that lie wholly inside the rectangle, edges included. So every participant
// loses the same elements.
class EraserDrawImpl : public DragShapeDraw
{
public:
    void onDrawUp(const QString &userId, const QString &userType, double x, double y, double lineSize, double alpha,
                  quint32 lineColor, quint32 fillColor) override;

    quint32 backgroundColor = 0xFFFFFF;

protected:
    void drawShape(StrokeItem *item, double x, double y, double lineSize, double alpha, quint32 lineColor,
                   quint32 fillColor) override;
};
