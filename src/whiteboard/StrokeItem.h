#pragma once

#include <QBrush>
#include <QGraphicsObject>
#include <QPainterPath>
#include <QPen>

#include <vector>

// One drawn element of a whiteboard: a retained vector drawing (outlined and filled paths) in
// the surface's coordinates. Free-hand strokes grow segment by segment in one element; shapes
// are drawn whole. Lines scale with the page.
class StrokeItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit StrokeItem(QGraphicsItem *parent = nullptr);

    // The outline style of what is drawn next: thickness, 0xRRGGBB colour, opacity 0..1; round
    // ends and joints.
    void setLineStyle(double thickness, quint32 color, double alpha);
    // Appends one segment to the current free-hand path.
    void addSegment(const QPointF &from, const QPointF &to);
    // Adds a closed or open path, outlined with the line style and, with a fill, filled.
    void addPath(const QPainterPath &path, const QBrush &fill = Qt::NoBrush);
    void clear();
    bool isEmpty() const { return m_parts.empty(); }

    // The extent of the drawing, not counting line thickness (what the eraser tests).
    QRectF drawingBounds() const { return m_drawing; }
    bool hasDrawing() const { return m_hasDrawing; }
    int segmentCount() const { return m_segments; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Pen of a line style (shared with the text tool's field border).
    static QPen linePen(double thickness, quint32 color, double alpha);
    static QColor rgb(quint32 color, double alpha);
    // A colour as it travels, a number: its 0xRRGGBB bits after the wrap to 32 bits that a
    // script applies; 0 for a negative or non-finite number.
    static quint32 colourOf(double value);

private:
    struct Part
    {
        QPainterPath path;
        QPen pen;
        QBrush brush;
    };
    void grow(const QRectF &drawn, double thickness);

    std::vector<Part> m_parts;
    QPen m_pen;
    QRectF m_drawing;
    bool m_hasDrawing = false;
    QRectF m_bounds;
    bool m_openPath = false;        // the last part takes further segments
    int m_segments = 0;
};
