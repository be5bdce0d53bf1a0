/*
 * Mirrors the button's styles in properties, and painting uses only those. initializationComplete
 * fills them all, styleChanged refreshes one, and both convert values in readStyle. The setters
 * ask for a repaint only when assign returns true, so writing the same style again costs no
 * painting.
 */
#include "skins/QVHSliderTrackSkin.h"

#include "skins/SliderPainter.h"
#include "skins/StyleValue.h"

#include <QPainter>

QVHSliderTrackSkin::QVHSliderTrackSkin() : QVHSliderTrackSkin(true) {}

QVHSliderTrackSkin::QVHSliderTrackSkin(bool withShowTrack)
    : PartSkin(QStringLiteral("up")), m_withShowTrack(withShowTrack)
{
}

void QVHSliderTrackSkin::setCornerRadius(int value)
{
    if (assign(m_cornerRadius, value, "cornerRadius"))
        update();
}

void QVHSliderTrackSkin::setShowTrack(bool value)
{
    if (assign(m_showTrack, value, "showTrack"))
        update();
}

void QVHSliderTrackSkin::setTrackColor(uint value)
{
    if (assign(m_trackColor, value, "trackColor"))
        update();
}

void QVHSliderTrackSkin::setTrackBorderColor(uint value)
{
    if (assign(m_trackBorderColor, value, "trackBorderColor"))
        update();
}

void QVHSliderTrackSkin::setBorderWeight(int value)
{
    if (assign(m_borderWeight, value, "borderWeight"))
        update();
}

QStringList QVHSliderTrackSkin::styleNames() const
{
    // The list decides which styles the skin reacts to. Without the switch, "showTrack" is missing
    // from it, so m_showTrack keeps its initial true and the track is drawn even if the button
    // carries that style.
    if (m_withShowTrack)
        return {QStringLiteral("cornerRadius"), QStringLiteral("showTrack"), QStringLiteral("themeColor"),
                QStringLiteral("borderColor"), QStringLiteral("borderWeight")};
    return {QStringLiteral("cornerRadius"), QStringLiteral("themeColor"), QStringLiteral("borderColor"),
            QStringLiteral("borderWeight")};
}

void QVHSliderTrackSkin::readStyle(const QString &name)
{
    // An unset style comes back as an invalid value; apart from "showTrack", the conversions below
    // decide what it becomes.
    const QVariant value = getStyle(name);
    if (name == QLatin1String("cornerRadius"))
        setCornerRadius(StyleValue::toInt(value));
    else if (name == QLatin1String("showTrack"))
        // Shown unless told otherwise: no view sets this style on a track, and every slider's
        // track colour and border would otherwise never be seen, leaving the user no sign of
        // the slider's range beyond the thumb.
        setShowTrack(value.isValid() ? StyleValue::toBool(value) : true);
    else if (name == QLatin1String("themeColor"))
        setTrackColor(StyleValue::toUint(value));
    else if (name == QLatin1String("borderColor"))
        setTrackBorderColor(StyleValue::toUint(value));
    else if (name == QLatin1String("borderWeight"))
        setBorderWeight(StyleValue::toInt(value));
}

void QVHSliderTrackSkin::initializationComplete()
{
    for (const QString &name : styleNames())
        readStyle(name);
}

void QVHSliderTrackSkin::styleChanged(const QString &name)
{
    // Names outside the list are dropped here, and so is a null name, which therefore does not
    // cause a full re-read.
    if (!name.isNull() && styleNames().contains(name))
        readStyle(name);
}

void QVHSliderTrackSkin::paintEvent(QPaintEvent *)
{
    if (!m_showTrack)
        return;
    QPainter painter(this);
    // The inset is 0 whatever the border's weight; it is the highlight that moves inward by that
    // weight to stay within the border.
    SliderPainter::roundRect(painter, rect(), 0, m_cornerRadius, m_trackColor, SliderPainter::Outline{m_trackBorderColor, m_borderWeight});
}
