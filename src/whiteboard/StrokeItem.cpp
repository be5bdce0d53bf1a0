/*
 * Keeps a drawing as a list of parts, each a path with its own pen and brush, and paints them in
 * the order they were added. setLineStyle sets the pen for what follows; addSegment extends the
 * open part, while addPath adds a closed-off one. Both report their extent to grow, which keeps
 * two rectangles: the bare drawing and the painted area with line width.
 */
#include "whiteboard/StrokeItem.h"

#include "common/ColourNumber.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

StrokeItem::StrokeItem(QGraphicsItem *parent) : QGraphicsObject(parent), m_pen(linePen(1, 0, 1)) {}

QColor StrokeItem::rgb(quint32 color, double alpha)
{
    QColor c(QRgb(color & 0xFFFFFFu));
    // Opacity is cut to 0..1, so 1.5 becomes 1; a non-finite one counts as opaque.
    c.setAlphaF(float(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0));
    return c;
}

quint32 StrokeItem::colourOf(double value)
{
    return ColourNumber::rgbOf(value);
}

QPen StrokeItem::linePen(double thickness, quint32 color, double alpha)
{
    QPen pen(rgb(color, alpha));
    pen.setWidthF(std::isfinite(thickness) ? std::max(0.0, thickness) : 0.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setMiterLimit(3);
    pen.setCosmetic(false);
    return pen;
}

void StrokeItem::setLineStyle(double thickness, quint32 color, double alpha)
{
    const QPen pen = linePen(thickness, color, alpha);
    // A part has one pen, so another style must begin a new part. With an unchanged style the path
    // stays open, which lets a tool set the style before every segment.
    if (pen != m_pen)
        m_openPath = false;
    m_pen = pen;
}

void StrokeItem::grow(const QRectF &drawn, double thickness)
{
    // Unions by edges: a horizontal line (no height) or a dot still counts.
    if (!m_hasDrawing) {
        m_drawing = drawn;
        m_hasDrawing = true;
    } else {
        m_drawing.setCoords(std::min(m_drawing.left(), drawn.left()), std::min(m_drawing.top(), drawn.top()),
                            std::max(m_drawing.right(), drawn.right()), std::max(m_drawing.bottom(), drawn.bottom()));
    }
    // Half the line lies outside the path, plus one pixel for smoothed edges. A line of thickness
    // 8 from (10, 20) to (50, 20) gets margin 5 and bounds 5..55 by 15..25.
    const double margin = thickness / 2 + 1;
    const QRectF bounds = drawn.adjusted(-margin, -margin, margin, margin);
    // The scene is told of a new geometry just when the bounds really grow; a segment inside them
    // costs a repaint of its own area.
    if (!m_bounds.contains(bounds)) {
        prepareGeometryChange();
        m_bounds = m_bounds.isEmpty() ? bounds : m_bounds | bounds;
    }
    update(bounds);
}

void StrokeItem::addSegment(const QPointF &from, const QPointF &to)
{
    if (!m_openPath || m_parts.empty()) {
        m_parts.push_back({QPainterPath(from), m_pen, Qt::NoBrush});
        m_openPath = true;
    }
    QPainterPath &path = m_parts.back().path;
    // A segment that starts where the last one ended continues the same line, so the corner gets a
    // round joint; a moveTo would break it into two ends.
    if (path.currentPosition() != from)
        path.moveTo(from);
    path.lineTo(to);
    ++m_segments;
    grow(QRectF(from, to).normalized(), m_pen.widthF());
}

void StrokeItem::addPath(const QPainterPath &path, const QBrush &fill)
{
    m_parts.push_back({path, m_pen, fill});
    // Later segments must not run on in this part, which may be filled.
    m_openPath = false;
    ++m_segments;
    grow(path.boundingRect(), m_pen.widthF());
}

void StrokeItem::clear()
{
    // Called while the old bounds still stand, so the area they cover is repainted. The pen is
    // kept.
    prepareGeometryChange();
    m_parts.clear();
    m_drawing = QRectF();
    m_hasDrawing = false;
    m_bounds = QRectF();
    m_openPath = false;
    m_segments = 0;
}

QRectF StrokeItem::boundingRect() const
{
    return m_bounds;
}

void StrokeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Part &part : m_parts) {
        painter->setPen(part.pen);
        painter->setBrush(part.brush);
        painter->drawPath(part.path);
    }
}
