#pragma once

#include "skins/ContainerBorderSkin.h"

// The "backgroundImage" picture tiled over the whole container from its top-left corner; no
// border and no background colour. Without a picture the container has no background at all.
class QVBackgroundRepeatSkin : public ContainerBorderSkin
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVBackgroundRepeatSkin";
    using ContainerBorderSkin::ContainerBorderSkin;

    void layoutBackgroundImage() override {}
    void updateDisplayList(QPainter &painter, QSize size) override;
};
