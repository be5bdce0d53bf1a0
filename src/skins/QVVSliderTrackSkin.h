#pragma once

#include "skins/QVHSliderTrackSkin.h"

// The track of the vertical slider: the horizontal track without the "showTrack" switch.
class QVVSliderTrackSkin : public QVHSliderTrackSkin
{
public:
    static constexpr const char *kClassName = "QVVSliderTrackSkin";
    QVVSliderTrackSkin() : QVHSliderTrackSkin(false) {}
};
