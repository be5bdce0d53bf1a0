#pragma once

#include "skins/PartSkin.h"

class AssetImage;

// The slider thumb: the registry picture SLIDER_THUMB, or SLIDER_THUMB_HOVER while the pointer
// is over the thumb or presses it, drawn unscaled at the thumb's top-left corner. Its size is
// the picture's. A new skin is in "disabled" until its button gives it a state.
class QVHSliderThumbSkin : public PartSkin
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVHSliderThumbSkin";
    QVHSliderThumbSkin();

    // The picture of the current state.
    const AssetImage &picture() const;
    // Which of the four image elements shows it (1 "disabled", 2 "down", 3 "over", 4 "up").
    int imageElement() const;
    QSize measuredSize() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
