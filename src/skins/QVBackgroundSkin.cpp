/*
 * Decides at each drawing pass between the base's drawing with a single picture and a tiled fill.
 * The position and repeat styles are read into fields first, because placing the picture and
 * working out the tiled area both depend on them. An empty tiled area hands the pass to the base;
 * otherwise only tiles are drawn.
 */
#include "skins/QVBackgroundSkin.h"

#include "skins/StyleValue.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

void QVBackgroundSkin::setImagePosition()
{
    // Without two words m_bgX and m_bgY keep their last values, 0 at first, and the base's centred
    // position stands.
    if (m_position.size() < 2)
        return;
    const QString horizontal = m_position.at(0).toLower(), vertical = m_position.at(1).toLower();
    const QImage image = backgroundImage();
    // Starts from the position the layout step has just centred, so an axis without an edge
    // keyword stays centred.
    m_bgX = imagePosition().x();
    m_bgY = imagePosition().y();
    const QMargins m = borderMetrics();
    if (horizontal == QLatin1String("left"))
        m_bgX = m.left();
    else if (horizontal == QLatin1String("right"))
        m_bgX = container()->width() - m.right() - image.width();
    if (vertical == QLatin1String("top"))
        m_bgY = m.top();
    else if (vertical == QLatin1String("bottom"))
        m_bgY = container()->height() - m.bottom() - image.height();
    // The base's setter needs its qualified name, because this class's method of the same name
    // hides it.
    ContainerBorderSkin::setImagePosition(QPoint(m_bgX, m_bgY));
}

QRect QVBackgroundSkin::tiledArea(QSize size) const
{
    if (!hasBackgroundImage() || m_repeat == QLatin1String("no-repeat"))
        return {};
    const QImage image = backgroundImage();
    if (image.isNull())
        return {};
    // A picture 30 high at y 10 in a skin 200 wide gives a row of 200 by 30 at (0, 10).
    if (m_repeat == QLatin1String("repeat-x"))
        return QRect(0, m_bgY, size.width(), image.height());
    if (m_repeat == QLatin1String("repeat-y"))
        return QRect(m_bgX, 0, image.width(), size.height());
    return QRect(QPoint(0, 0), size);
}

void QVBackgroundSkin::updateDisplayList(QPainter &painter, QSize size)
{
    if (!hasBackgroundImage()) {
        ContainerBorderSkin::updateDisplayList(painter, size);
        return;
    }
    const QStringList words = StyleValue::toWordList(getStyle(QStringLiteral("backgroundImagePosition")));
    // Centring on both axes is stored as an empty list, which makes setImagePosition leave the
    // picture to the base.
    m_position = (words.size() < 2 || (words.at(0) == QLatin1String("center") && words.at(1) == QLatin1String("center")))
                     ? QStringList()
                     : words;
    const QVariant repeat = getStyle(QStringLiteral("backgroundImageRepeat"));
    m_repeat = repeat.metaType().id() == QMetaType::QString ? repeat.toString() : QStringLiteral("repeat");
    setImagePosition();
    const QRect tiles = tiledArea(size);
    if (tiles.isEmpty()) {
        ContainerBorderSkin::updateDisplayList(painter, size);
        return;
    }
    // Tiles replace the single picture, the border and the background colour.
    setImageVisible(false);
    // Repeats the corner that tiledArea chose for each mode, so the offset passed below comes to
    // (0, 0) and the first tile starts whole.
    const QPoint origin = m_repeat == QLatin1String("repeat-x")   ? QPoint(0, m_bgY)
                          : m_repeat == QLatin1String("repeat-y") ? QPoint(m_bgX, 0)
                                                                  : QPoint(0, 0);
    painter.drawTiledPixmap(tiles, QPixmap::fromImage(backgroundImage()), tiles.topLeft() - origin);
}
