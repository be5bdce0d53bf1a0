/*
 * Ties the shared slider logic to the vertical skin and stretches the highlight from the thumb's
 * centre to the track's lower end, recomputing it whenever the base class places the thumb.
 */
#include "skins/QVVSlider.h"

#include "skins/QVVSliderSkin.h"
#include "skins/SkinButton.h"

#include <cmath>

QVVSlider::QVVSlider(QWidget *parent) : SliderBase(Qt::Vertical, parent)
{
    attachSkin(new QVVSliderSkin, QString::fromLatin1(QVVSliderSkin::kClassName));
    // The null name marks both restyled settings, so the first queued commit hands them to the
    // parts.
    styleChanged(QString());
}

QList<const char *> QVVSlider::restyledSettings() const
{
    return {"showTrackHighlight", "showThumb"};
}

void QVVSlider::markAppearanceChanged(const char *property)
{
    SLIDER_APPEARANCE_MARK(QVVSLIDER_APPEARANCE)
}

void QVVSlider::commitProperties()
{
    SLIDER_APPEARANCE_COMMIT(QVVSLIDER_APPEARANCE)
}

void QVVSlider::updateSkinDisplayList()
{
    SliderBase::updateSkinDisplayList();
    SkinButton *t = track(), *th = thumb(), *highlight = trackHighLight();
    if (!t || !th || !highlight || !skin())
        return;
    const double span = t->height() - th->height();
    const double range = maximum() - minimum();
    // With a range of 0 to 100, a pending 25 and a span of 80 this gives 80 - 20 = 60.
    const double position = range > 0 ? span - span * ((pendingValue() - minimum()) / range) : 0.0;
    const double y = t->mapTo(th->parentWidget(), QPointF(0, position)).y();
    // From the thumb's centre down to the track's height.
    m_highlightTop = y + th->height() * 0.5;
    const int top = int(std::floor(m_highlightTop));
    highlight->setGeometry(highlight->x(), top, highlight->width(), std::max(t->height() - top, 0));
}
