/*
 * Fills a rounded shape with a vertical gradient on top of the base's drawing. Each drawing pass
 * first reads the styles into the fields, then builds the shape from them, so the getters tell
 * what the last reading found. Before the first reading the radii are NaN and the colour list is
 * empty.
 */
#include "skins/QVBackgroundGradientSkin.h"

#include "skins/StyleValue.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

QVBackgroundGradientSkin::QVBackgroundGradientSkin(QWidget *container)
    : ContainerBorderSkin(container), m_topCornerRadius(std::numeric_limits<double>::quiet_NaN()),
      m_bottomCornerRadius(std::numeric_limits<double>::quiet_NaN())
{
}

void QVBackgroundGradientSkin::setupStyles()
{
    const QVariant colours = getStyle(QStringLiteral("fillColors"));
    m_fillColors = colours.metaType().id() == QMetaType::QVariantList ? StyleValue::toColourList(colours) : QList<uint>{};
    if (m_fillColors.isEmpty())
        m_fillColors = {0xFFFFFF, 0xFFFFFF};
    double radius = 0;
    // The top radius must be settled first, because the bottom one falls back to it: a
    // "cornerRadius" of 8 alone gives 8 for both, drawn as 6.
    m_topCornerRadius = StyleValue::givenNumber(getStyle(QStringLiteral("cornerRadius")), radius) ? radius : 0;
    m_bottomCornerRadius = StyleValue::givenNumber(getStyle(QStringLiteral("bottomCornerRadius")), radius)
                               ? radius
                               : m_topCornerRadius;
}

QPair<double, double> QVBackgroundGradientSkin::drawnRadii() const
{
    return {std::max(m_topCornerRadius - 2, 0.0), std::max(m_bottomCornerRadius - 2, 0.0)};
}

QRectF QVBackgroundGradientSkin::fillRect(QSize size) const
{
    const QMargins m = borderMetrics();
    return QRectF(m.left(), m.top(), size.width() - m.left() - m.right(), size.height() - m.top() - m.bottom());
}

void QVBackgroundGradientSkin::updateDisplayList(QPainter &painter, QSize size)
{
    ContainerBorderSkin::updateDisplayList(painter, size);
    setupStyles();
    const QRectF box = fillRect(size);
    // A container no larger than its borders leaves nothing to fill; the styles have been read by
    // then all the same.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // The gradient box starts at the skin's corner, not at the inset rectangle.
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, box.height()));
    // Stops are spread evenly: three colours lie at 0, 0.5 and 1. A single colour goes to 0, which
    // avoids dividing by zero and gives a plain fill.
    const int last = int(m_fillColors.size()) - 1;
    for (int i = 0; i <= last; ++i)
        gradient.setColorAt(last > 0 ? double(i) / last : 0.0, QColor(QRgb(m_fillColors[i] & 0xFFFFFF)));
    const auto [top, bottom] = drawnRadii();
    QPainterPath path;
    // The outline runs clockwise from the top-left, each corner a quadratic curve with the
    // rectangle's own corner as its control point.
    path.moveTo(box.left() + top, box.top());
    path.lineTo(box.right() - top, box.top());
    path.quadTo(box.right(), box.top(), box.right(), box.top() + top);
    path.lineTo(box.right(), box.bottom() - bottom);
    path.quadTo(box.right(), box.bottom(), box.right() - bottom, box.bottom());
    path.lineTo(box.left() + bottom, box.bottom());
    path.quadTo(box.left(), box.bottom(), box.left(), box.bottom() - bottom);
    path.lineTo(box.left(), box.top() + top);
    path.quadTo(box.left(), box.top(), box.left() + top, box.top());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With a border of 2 and a height of 104, the shape spans 2 to 102 but the gradient 0 to 100,
    // so the lowest 2 pixels are plain last colour.
    painter.fillPath(path, gradient);
    painter.restore();
}
