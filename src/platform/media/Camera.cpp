/*
 * Holds a camera's settings and a count of its users, and turns changes of either into start and
 * stop calls queued to the source's thread. Pictures travel the other way: the source's signal is
 * forwarded directly, on the thread that emits it. A missing source is tolerated throughout, and
 * such a camera reports itself as muted.
 */
#include "platform/media/Camera.h"

#include "platform/media/MediaThreads.h"
#include "platform/media/VideoSource.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

Camera::Camera(const QString &name, int index, VideoSource *source, QObject *parent)
    : QObject(parent), m_name(name), m_index(index), m_source(source)
{
    m_settings.quality = 0;
    if (source)
        connect(source, &VideoSource::frameCaptured, this, &Camera::frameCaptured, Qt::DirectConnection);
}

Camera::~Camera()
{
    // Disconnecting first keeps new pictures from reaching this object; the drain then waits out a
    // callback already running, before the members go away.
    if (m_source) {
        m_source->disconnect(this);
        MediaThreads::drain(m_source->deliveringObject());
    }
    if (m_source && m_users > 0)
        QMetaObject::invokeMethod(m_source, &VideoSource::stop, Qt::QueuedConnection);
    MediaThreads::dispose(m_source);
}

bool Camera::muted() const
{
    return !m_source || m_source->refused();
}

void Camera::setMode(int width, int height, double fps, bool favorArea)
{
    Q_UNUSED(favorArea)    // the source always picks the nearest size first
    VideoEncoderSettings next = m_settings;
    next.width = std::clamp(width, 16, 1920);
    next.height = std::clamp(height, 16, 1080);
    // NaN, infinite, zero and negative rates become 15, and 120 becomes 60.
    next.fps = std::isfinite(fps) && fps > 0 ? std::min(fps, 60.0) : 15;
    if (next == m_settings)
        return;
    m_settings = next;
    restartCapture();
    Q_EMIT settingsChanged();
}

void Camera::setQuality(int bandwidth, int quality)
{
    // These values do not affect the capture mode, so listeners are told but capture is not
    // restarted.
    VideoEncoderSettings next = m_settings;
    next.bandwidth = std::max(0, bandwidth);
    next.quality = std::clamp(quality, 0, 100);
    if (next == m_settings)
        return;
    m_settings = next;
    Q_EMIT settingsChanged();
}

void Camera::setKeyFrameInterval(int frames)
{
    const int next = std::clamp(frames, 1, 300);
    if (next == m_settings.keyFrameInterval)
        return;
    m_settings.keyFrameInterval = next;
    Q_EMIT settingsChanged();
}

void Camera::drain()
{
    if (m_source)
        MediaThreads::drain(m_source->deliveringObject());
}

void Camera::acquire()
{
    if (m_users++ == 0)
        restartCapture();
}

void Camera::release()
{
    // A surplus release is ignored, which keeps the count from going negative.
    if (m_users == 0)
        return;
    if (--m_users == 0 && m_source)
        QMetaObject::invokeMethod(m_source, &VideoSource::stop, Qt::QueuedConnection);
}

void Camera::restartCapture()
{
    // Without users the new mode is only stored; the first acquire() comes through here and starts
    // with it.
    if (!m_source || m_users == 0)
        return;
    // Copied because the lambda runs later on the source's thread, where m_settings could be
    // changing.
    const QSize size(m_settings.width, m_settings.height);
    const double fps = m_settings.fps;
    QPointer<VideoSource> source = m_source;
    QMetaObject::invokeMethod(m_source, [source, size, fps] {
        if (source)
            source->start(size, fps);
    }, Qt::QueuedConnection);
}

} // namespace platform::media
