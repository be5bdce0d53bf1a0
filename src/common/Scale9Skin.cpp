/*
 * Shows a nine-piece stretched image as a widget that lets mouse events through and keeps the
 * bitmap as large as itself. If the image is missing or its grid does not fit, no bitmap exists
 * and painting does nothing.
 */
#include "common/Scale9Skin.h"

#include "assets/AssetImage.h"

#include <QDebug>
#include <QPainter>

Scale9Skin::Scale9Skin(const AssetImage &image, int width, int height, double top, double left, double right,
                       double bottom, QWidget *parent)
    : QWidget(parent), m_image(&image)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(width, height);
    const QImage source = image.image();
    if (source.isNull())
        return;     // a missing image draws nothing; the registry has reported it
    QString error;
    // The right and bottom arguments are positions in the source, not column sizes: left 10 and
    // right 20 give a centre 10 wide.
    m_bitmap = Scale9Bitmap::create(source, QRectF(left, top, right - left, bottom - top), &error);
    if (!m_bitmap) {
        qWarning().noquote() << "skin" << image.name() << error;
        return;
    }
    fitBitmap();
}

void Scale9Skin::fitBitmap()
{
    if (!m_bitmap || (m_bitmap->width() == width() && m_bitmap->height() == height()))
        return;
    m_bitmap->setLocked(true);      // one render for both sides
    m_bitmap->setWidth(width());
    m_bitmap->setHeight(height());
    m_bitmap->setLocked(false);
}

void Scale9Skin::resizeEvent(QResizeEvent *)
{
    fitBitmap();
}

void Scale9Skin::paintEvent(QPaintEvent *)
{
    if (!m_bitmap)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QPointF(0, 0), m_bitmap->result());
}
