/*
 * Draws an arrow as a line plus a filled four-corner dart. The direction is first reduced to whole
 * degrees, the head is then worked out from it around a centre set back from the release point,
 * and the corners are cut to whole pixels.
 */
#include "whiteboard/impl/ArrowDrawImpl.h"

#include <QPolygonF>

#include <cmath>
#include <limits>

namespace {

// A number cut toward zero to a 32-bit integer (0 for what is no number or out of range).
int truncated(double v)
{
    if (!std::isfinite(v) || v >= double(std::numeric_limits<int>::max()) || v <= double(std::numeric_limits<int>::min()))
        return 0;
    return int(v);
}

constexpr double kRadiansPerDegree = M_PI / 180;

} // namespace

int ArrowDrawImpl::getAngle(double x1, double y1, double x2, double y2)
{
    const int dx = truncated(x2 - x1);
    // The operands are swapped because scene y grows downward: from (0, 0) to (10, -5) gives dy 5
    // and 26 degrees, cut from 26.57.
    const int dy = truncated(y1 - y2);
    return truncated(std::atan2(double(dy), double(dx)) * 180 / M_PI);
}

ArrowDrawImpl::Head ArrowDrawImpl::headOf(double fromX, double fromY, double x, double y, double lineSize)
{
    const int r = truncated(lineSize + 4);
    const double a = getAngle(fromX, fromY, x, y) * kRadiansPerDegree;
    Head head;
    // The corners lie on a circle of radius r, 120 degrees apart, with the tip at the release
    // point. From (0, 0) to (100, 0) with size 2, r is 6, the centre (94, 0), p1 (91, -5) and p2
    // (91, 5).
    head.centre = QPoint(truncated(x - r * std::cos(a)), truncated(y + r * std::sin(a)));
    head.tip = QPoint(truncated(x), truncated(y));
    const double a1 = a + 120 * kRadiansPerDegree;
    const double a2 = a + 240 * kRadiansPerDegree;
    head.p1 = QPoint(truncated(head.centre.x() + r * std::cos(a1)), truncated(head.centre.y() - r * std::sin(a1)));
    head.p2 = QPoint(truncated(head.centre.x() + r * std::cos(a2)), truncated(head.centre.y() - r * std::sin(a2)));
    return head;
}

void ArrowDrawImpl::drawShape(StrokeItem *item, double x, double y, double lineSize, double alpha, quint32 lineColor,
                              quint32)
{
    radius = truncated(lineSize + 4);
    item->setLineStyle(lineSize, lineColor, alpha);
    item->addSegment(QPointF(oX, oY), QPointF(x, y));
    const Head head = headOf(oX, oY, x, y, lineSize);
    QPainterPath dart;
    dart.addPolygon(QPolygonF({QPointF(head.tip), QPointF(head.p1), QPointF(head.centre), QPointF(head.p2),
                               QPointF(head.tip)}));
    item->addPath(dart, StrokeItem::rgb(lineColor, alpha));
}
