#pragma once

#include "skins/PartSkin.h"

// The highlighted stretch of the horizontal slider's track: a rounded rectangle in the button's
// "themeColor". Without an outline of its own ("borderWeightHighLight" 0 or less) it sits
// "borderWeight" pixels inside its button, within the track's border, with a hairline edge in
// its own colour; with one it fills the button and draws that outline.
class QVHSliderTrackHighLightSkin : public PartSkin
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVHSliderTrackHighLightSkin";
    QVHSliderTrackHighLightSkin();

    int cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(int value);
    uint highlightColor() const { return m_highlightColor; }
    void setHighlightColor(uint value);
    int borderWeight() const { return m_borderWeight; }
    void setBorderWeight(int value);
    int borderWeightHighLight() const { return m_borderWeightHighLight; }
    void setBorderWeightHighLight(int value);

    // The inset of the rectangle on every side.
    int inset() const;
    bool hasOutline() const { return m_withOutline; }

    void initializationComplete() override;
    void styleChanged(const QString &name) override;

protected:
    // The vertical highlight has no outline and is always inset by "borderWeight".
    explicit QVHSliderTrackHighLightSkin(bool withOutline);
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList styleNames() const;
    void readStyle(const QString &name);

    bool m_withOutline;
    int m_cornerRadius = 4;
    uint m_highlightColor = 0;
    int m_borderWeight = 0;
    int m_borderWeightHighLight = 0;
};
