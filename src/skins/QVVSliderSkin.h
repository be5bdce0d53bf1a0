#pragma once

#include "skins/SliderSkinBase.h"

// The skin of the vertical slider: track, highlight and thumb stacked in that order, the thumb
// spanning the skin's width; minimum width 11. It shows no text.
class QVVSliderSkin : public SliderSkinBase
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVVSliderSkin";
    explicit QVVSliderSkin(QWidget *parent = nullptr);

    QVHSliderSkinInnerClass0 *createDataTip() override;
};
