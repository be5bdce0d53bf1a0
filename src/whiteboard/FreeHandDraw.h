#pragma once

#include "whiteboard/BaseDraw.h"

// A free-hand tool: every move, local or remote, appends one segment from the anchor to the new
// point to one element per stroke, so a remote stroke grows while it is drawn. A move closer to
// the anchor than a pixel adds nothing (the next segment starts at the anchor, so nothing is
// lost), and a stroke takes at most kMaxSegments segments: a pointer held down for ever, or a
// peer that never releases, cannot grow one path without bound.
class FreeHandDraw : public BaseDraw
{
public:
    static constexpr int kMaxSegments = 10000;
    static constexpr double kMinSegmentLength = 1.0;

    void onDrawDown(const QString &userId, const QString &userType, double x, double y) override;
    void onDrawMove(const QString &userId, const QString &userType, double x, double y, double lineSize, double alpha,
                    quint32 lineColor, quint32 fillColor) override;
    void onDrawUp(const QString &userId, const QString &userType, double x, double y, double lineSize, double alpha,
                  quint32 lineColor, quint32 fillColor) override;

protected:
    // The line style of a segment from the stroke settings.
    virtual void applyStyle(StrokeItem *item, double lineSize, double alpha, quint32 lineColor) const = 0;
};
