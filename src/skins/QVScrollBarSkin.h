#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class AssetImage;
class QPainter;
class QStyleOptionSlider;

// The application's scroll-bar skins, one family per direction ("QVVScrollBarSkin" for vertical
// bars, "QVHScrollBarSkin" for horizontal ones). A bar is four parts: a track that tiles its
// picture between insets of 10 at both ends, a thumb that shows its picture at its natural size
// (its length never follows the content), and an arrow button at each end, at least 13 by 13,
// with its picture centred over a practically invisible backing. The thumb and the arrows show
// their hover pictures while pointed at or pressed. Vertical bars centre every part across the
// bar; horizontal bars line every part up along their top edge.
//
// Bar states: "inactive" when there is nothing to scroll (half transparent, no thumb, arrows
// disabled), else "disabled" (half transparent) or "normal".
class QVScrollBarSkin
{
public:
    static const QVScrollBarSkin &vertical();
    static const QVScrollBarSkin &horizontal();
    static const QVScrollBarSkin &of(Qt::Orientation orientation);

    QString className() const { return QString::fromLatin1(m_className); }
    Qt::Orientation orientation() const { return m_orientation; }
    // The parts a tint of the bar leaves alone.
    static QStringList exclusions();

    static QString barState(int minimum, int maximum, bool enabled);
    static double barAlpha(const QString &barState);
    static QString partState(bool enabled, bool over, bool down);

    const AssetImage &trackPicture() const { return *m_track; }
    const AssetImage &thumbPicture(const QString &partState) const;
    // The picture of the decrement (top or left) or increment (bottom or right) button.
    const AssetImage &arrowPicture(bool decrement, const QString &partState) const;

    QSize minimumSize() const;
    // The bar's thickness: its thickest part, at least 11.
    int thickness() const;
    // The thumb's length along the bar.
    int thumbLength() const;

    // The parts inside a bar occupying `bar`.
    QRect trackRect(const QRect &bar) const;
    QRect arrowRect(const QRect &bar, bool decrement) const;
    QRect thumbRect(const QRect &bar, int minimum, int maximum, int position) const;

    void paint(QPainter &painter, const QStyleOptionSlider &option) const;

private:
    QVScrollBarSkin(const char *className, Qt::Orientation orientation, const AssetImage &track,
                    const AssetImage &thumb, const AssetImage &thumbHover, const AssetImage &up,
                    const AssetImage &upHover, const AssetImage &down, const AssetImage &downHover);
    static QSize pictureSize(const AssetImage &image);
    QSize arrowSize(bool decrement) const;
    // A part's rectangle of `size`, placed across the bar (centred or on the top edge).
    QRect across(const QRect &bar, int along, QSize size) const;

    const char *m_className;
    Qt::Orientation m_orientation;
    const AssetImage *m_track, *m_thumb, *m_thumbHover, *m_up, *m_upHover, *m_down, *m_downHover;
};
