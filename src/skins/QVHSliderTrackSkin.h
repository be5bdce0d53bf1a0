#pragma once

#include "skins/PartSkin.h"

// The track of the horizontal slider: one rounded rectangle filling the button, in the colour
// of the button's "themeColor" with an outline of "borderColor" and "borderWeight" (a weight of
// 0 is a one-pixel hairline), its corners "cornerRadius". The style "showTrack" false hides the
// rectangle; presses anywhere on the button still reach the slider.
class QVHSliderTrackSkin : public PartSkin
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVHSliderTrackSkin";
    QVHSliderTrackSkin();

    int cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(int value);
    bool showTrack() const { return m_showTrack; }
    void setShowTrack(bool value);
    uint trackColor() const { return m_trackColor; }
    void setTrackColor(uint value);
    uint trackBorderColor() const { return m_trackBorderColor; }
    void setTrackBorderColor(uint value);
    int borderWeight() const { return m_borderWeight; }
    void setBorderWeight(int value);

    void initializationComplete() override;
    void styleChanged(const QString &name) override;

protected:
    // The vertical track has no "showTrack" switch and always draws its rectangle.
    explicit QVHSliderTrackSkin(bool withShowTrack);
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList styleNames() const;
    void readStyle(const QString &name);

    bool m_withShowTrack;
    int m_cornerRadius = 4;
    bool m_showTrack = true;
    uint m_trackColor = 0;
    uint m_trackBorderColor = 0;
    int m_borderWeight = 0;
};
