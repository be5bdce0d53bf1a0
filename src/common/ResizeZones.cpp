/*
 * Works out, from plain rectangles and without touching a widget, which sides a pointer can grab
 * and where the window goes when they are dragged. The state returned by the hit test is what the
 * geometry step takes back, so both must agree on the side flags.
 */
#include "common/ResizeZones.h"

#include "common/Constant.h"

ResizeZones::Zone ResizeZones::zoneAt(const QPointF &p, const QRectF &w, double m)
{
    const double left = w.x(), top = w.y(), right = w.x() + w.width(), bottom = w.y() + w.height();
    // With x 100, width 200 and margin 10, the left zone ends at 110 and the right one starts at
    // 290. Only these inner limits are tested, so points beyond the window match too.
    const bool r = p.x() >= right - m, l = p.x() <= left + m, b = p.y() >= bottom - m, t = p.y() <= top + m;
    if (r && b)
        return {Constant::SIDE_BOTTOM | Constant::SIDE_RIGHT, &Constant::LEFT_OBLIQUE_SIZE(), -6, -6};
    if (l && t)
        return {Constant::SIDE_TOP | Constant::SIDE_LEFT, &Constant::LEFT_OBLIQUE_SIZE(), -6, -6};
    if (l && b)
        return {Constant::SIDE_BOTTOM | Constant::SIDE_LEFT, &Constant::RIGHT_OBLIQUE_SIZE(), -6, -6};
    if (r && t)
        return {Constant::SIDE_TOP | Constant::SIDE_RIGHT, &Constant::RIGHT_OBLIQUE_SIZE(), -6, -6};
    if (r)
        return {Constant::SIDE_RIGHT, &Constant::HORIZONTAL_SIZE(), -9, -9};
    if (l)
        return {Constant::SIDE_LEFT, &Constant::HORIZONTAL_SIZE(), -9, -9};
    if (b)
        return {Constant::SIDE_BOTTOM, &Constant::VERTICAL_SIZE(), -9, -9};
    if (t)
        return {Constant::SIDE_TOP, &Constant::VERTICAL_SIZE(), -9, -9};
    return {};
}

QRectF ResizeZones::resized(int state, const QRectF &start, const QRectF &current, const QPointF &d,
                            double minW, double minH)
{
    const auto atLeast = [](double minimum, double v) { return v > minimum ? v : minimum; };
    double x = current.x(), y = current.y(), width = current.width(), height = current.height();
    const bool known = state == 10 || state == 5 || state == 6 || state == 9 || state == 8 || state == 4
                       || state == 2 || state == 1;
    // Other values, 0 included, leave the current geometry as it is.
    if (!known)
        return current;
    if (state & Constant::SIDE_LEFT) {
        // With x 100, width 200 and minimum 50, a delta of 30 gives x 130 and width 170, the right
        // edge staying at 300; from 150 on, x is no longer moved and the width is 50.
        if (!(d.x() >= start.width() - minW))
            x = start.x() + d.x();
        width = atLeast(minW, start.width() - d.x());
    } else if (state & Constant::SIDE_RIGHT) {
        width = atLeast(minW, start.width() + d.x());
    }
    if (state & Constant::SIDE_TOP) {
        if (!(d.y() >= start.height() - minH))
            y = start.y() + d.y();
        height = atLeast(minH, start.height() - d.y());
    } else if (state & Constant::SIDE_BOTTOM) {
        height = atLeast(minH, start.height() + d.y());
    }
    return QRectF(x, y, width, height);
}
