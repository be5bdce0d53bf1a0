#pragma once

#include "skins/SliderAppearance.h"
#include "skins/SliderBase.h"

// The application's horizontal slider. Besides the track and the thumb it highlights the
// stretch of the track from its left end to the centre of the thumb, and shows a line of text
// centred over the track. Its appearance settings reach the part skins as styles on the parts
// (track colour, border, corner radius, highlight colour and border, the thumb's top offset)
// and on the skin (text, its size and colour) in the commit pass after they were written.
class QVHSlider : public SliderBase
{
    Q_OBJECT
public:
#define QVHSLIDER_APPEARANCE(P)                                                                  \
    P(bool, showTrackHighlight, ShowTrackHighlight, true)                                       \
    P(bool, showThumb, ShowThumb, true)                                                         \
    P(uint, trackColor, TrackColor, 0x666666)                                                   \
    P(uint, trackBorderColor, TrackBorderColor, 0x666666)                                       \
    P(int, borderWeight, BorderWeight, 0)                                                       \
    P(int, borderWeightHighLight, BorderWeightHighLight, 0)                                     \
    P(uint, trackHighLightColor, TrackHighLightColor, 0x6AC3ED)                                 \
    P(int, cornerRadius, CornerRadius, 4)                                                       \
    P(int, thumbTop, ThumbTop, 10)                                                              \
    P(int, txtFontSize, TxtFontSize, 12)                                                        \
    P(uint, txtColor, TxtColor, 0)                                                              \
    P(QString, txt, Txt, QStringLiteral(""))
    SLIDER_APPEARANCE(QVHSLIDER_APPEARANCE)

    explicit QVHSlider(QWidget *parent = nullptr);

protected:
    void commitProperties() override;
    QList<const char *> restyledSettings() const override;
    void markAppearanceChanged(const char *property) override;
    void updateSkinDisplayList() override;
    void forwardAppearance(const char *property, const QVariant &value) override;
};
