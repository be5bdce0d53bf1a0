/*
 * Repeats one picture across the widget, using a pixmap fetched when the picture is set rather
 * than at each paint.
 */
#include "common/ImageFillBox.h"

#include "assets/AssetImage.h"

#include <QPainter>

ImageFillBox::ImageFillBox(const AssetImage &image, QWidget *parent)
    : QWidget(parent), m_image(&image), m_tile(image.pixmap())
{
}

void ImageFillBox::setImage(const AssetImage &image)
{
    // Compares addresses, not pixels.
    if (m_image == &image)
        return;
    m_image = &image;
    m_tile = image.pixmap();
    update();
}

void ImageFillBox::paintEvent(QPaintEvent *)
{
    if (m_tile.isNull())
        return;
    QPainter p(this);
    p.drawTiledPixmap(rect(), m_tile);
}
