#pragma once

#include "whiteboard/DragShapeDraw.h"

#include <QPoint>

// A straight line with a filled dart at the release point, its back notched to the head's
// centre. Corner points are whole pixels, as the head was always drawn.
class ArrowDrawImpl : public DragShapeDraw
{
public:
    struct Head
    {
        QPoint tip, centre, p1, p2;
    };

    // Direction from the first point to the second in whole degrees (-180..180), y upward.
    static int getAngle(double x1, double y1, double x2, double y2);
    // The head of an arrow from `from` to (x, y) with that line size.
    static Head headOf(double fromX, double fromY, double x, double y, double lineSize);

    int radius = 0;

protected:
    void drawShape(StrokeItem *item, double x, double y, double lineSize, double alpha, quint32 lineColor,
                   quint32 fillColor) override;
};
