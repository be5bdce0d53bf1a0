#pragma once

#include "skins/QVHSliderThumbSkin.h"

// The vertical slider's thumb: the same pictures as the horizontal one.
class QVVSliderThumbSkin : public QVHSliderThumbSkin
{
public:
    static constexpr const char *kClassName = "QVVSliderThumbSkin";
};
