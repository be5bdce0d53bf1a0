/*
 * Copies the button's styles into properties and paints one rounded rectangle from them. The first
 * full read and later single changes both go through readStyle, limited to the names in
 * styleNames. Each setter asks for a repaint only when assign returns true.
 */
#include "skins/QVHSliderTrackHighLightSkin.h"

#include "skins/SliderPainter.h"
#include "skins/StyleValue.h"

#include <QPainter>

QVHSliderTrackHighLightSkin::QVHSliderTrackHighLightSkin() : QVHSliderTrackHighLightSkin(true) {}

QVHSliderTrackHighLightSkin::QVHSliderTrackHighLightSkin(bool withOutline)
    : PartSkin(QStringLiteral("up")), m_withOutline(withOutline)
{
}

void QVHSliderTrackHighLightSkin::setCornerRadius(int value)
{
    if (assign(m_cornerRadius, value, "cornerRadius"))
        update();
}

void QVHSliderTrackHighLightSkin::setHighlightColor(uint value)
{
    if (assign(m_highlightColor, value, "highlightColor"))
        update();
}

void QVHSliderTrackHighLightSkin::setBorderWeight(int value)
{
    if (assign(m_borderWeight, value, "borderWeight"))
        update();
}

void QVHSliderTrackHighLightSkin::setBorderWeightHighLight(int value)
{
    if (assign(m_borderWeightHighLight, value, "borderWeightHighLight"))
        update();
}

int QVHSliderTrackHighLightSkin::inset() const
{
    // With borderWeight 2 the inset is 2; add a borderWeightHighLight of 1 on a skin with an
    // outline and it drops to 0.
    return (m_withOutline && m_borderWeightHighLight > 0) ? 0 : m_borderWeight;
}

QStringList QVHSliderTrackHighLightSkin::styleNames() const
{
    QStringList names = {QStringLiteral("cornerRadius"), QStringLiteral("themeColor"), QStringLiteral("borderWeight")};
    // Without an outline this style is never read, so the weight stays at its initial 0 unless the
    // setter is called directly.
    if (m_withOutline)
        names << QStringLiteral("borderWeightHighLight");
    return names;
}

void QVHSliderTrackHighLightSkin::readStyle(const QString &name)
{
    const QVariant value = getStyle(name);
    if (name == QLatin1String("cornerRadius"))
        setCornerRadius(StyleValue::toInt(value));
    else if (name == QLatin1String("themeColor"))
        setHighlightColor(StyleValue::toUint(value));
    else if (name == QLatin1String("borderWeight"))
        setBorderWeight(StyleValue::toInt(value));
    else if (name == QLatin1String("borderWeightHighLight"))
        setBorderWeightHighLight(StyleValue::toInt(value));
}

void QVHSliderTrackHighLightSkin::initializationComplete()
{
    for (const QString &name : styleNames())
        readStyle(name);
}

void QVHSliderTrackHighLightSkin::styleChanged(const QString &name)
{
    // A null name stands for no single style and reads nothing here; reading the whole set is left
    // to initializationComplete.
    if (!name.isNull() && styleNames().contains(name))
        readStyle(name);
}

void QVHSliderTrackHighLightSkin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Stays empty for a skin without an outline. Otherwise an outline is passed on even at weight
    // 0, in the same colour as the fill.
    std::optional<SliderPainter::Outline> outline;
    if (m_withOutline)
        outline = SliderPainter::Outline{m_highlightColor, m_borderWeightHighLight};
    SliderPainter::roundRect(painter, rect(), inset(), m_cornerRadius, m_highlightColor, outline);
}
