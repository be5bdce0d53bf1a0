#pragma once

#include "skins/QVHSliderTrackHighLightSkin.h"

// The highlighted stretch of the vertical slider's track: filled only, inset by "borderWeight".
class QVVSliderTrackHighLightSkin : public QVHSliderTrackHighLightSkin
{
public:
    static constexpr const char *kClassName = "QVVSliderTrackHighLightSkin";
    QVVSliderTrackHighLightSkin() : QVHSliderTrackHighLightSkin(false) {}
};
