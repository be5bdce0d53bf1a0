#pragma once

#include "skins/ContainerBorderSkin.h"

// The base's background with the picture placed by "backgroundPosition": exact lower-case
// keywords left, right, top, bottom; "center, center" or no list keeps the base's centring.
class QVBackgroundPositionSkin : public ContainerBorderSkin
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVBackgroundPositionSkin";
    using ContainerBorderSkin::ContainerBorderSkin;

    void layoutBackgroundImage() override;
};
