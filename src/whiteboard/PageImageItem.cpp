/*
 * Shows a still picture or the current frame of a movie in a box whose size is set apart from the
 * content. Both kinds end up in m_image, which paint draws; setting either one first drops the
 * other. With a movie, the natural size is empty until a frame has arrived.
 */
#include "whiteboard/PageImageItem.h"

#include <QMovie>
#include <QPainter>

PageImageItem::PageImageItem(QGraphicsItem *parent) : QGraphicsObject(parent) {}

void PageImageItem::setImage(const QImage &image)
{
    clearSource();
    m_image = image;
    update();
}

void PageImageItem::setMovie(QMovie *movie)
{
    clearSource();
    m_movie = movie;
    // Parenting ties the movie's life to the item, so `movie` must not be null or be deleted by
    // the caller.
    movie->setParent(this);
    bool first = true;
    connect(movie, &QMovie::frameChanged, this, [this, first]() mutable {
        if (!m_movie)
            return;
        m_image = m_movie->currentImage();
        update();
        if (first) {
            first = false;
            emit firstFrame();
        }
    });
    // Started after the connection, since starting can deliver the first frame at once and
    // firstFrame would be missed.
    movie->start();
}

void PageImageItem::clearSource()
{
    if (m_movie) {
        m_movie->stop();
        // Deferred, because this can run inside the movie's own frameChanged signal, for instance
        // from a receiver of firstFrame.
        m_movie->deleteLater();
        m_movie = nullptr;
    }
    m_image = QImage();
    update();
}

QSize PageImageItem::naturalSize() const
{
    return m_image.size();
}

void PageImageItem::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    // Must come before the size changes, so that the scene still sees the old box.
    prepareGeometryChange();
    m_size = size;
}

QRectF PageImageItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void PageImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_image.isNull() || m_size.isEmpty())
        return;
    // The picture at its own size, cut to the box.
    painter->save();
    painter->setClipRect(boundingRect());
    painter->drawImage(QPointF(0, 0), m_image);
    painter->restore();
}
