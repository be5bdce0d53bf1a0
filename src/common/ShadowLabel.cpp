/*
 * Keeps a label's drop shadow matching its stored shape and colour; both setters end in apply(),
 * so their order is free.
 */
#include "common/ShadowLabel.h"

#include <QGraphicsDropShadowEffect>

ShadowLabel::ShadowLabel(QWidget *parent) : QLabel(parent) {}

void ShadowLabel::setShadowShape(QPointF offset, qreal blurRadius)
{
    m_offset = offset;
    m_blur = blurRadius;
    apply();
}

void ShadowLabel::setShadowColor(const QColor &colour)
{
    m_colour = colour;
    apply();
}

void ShadowLabel::apply()
{
    // An invalid colour removes the effect, while offset and blur stay stored for the next valid
    // one.
    if (!m_colour.isValid()) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect());
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(shadow);
    }
    shadow->setOffset(m_offset);
    shadow->setBlurRadius(m_blur);
    shadow->setColor(m_colour);
}
