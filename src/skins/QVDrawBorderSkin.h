#pragma once

#include "skins/ContainerBorderSkin.h"

// The base's background with an outline of the container's bounds: "borderThickness" (default 0,
// a hairline) in "borderColor" (default white; a black 0 counts as not given).
class QVDrawBorderSkin : public ContainerBorderSkin
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVDrawBorderSkin";
    using ContainerBorderSkin::ContainerBorderSkin;

    void setupStyles();
    double borderThickness() const { return m_borderThickness; }
    uint borderColor() const { return m_borderColor; }

    void updateDisplayList(QPainter &painter, QSize size) override;

private:
    double m_borderThickness = 0;
    uint m_borderColor = 0xFFFFFF;
};
