#include "platform/media/VideoSurface.h"

#include "platform/media/Camera.h"
#include "platform/media/PictureScaler.h"
#include "platform/media/RepaintPacer.h"
#include "platform/media/StreamPlayer.h"

#include <QPainter>

namespace platform::media {

VideoSurface::VideoSurface(QWidget *parent) : QWidget(parent) {}

bool VideoSurface::hasSource() const
{
    return m_player || m_camera;
}

StreamPlayer *VideoSurface::stream() const
{
    return m_player;
}

VideoSurface::~VideoSurface()
{
    detach();
}

void VideoSurface::attachStream(StreamPlayer *player)
{
    if (player == m_player && !m_camera)
        return;
    detach();
    m_player = player;
    if (!player)
        return;
    m_connection = connect(player, &StreamPlayer::pictureReady, this, &VideoSurface::showPicture);
    pushTarget();
}

void VideoSurface::attachCamera(const std::shared_ptr<Camera> &camera)
{
    if (camera == m_camera && !m_player)
        return;
    detach();
    m_camera = camera;
    if (!camera)
        return;
    pushTarget();
    // Runs on the thread that delivers the camera's pictures: scale there, then hand the
    // latest picture over for painting, one delivery at a time, with the played streams'.
    const auto feed = RepaintPacer::instance().addFeed(this, [this, target = m_target] {
        const auto latest = target->pending.take();
        if (latest && m_target == target)
            showPicture(latest->image);
    });
    m_connection = connect(camera.get(), &Camera::frameCaptured, this,
                           [target = m_target, feed](const QImage &picture, qint64 capturedMs) {
                               const QSize size(target->width.load(), target->height.load());
                               QImage scaled = size.isEmpty() || size == picture.size()
                                   ? picture
                                   : PictureScaler::scaled(picture, size, target->smooth);
                               if (target->pending.put({std::move(scaled), quint32(capturedMs)}))
                                   RepaintPacer::wake(feed);
                           }, Qt::DirectConnection);
    camera->acquire();
}

void VideoSurface::detach()
{
    disconnect(m_connection);
    m_player = nullptr;
    if (m_camera) {
        m_camera->drain();
        m_camera->release();
        m_camera.reset();
        // A camera picture still on its way is not shown any more.
        m_target = std::make_shared<Target>();
        pushTarget();
    }
}

void VideoSurface::clear()
{
    m_picture = QImage();
    setOpaque(false);
    update();
}

void VideoSurface::setSmoothing(bool smooth)
{
    m_smooth = smooth;
    pushTarget();
}

void VideoSurface::setKeepShape(bool on)
{
    m_keepShape = on;
    setOpaque(false);
    update();
}

void VideoSurface::showPicture(const QImage &picture)
{
    m_picture = picture;
    ++m_pictures;
    Q_EMIT pictureShown();
    // A picture without transparency covers the whole surface: what lies beneath (the view's
    // frame, placeholder and backgrounds) need not be painted again under every new picture.
    const bool opaque = !m_keepShape && !picture.isNull() && !picture.hasAlphaChannel();
    if (opaque != isOpaque()) {
        // What shows through changes: at once.
        setOpaque(opaque);
        update();
        return;
    }
    // Painted at once, or with the other cells' new pictures at the end of the running beat.
    RepaintPacer::instance().request(this);
}

void VideoSurface::setOpaque(bool opaque)
{
    if (opaque == testAttribute(Qt::WA_OpaquePaintEvent))
        return;
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    Q_EMIT opaqueChanged(opaque);
}

void VideoSurface::paintEvent(QPaintEvent *)
{
    // Before the first picture what lies beneath (the view's placeholder) shows through.
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
    if (m_keepShape)
        painter.drawImage(QRect(QPoint(0, 0), (QSizeF(m_picture.size()) / m_picture.devicePixelRatio()).toSize().scaled(size(), Qt::KeepAspectRatio)), m_picture);
    else
        painter.drawImage(rect(), m_picture);
}

void VideoSurface::resizeEvent(QResizeEvent *)
{
    pushTarget();
}

void VideoSurface::pushTarget()
{
    const QSize size = (QSizeF(this->size()) * devicePixelRatioF()).toSize();
    m_target->width = size.width();
    m_target->height = size.height();
    m_target->smooth = m_smooth;
    if (m_player)
        m_player->setTargetSize(size, m_smooth);
}

} // namespace platform::media
