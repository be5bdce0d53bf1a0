#pragma once

#include "skins/SliderAppearance.h"
#include "skins/SliderBase.h"

// The application's vertical slider (the volume pop-ups): the minimum at the lower end, the
// highlight from the centre of the thumb down to the lower end of the track, no text. Its
// appearance settings reach the part skins as styles on the parts in the commit pass after
// they were written.
class QVVSlider : public SliderBase
{
    Q_OBJECT
public:
#define QVVSLIDER_APPEARANCE(P)                                                                  \
    P(bool, showTrackHighlight, ShowTrackHighlight, true)                                       \
    P(bool, showThumb, ShowThumb, true)                                                         \
    P(uint, trackColor, TrackColor, 0x666666)                                                   \
    P(uint, trackBorderColor, TrackBorderColor, 0x666666)                                       \
    P(int, borderWeight, BorderWeight, 0)                                                       \
    P(uint, trackHighLightColor, TrackHighLightColor, 0x6AC3ED)                                 \
    P(int, cornerRadius, CornerRadius, 4)                                                       \
    P(int, thumbLeft, ThumbLeft, 10)
    SLIDER_APPEARANCE(QVVSLIDER_APPEARANCE)

    explicit QVVSlider(QWidget *parent = nullptr);
    // The highlight's upper edge in the skin, before it is brought to whole pixels.
    double highlightTop() const { return m_highlightTop; }

protected:
    void commitProperties() override;
    QList<const char *> restyledSettings() const override;
    void markAppearanceChanged(const char *property) override;
    void updateSkinDisplayList() override;

private:
    double m_highlightTop = 0;
};
