#include "platform/media/StreamPlayer.h"

#include "platform/media/MediaThreads.h"
#include "platform/media/PlayWorker.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

StreamPlayer::StreamPlayer(QObject *parent) : QObject(parent), m_worker(new PlayWorker)
{
    m_worker->moveToThread(MediaThreads::next());
    connect(m_worker, &PlayWorker::pictureReady, this, [this](const QImage &picture) {
        if (m_resetsPending > 0)
            return;
        m_lastPicture = picture;
        ++m_pictures;
        Q_EMIT pictureReady(picture);
    }, Qt::QueuedConnection);
    connect(m_worker, &PlayWorker::soundPlayed, this, [this](qint64 frames) { m_soundFrames += frames; },
            Qt::QueuedConnection);
    connect(m_worker, &PlayWorker::resetDone, this, [this] { --m_resetsPending; }, Qt::QueuedConnection);
    connect(m_worker, &PlayWorker::videoFailed, this, [this] {
        m_videoFailed = true;
        Q_EMIT videoFailedChanged();
    }, Qt::QueuedConnection);
}

StreamPlayer::~StreamPlayer()
{
    m_worker->disconnect(this);
    MediaThreads::dispose(m_worker);
}

void StreamPlayer::pushVideo(quint32 timestampMs, const QByteArray &body)
{
    if (!m_videoOn)
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, timestampMs, body] { worker->push(true, timestampMs, body); },
                              Qt::QueuedConnection);
}

void StreamPlayer::pushAudio(quint32 timestampMs, const QByteArray &body)
{
    if (!m_audioOn)
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, timestampMs, body] { worker->push(false, timestampMs, body); },
                              Qt::QueuedConnection);
}

void StreamPlayer::setBufferTime(double seconds)
{
    const int ms = std::isfinite(seconds) && seconds > 0 ? int(std::min(seconds, 60.0) * 1000) : 0;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, ms] { worker->setBufferMs(ms); }, Qt::QueuedConnection);
}

void StreamPlayer::pause()
{
    m_paused = true;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->setPaused(true); }, Qt::QueuedConnection);
}

void StreamPlayer::resume()
{
    m_paused = false;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->setPaused(false); }, Qt::QueuedConnection);
}

void StreamPlayer::setVolume(double volume)
{
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    const double v = m_volume;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, v] { worker->setVolume(v); }, Qt::QueuedConnection);
}

void StreamPlayer::setTargetSize(QSize size, bool smooth)
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, size, smooth] { worker->setTargetSize(size, smooth); },
                              Qt::QueuedConnection);
}

void StreamPlayer::reset()
{
    m_videoFailed = false;
    ++m_resetsPending;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->reset(); }, Qt::QueuedConnection);
}

} // namespace platform::media
