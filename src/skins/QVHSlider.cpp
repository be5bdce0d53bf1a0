#include "skins/QVHSlider.h"

#include "skins/QVHSliderSkin.h"
#include "skins/SkinButton.h"

#include <cmath>

QVHSlider::QVHSlider(QWidget *parent) : SliderBase(Qt::Horizontal, parent)
{
    auto *skin = new QVHSliderSkin;
    attachSkin(skin, QString::fromLatin1(QVHSliderSkin::kClassName));
    skin->initializationComplete();
    // Taking its place among the views counts as a change of all its styles.
    styleChanged(QString());
}

QList<const char *> QVHSlider::restyledSettings() const
{
    return {"showTrackHighlight", "showThumb", "trackHighLightColor"};
}

void QVHSlider::markAppearanceChanged(const char *property)
{
    SLIDER_APPEARANCE_MARK(QVHSLIDER_APPEARANCE)
}

void QVHSlider::commitProperties()
{
    SLIDER_APPEARANCE_COMMIT(QVHSLIDER_APPEARANCE)
}

void QVHSlider::forwardAppearance(const char *property, const QVariant &value)
{
    if (qstrcmp(property, "borderWeightHighLight") == 0) {
        // The highlight sits inside the track's border unless it has an outline of its own.
        if (SkinButton *highlight = trackHighLight()) {
            highlight->setStyle(QStringLiteral("borderWeight"), borderWeight());
            highlight->setStyle(QStringLiteral("borderWeightHighLight"), value);
        }
        return;
    }
    SliderBase::forwardAppearance(property, value);
}

void QVHSlider::updateSkinDisplayList()
{
    SliderBase::updateSkinDisplayList();
    SkinButton *t = track(), *th = thumb(), *highlight = trackHighLight();
    if (!t || !th || !highlight || !skin())
        return;
    const double range = maximum() - minimum();
    const double position = range > 0 ? (t->width() - th->width()) * ((pendingValue() - minimum()) / range) : 0.0;
    const double x = t->mapTo(th->parentWidget(), QPointF(position, 0)).x();
    // From the left end of the skin to the thumb's centre, halves rounded up.
    const int width = int(std::floor(x + th->width() * 0.5 + 0.5));
    highlight->resize(std::max(width, 0), highlight->height());
}
