/*
 * Each paint lets the base draw first, then reads both border styles anew and strokes the outline
 * on top.
 */
#include "skins/QVDrawBorderSkin.h"

#include "skins/StyleValue.h"

#include <QPainter>

void QVDrawBorderSkin::setupStyles()
{
    double n = 0;
    m_borderThickness = StyleValue::givenNumber(getStyle(QStringLiteral("borderThickness")), n) ? n : 0;
    m_borderColor = StyleValue::givenNumber(getStyle(QStringLiteral("borderColor")), n) ? StyleValue::toUint(n) : 0xFFFFFF;
}

void QVDrawBorderSkin::updateDisplayList(QPainter &painter, QSize size)
{
    ContainerBorderSkin::updateDisplayList(painter, size);
    setupStyles();
    QPen pen(QColor(QRgb(m_borderColor & 0xFFFFFF)), m_borderThickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(3);
    pen.setCosmetic(m_borderThickness == 0);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width keeps the stroke inside the bounds: thickness 4 insets by 2, and the
    // hairline 0 counts as 1 and insets by 0.5.
    const double half = std::max(m_borderThickness, 1.0) / 2;
    painter.drawRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(half, half, -half, -half));
    painter.restore();
}
