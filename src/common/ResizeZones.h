#pragma once

#include <QPointF>
#include <QRectF>

class AssetImage;

// The edge-resize rules shared by the pop-up menu base and the move-and-resize manager: which
// zone of a window lies under the pointer, and the window's geometry while an edge is dragged.
class ResizeZones
{
public:
    struct Zone {
        int state = 0;                      // the side flags of Constant; 0 outside every zone
        const AssetImage *cursor = nullptr; // the resize cursor of the zone, none outside
        double offsetX = 0;
        double offsetY = 0;
    };

    // The first matching zone, corners before edges: bottom-right, top-left, bottom-left,
    // top-right, right, left, bottom, top. Limits are inclusive.
    static Zone zoneAt(const QPointF &pointer, const QRectF &window, double margin);

    // The geometry after dragging the sides of `state` by `delta` from `start`: sizes never go
    // below the minimum, and a left or top edge stays where it is once the minimum is reached.
    static QRectF resized(int state, const QRectF &start, const QRectF &current, const QPointF &delta,
                          double minWidth, double minHeight);
};
