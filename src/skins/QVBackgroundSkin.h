#pragma once

#include "skins/ContainerBorderSkin.h"

#include <QStringList>

// The base's background with the picture placed by "backgroundImagePosition" (a horizontal and a
// vertical keyword in any case: left, right, top, bottom; "center, center" or no list keeps the
// base's centring) and repeated by "backgroundImageRepeat" ("repeat" when not text): "repeat-x" a
// row of tiles at the picture's y, "repeat-y" a column at its x, "no-repeat" the single picture,
// anything else tiles the whole skin from its corner. Any repeat replaces the border and the
// background colour. The last placed position carries over to later redraws.
class QVBackgroundSkin : public ContainerBorderSkin
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVBackgroundSkin";
    using ContainerBorderSkin::ContainerBorderSkin;

    QStringList position() const { return m_position; }
    QString repeat() const { return m_repeat; }
    int bgX() const { return m_bgX; }
    int bgY() const { return m_bgY; }
    // The area the repeated tiles cover at a skin size; empty when nothing is tiled.
    QRect tiledArea(QSize size) const;

    void updateDisplayList(QPainter &painter, QSize size) override;

private:
    void setImagePosition();

    QStringList m_position;     // empty: null
    QString m_repeat;
    int m_bgX = 0;
    int m_bgY = 0;
};
