/*
 * Turns an integer rectangle into a filled rounded box: the box is inset first, then shrunk again
 * by half the outline so that the stroke stays within it.
 */
#include "skins/SliderPainter.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>

QRectF SliderPainter::insetRect(const QRect &bounds, int inset)
{
    return QRectF(bounds).adjusted(inset, inset, -inset, -inset);
}

void SliderPainter::roundRect(QPainter &painter, const QRect &bounds, int inset, int radius, uint fill,
                              std::optional<Outline> outline)
{
    QRectF box = insetRect(bounds, inset);
    // An inset that uses up the box draws nothing: 10 pixels wide with inset 5 leaves width 0.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(QRgb(fill & 0xFFFFFF)));
    if (outline) {
        const double weight = std::max(outline->weight, 0);
        QPen pen(QColor(QRgb(outline->colour & 0xFFFFFF)), weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(3);
        pen.setCosmetic(weight == 0);
        painter.setPen(pen);
        // A stroke straddles its path, so weight 3 moves the path in by 1.5; a hairline counts as
        // 1 and moves it by 0.5.
        const double half = std::max(weight, 1.0) / 2;
        box.adjust(half, half, -half, -half);
    } else {
        painter.setPen(Qt::NoPen);
    }
    const double r = std::max(radius, 0);
    painter.drawRoundedRect(box, r, r);
    painter.restore();
}
