/*
 * Lays out and paints a scroll bar from seven pictures. A skin holds only its orientation and the
 * pictures' addresses, so the pictures must outlive it; range, position and pointer state come in
 * with each call. paint first works out the bar's state, which sets the opacity and decides
 * whether there is a thumb, then draws track, thumb and arrows in that order. The rectangle
 * methods compute places along the bar and leave the other direction to across.
 */
#include "skins/QVScrollBarSkin.h"

#include "assets/AssetCatalogue.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {
// Pixels left free between each end of the bar and the track.
constexpr int kTrackInset = 10;
// The smallest side of an arrow's box, and also the track's size across the bar.
constexpr int kMinimumPart = 13;
constexpr int kMinimumThickness = 11;
constexpr int kMinimumLength = 35;
} // namespace

QVScrollBarSkin::QVScrollBarSkin(const char *className, Qt::Orientation orientation, const AssetImage &track,
                                 const AssetImage &thumb, const AssetImage &thumbHover, const AssetImage &up,
                                 const AssetImage &upHover, const AssetImage &down, const AssetImage &downHover)
    : m_className(className), m_orientation(orientation), m_track(&track), m_thumb(&thumb), m_thumbHover(&thumbHover),
      m_up(&up), m_upHover(&upHover), m_down(&down), m_downHover(&downHover)
{
}

const QVScrollBarSkin &QVScrollBarSkin::vertical()
{
    using A = AssetCatalogue;
    // The pictures share one type, so a swapped pair would still compile: the order is track, then
    // plain and hover for thumb, up arrow and down arrow.
    static const QVScrollBarSkin skin("QVVScrollBarSkin", Qt::Vertical, A::skins_vScrollBar_track,
                                      A::skins_vScrollBar_thumb, A::skins_vScrollBar_thumb_hover,
                                      A::skins_vScrollBar_upArrow, A::skins_vScrollBar_upArrow_hover,
                                      A::skins_vScrollBar_downArrow, A::skins_vScrollBar_downArrow_hover);
    return skin;
}

const QVScrollBarSkin &QVScrollBarSkin::horizontal()
{
    using A = AssetCatalogue;
    // The up-arrow pictures serve the left end here and the down-arrow pictures the right end.
    static const QVScrollBarSkin skin("QVHScrollBarSkin", Qt::Horizontal, A::skins_hScrollBar_track,
                                      A::skins_hScrollBar_thumb, A::skins_hScrollBar_thumb_hover,
                                      A::skins_hScrollBar_upArrow, A::skins_hScrollBar_upArrow_hover,
                                      A::skins_hScrollBar_downArrow, A::skins_hScrollBar_downArrow_hover);
    return skin;
}

const QVScrollBarSkin &QVScrollBarSkin::of(Qt::Orientation orientation)
{
    return orientation == Qt::Vertical ? vertical() : horizontal();
}

QStringList QVScrollBarSkin::exclusions()
{
    return {QStringLiteral("track"), QStringLiteral("thumb"), QStringLiteral("decrementButton"),
            QStringLiteral("incrementButton")};
}

QString QVScrollBarSkin::barState(int minimum, int maximum, bool enabled)
{
    // Tested before `enabled`, so a bar with range 0 to 0 is "inactive" whether enabled or not.
    if (maximum <= minimum)
        return QStringLiteral("inactive");
    return enabled ? QStringLiteral("normal") : QStringLiteral("disabled");
}

double QVScrollBarSkin::barAlpha(const QString &barState)
{
    return barState == QLatin1String("normal") ? 1.0 : 0.5;
}

QString QVScrollBarSkin::partState(bool enabled, bool over, bool down)
{
    // Disabled wins over pressed, and pressed over hovered, so a part that is both gives "down".
    if (!enabled)
        return QStringLiteral("disabled");
    if (down)
        return QStringLiteral("down");
    return over ? QStringLiteral("over") : QStringLiteral("up");
}

const AssetImage &QVScrollBarSkin::thumbPicture(const QString &partState) const
{
    const bool hover = partState == QLatin1String("over") || partState == QLatin1String("down");
    return hover ? *m_thumbHover : *m_thumb;
}

const AssetImage &QVScrollBarSkin::arrowPicture(bool decrement, const QString &partState) const
{
    const bool hover = partState == QLatin1String("over") || partState == QLatin1String("down");
    if (decrement)
        return hover ? *m_upHover : *m_up;
    return hover ? *m_downHover : *m_down;
}

QSize QVScrollBarSkin::pictureSize(const AssetImage &image)
{
    const QImage picture = image.image();
    // A picture without image data is measured by its initial size, so the layout still has a size
    // to work with.
    return picture.isNull() ? image.initialSize() : picture.size();
}

QSize QVScrollBarSkin::arrowSize(bool decrement) const
{
    // Only the resting picture is measured, so the box keeps its size under the pointer. A picture
    // of 9 by 6 gives 13 by 13, one of 17 by 10 gives 17 by 13.
    return pictureSize(decrement ? *m_up : *m_down).expandedTo(QSize(kMinimumPart, kMinimumPart));
}

QSize QVScrollBarSkin::minimumSize() const
{
    return m_orientation == Qt::Vertical ? QSize(kMinimumThickness, kMinimumLength)
                                         : QSize(kMinimumLength, kMinimumThickness);
}

int QVScrollBarSkin::thickness() const
{
    const auto acrossOf = [this](QSize s) { return m_orientation == Qt::Vertical ? s.width() : s.height(); };
    // The widest of the fixed minimums, both arrow boxes and the thumb: 13-pixel arrows and a
    // 15-pixel thumb make 15.
    return std::max({kMinimumThickness, kMinimumPart, acrossOf(arrowSize(true)), acrossOf(arrowSize(false)),
                     acrossOf(pictureSize(*m_thumb))});
}

int QVScrollBarSkin::thumbLength() const
{
    const QSize s = pictureSize(*m_thumb);
    return m_orientation == Qt::Vertical ? s.height() : s.width();
}

QRect QVScrollBarSkin::across(const QRect &bar, int along, QSize size) const
{
    // A vertical bar centres the part: 13 wide in a bar of 17 starts 2 pixels in. A horizontal bar
    // puts it at the top edge.
    if (m_orientation == Qt::Vertical)
        return QRect(bar.x() + (bar.width() - size.width()) / 2, along, size.width(), size.height());
    return QRect(along, bar.y(), size.width(), size.height());
}

QRect QVScrollBarSkin::trackRect(const QRect &bar) const
{
    // A bar 100 long gets a track of 80; below 20 the length stops at 0 instead of turning
    // negative.
    if (m_orientation == Qt::Vertical)
        return across(bar, bar.y() + kTrackInset, QSize(kMinimumPart, std::max(0, bar.height() - 2 * kTrackInset)));
    return across(bar, bar.x() + kTrackInset, QSize(std::max(0, bar.width() - 2 * kTrackInset), kMinimumPart));
}

QRect QVScrollBarSkin::arrowRect(const QRect &bar, bool decrement) const
{
    const QSize size = arrowSize(decrement);
    const int length = m_orientation == Qt::Vertical ? size.height() : size.width();
    const int start = m_orientation == Qt::Vertical ? bar.y() : bar.x();
    // Uses start plus length because QRect's bottom() and right() lie one pixel short of it. In a
    // bar from 0 to 100, a 13-pixel increment arrow starts at 87.
    const int end = m_orientation == Qt::Vertical ? bar.y() + bar.height() : bar.x() + bar.width();
    return across(bar, decrement ? start : end - length, size);
}

QRect QVScrollBarSkin::thumbRect(const QRect &bar, int minimum, int maximum, int position) const
{
    const QRect track = trackRect(bar);
    const QSize size = pictureSize(*m_thumb);
    const int length = thumbLength();
    const int trackLength = m_orientation == Qt::Vertical ? track.height() : track.width();
    // The thumb's leading edge can travel the track less the thumb's own length. Track 80 and
    // thumb 20 leave 60, so position 50 in 0 to 100 gives offset 30. A thumb longer than the track
    // stays at offset 0.
    const int offset = QStyle::sliderPositionFromValue(minimum, std::max(minimum, maximum), position,
                                                       std::max(0, trackLength - length));
    return across(bar, (m_orientation == Qt::Vertical ? track.y() : track.x()) + offset, size);
}

void QVScrollBarSkin::paint(QPainter &painter, const QStyleOptionSlider &option) const
{
    const bool enabled = option.state & QStyle::State_Enabled;
    const QString state = barState(option.minimum, option.maximum, enabled);
    painter.save();
    // Applies to everything drawn below, so a bar that is disabled or has nothing to scroll fades
    // as a whole until restore().
    painter.setOpacity(barAlpha(state));
    const QRect bar = option.rect;

    const QRect track = trackRect(bar);
    const QImage tile = m_track->image();
    if (!tile.isNull() && !track.isEmpty())
        painter.drawTiledPixmap(track, QPixmap::fromImage(tile));

    const auto partStateOf = [&](QStyle::SubControl control, bool partEnabled) {
        // The option's hover and pressed flags are for the whole bar; this limits them to the part
        // named in activeSubControls.
        const bool active = option.activeSubControls & control;
        return partState(partEnabled, active && (option.state & QStyle::State_MouseOver),
                         active && (option.state & QStyle::State_Sunken));
    };
    // Nothing to scroll: no thumb.
    if (state != QLatin1String("inactive")) {
        const QRect thumb = thumbRect(bar, option.minimum, option.maximum, option.sliderPosition);
        painter.drawImage(thumb.topLeft(), thumbPicture(partStateOf(QStyle::SC_ScrollBarSlider, enabled)).image());
    }
    // With nothing to scroll the arrows count as disabled even on an enabled bar, so they show no
    // hover picture.
    const bool arrowsEnabled = enabled && state != QLatin1String("inactive");
    for (bool decrement : {true, false}) {
        const QRect box = arrowRect(bar, decrement);
        // The alpha works out as 3.05, cut to 3 of 255, so the box is all but invisible.
        painter.fillRect(box, QColor(0, 0, 0, int(0.01 * 255 + 0.5)));
        const QString arrowState =
            partStateOf(decrement ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine, arrowsEnabled);
        const QImage picture = arrowPicture(decrement, arrowState).image();
        // The picture is centred at its natural size: 9 by 6 in a box of 13 by 13 starts 2 across
        // and 3 down.
        painter.drawImage(box.x() + (box.width() - picture.width()) / 2, box.y() + (box.height() - picture.height()) / 2,
                          picture);
    }
    painter.restore();
}
