#pragma once

#include "whiteboard/BaseDraw.h"

// A tool that spans a shape from the press point to the release point. The local drawer sees a
// preview that follows the pointer; a remote drag is drawn once, at its release.
class DragShapeDraw : public BaseDraw
{
public:
    DragShapeDraw();

    void onDrawDown(const QString &userId, const QString &userType, double x, double y) override;
    void onDrawMove(const QString &userId, const QString &userType, double x, double y, double lineSize, double alpha,
                    quint32 lineColor, quint32 fillColor) override;
    void onDrawUp(const QString &userId, const QString &userType, double x, double y, double lineSize, double alpha,
                  quint32 lineColor, quint32 fillColor) override;

    // The rectangle the anchor and a point span, whichever way the drag went.
    QRectF spanTo(double x, double y) const;

protected:
    // Draws the shape from the anchor to (x, y) into `item`.
    virtual void drawShape(StrokeItem *item, double x, double y, double lineSize, double alpha, quint32 lineColor,
                           quint32 fillColor) = 0;
    // Puts the preview on the layer (a fresh one when the old one was taken away).
    void showPreview();
};
