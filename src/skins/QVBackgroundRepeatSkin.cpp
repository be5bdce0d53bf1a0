/*
 * Makes a pixmap of the picture at each drawing pass and tiles it, or draws nothing when the
 * picture is null.
 */
#include "skins/QVBackgroundRepeatSkin.h"

#include <QPainter>
#include <QPixmap>

void QVBackgroundRepeatSkin::updateDisplayList(QPainter &painter, QSize size)
{
    const QImage tile = backgroundImage();
    if (tile.isNull())
        return;
    painter.drawTiledPixmap(QRect(QPoint(0, 0), size), QPixmap::fromImage(tile), QPoint(0, 0));
}
