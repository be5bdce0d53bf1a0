/*
 * Assembles the vertical slider's skin from its three part skins and supplies its value tip.
 */
#include "skins/QVVSliderSkin.h"

#include "skins/QVVSliderSkinInnerClass0.h"
#include "skins/QVVSliderThumbSkin.h"
#include "skins/QVVSliderTrackHighLightSkin.h"
#include "skins/QVVSliderTrackSkin.h"

QVVSliderSkin::QVVSliderSkin(QWidget *parent) : SliderSkinBase(parent)
{
    setMinimumWidth(11);
    createParts<QVVSliderTrackSkin, QVVSliderTrackHighLightSkin, QVVSliderThumbSkin>(Qt::Vertical);
}

QVHSliderSkinInnerClass0 *QVVSliderSkin::createDataTip()
{
    // Created without a parent; SliderBase::openDataTip moves it into the window.
    auto *tip = new QVVSliderSkinInnerClass0;
    tip->setOuterDocument(this);
    return tip;
}
