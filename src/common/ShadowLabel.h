#pragma once

#include <QColor>
#include <QLabel>
#include <QPointF>

// A label whose letters cast a sharp shadow or a soft glow. The shadow's place and softness
// belong to the view; its colour comes from the style sheet's classes ("qproperty-shadowColor"),
// and until a class gives one the letters cast none.
class ShadowLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
public:
    explicit ShadowLabel(QWidget *parent = nullptr);

    // Offset of the shadow and its blur radius in pixels: (0, 1) and 0 by default, a line
    // under the letters.
    void setShadowShape(QPointF offset, qreal blurRadius);

    QColor shadowColor() const { return m_colour; }
    void setShadowColor(const QColor &colour);

private:
    void apply();

    QColor m_colour;
    QPointF m_offset{0, 1};
    qreal m_blur = 0;
};
