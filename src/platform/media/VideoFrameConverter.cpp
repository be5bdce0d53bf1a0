/*
 * Hands frames from any thread to the converter's thread through a single slot guarded by the
 * mutex.
 */
#include "platform/media/VideoFrameConverter.h"

#include <QMutexLocker>

namespace platform::media {

void VideoFrameConverter::submit(const QVideoFrame &frame, qint64 capturedMs)
{
    QMutexLocker lock(&m_mutex);
    const bool wasEmpty = !m_waiting.has_value();
    m_waiting = std::make_pair(frame, capturedMs);
    lock.unlock();
    // A full slot already has a call queued: three frames submitted before it runs cause one
    // conversion, of the third.
    if (wasEmpty)
        QMetaObject::invokeMethod(this, &VideoFrameConverter::convertWaiting, Qt::QueuedConnection);
}

void VideoFrameConverter::convertWaiting()
{
    std::optional<std::pair<QVideoFrame, qint64>> waiting;
    {
        QMutexLocker lock(&m_mutex);
        // Emptied under the lock, converted outside it, so submit() never waits for a conversion.
        waiting.swap(m_waiting);
    }
    if (!waiting)
        return;
    const QImage picture = waiting->first.toImage();
    if (!picture.isNull())
        Q_EMIT converted(picture.convertToFormat(QImage::Format_RGB32), waiting->second);
}

} // namespace platform::media
