/*
 * Builds, places and measures the three overlapping parts of a slider skin. Each resize runs
 * layoutParts, which settles every part one axis at a time from its constraints and measured size;
 * measure() reads the same inputs to find the size the skin needs. The disabled look is a single
 * opacity effect that is switched on and off.
 */
#include "skins/SliderSkinBase.h"

#include "skins/SkinButton.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <cmath>

SliderSkinBase::SliderSkinBase(QWidget *parent) : SkinWidget(parent), m_fade(new QGraphicsOpacityEffect(this))
{
    // The opacity stays at 0.5 for good; only the enabled flag changes, so the effect can be
    // installed once here.
    m_fade->setOpacity(0.5);
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
}

void SliderSkinBase::setHostComponent(QWidget *host)
{
    assign(m_host, host, "hostComponent");
}

QStringList SliderSkinBase::colorizeExclusions()
{
    return {QStringLiteral("track"), QStringLiteral("thumb"), QStringLiteral("trackHighLight")};
}

SkinButton *SliderSkinBase::createPart(const QString &id)
{
    auto *part = new SkinButton(id, this);
    // Zero on all four sides makes layoutPart stretch the part over the whole skin.
    for (const char *side : {"left", "right", "top", "bottom"})
        part->setStyle(QString::fromLatin1(side), 0);
    return part;
}

SkinButton *SliderSkinBase::createThumb()
{
    auto *thumb = new SkinButton(QStringLiteral("thumb"), this);
    // Across the track only: its place along the track comes from the slider.
    if (m_orientation == Qt::Horizontal) {
        thumb->setStyle(QStringLiteral("top"), 0);
        thumb->setStyle(QStringLiteral("bottom"), 0);
    } else {
        thumb->setStyle(QStringLiteral("left"), 0);
        thumb->setStyle(QStringLiteral("right"), 0);
    }
    return thumb;
}

void SliderSkinBase::setCurrentState(const QString &state)
{
    m_state = state;
    // Any state other than "disabled" shows the skin at full opacity.
    m_fade->setEnabled(state == QLatin1String("disabled"));
}

double SliderSkinBase::alpha() const
{
    // The effect still reports 0.5 while switched off, so its enabled flag has to be asked first.
    return m_fade->isEnabled() ? m_fade->opacity() : 1.0;
}

QVariant SliderSkinBase::styleFallback(const QString &name) const
{
    if (auto *host = qobject_cast<SkinWidget *>(m_host))
        return host->getStyle(name);
    return SkinWidget::styleFallback(name);
}

void SliderSkinBase::layoutPart(SkinButton *part) const
{
    const QSize measured = part->measuredSize().isValid() ? part->measuredSize() : QSize(0, 0);
    // Two constraints stretch the part, one pins it at its measured length, and none leaves it
    // where it is. With extent 200, start 10 and end 20 give position 10 and length 170; end 20
    // alone with measured length 30 gives position 150. The thumb has no constraint along the
    // track, so a layout pass keeps the place the slider gave it.
    const auto axis = [](double start, double end, int extent, int measuredLength, int current, int &pos, int &length) {
        const bool hasStart = !std::isnan(start), hasEnd = !std::isnan(end);
        length = (hasStart && hasEnd) ? int(std::lround(extent - start - end)) : measuredLength;
        if (hasStart)
            pos = int(std::lround(start));
        else if (hasEnd)
            pos = int(std::lround(extent - end)) - length;
        else
            pos = current;
    };
    int x = 0, y = 0, w = 0, h = 0;
    axis(part->constraint("left"), part->constraint("right"), width(), measured.width(), part->x(), x, w);
    axis(part->constraint("top"), part->constraint("bottom"), height(), measured.height(), part->y(), y, h);
    // Constraints that together exceed the skin give a negative length, which is held at 0.
    part->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
}

void SliderSkinBase::layoutParts()
{
    // Parts are null until createParts has run, and a resize may come before that.
    for (SkinButton *part : {m_track, m_trackHighLight, m_thumb})
        if (part)
            layoutPart(part);
}

QSize SliderSkinBase::measure() const
{
    int w = 0, h = 0;
    for (SkinButton *part : {m_track, m_trackHighLight, m_thumb}) {
        if (!part)
            continue;
        // An invalid size is -1 by -1 and would distort the sums, so it counts as empty.
        const QSize m = part->measuredSize().isValid() ? part->measuredSize() : QSize(0, 0);
        const auto extent = [](double start, double end, int length) {
            return (std::isnan(start) ? 0.0 : start) + length + (std::isnan(end) ? 0.0 : end);
        };
        // The thumb is measured parked at the start of the track.
        w = std::max(w, int(std::ceil(extent(part->constraint("left"), part->constraint("right"), m.width()))));
        h = std::max(h, int(std::ceil(extent(part->constraint("top"), part->constraint("bottom"), m.height()))));
    }
    // The parts lie over each other, so the largest extent counts, not the sum.
    return QSize(std::max(w, minimumWidth()), std::max(h, minimumHeight()));
}

void SliderSkinBase::resizeEvent(QResizeEvent *event)
{
    layoutParts();
    SkinWidget::resizeEvent(event);
}
