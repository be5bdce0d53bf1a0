#pragma once

#include "skins/ContainerBorderSkin.h"

#include <QList>
#include <QRectF>

// A vertical gradient with rounded corners, top colour first ("fillColors", white to white when
// not a list), over whatever the base border draws and inside its border metrics. The corners are
// "cornerRadius" less 2 (never below 0) at the top and "bottomCornerRadius" less 2 at the bottom;
// a bottom radius not given (unset, 0 or not a number) takes the top's.
class QVBackgroundGradientSkin : public ContainerBorderSkin
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVBackgroundGradientSkin";
    explicit QVBackgroundGradientSkin(QWidget *container);

    void setupStyles();
    QList<uint> fillColors() const { return m_fillColors; }
    double topCornerRadius() const { return m_topCornerRadius; }
    double bottomCornerRadius() const { return m_bottomCornerRadius; }
    // The radii drawn: (top, bottom).
    QPair<double, double> drawnRadii() const;
    // The filled rectangle at a skin size, inside the border metrics.
    QRectF fillRect(QSize size) const;

    void updateDisplayList(QPainter &painter, QSize size) override;

private:
    QList<uint> m_fillColors;
    double m_topCornerRadius;
    double m_bottomCornerRadius;
};
