#pragma once

#include "skins/QVHSliderSkinInnerClass0.h"

// The value tip of the vertical slider: the horizontal tip placed right of the thumb, its left
// edge 20 pixels right of the slider skin's left edge.
class QVVSliderSkinInnerClass0 : public QVHSliderSkinInnerClass0
{
public:
    explicit QVVSliderSkinInnerClass0(QWidget *parent = nullptr) : QVHSliderSkinInnerClass0(QPoint(20, 0), parent) {}
};
