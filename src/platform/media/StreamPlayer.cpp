/*
 * Fronts a worker that lives on a media thread. Bodies and resets are handed to it by direct
 * calls, while settings are queued to its thread and so take effect in the order they were made.
 * Pictures come back through a feed of the repaint pacer, which calls `takePicture` on the
 * interface thread.
 */
#include "platform/media/StreamPlayer.h"

#include "platform/media/MediaThreads.h"
#include "platform/media/PlayWorker.h"
#include "platform/media/RepaintPacer.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

StreamPlayer::StreamPlayer(QObject *parent) : QObject(parent), m_worker(new PlayWorker)
{
    m_worker->moveToThread(MediaThreads::next());
    // One delivery at a time, gathered with the other streams' pictures: the interface thread
    // wakes once a painting beat for all of them and takes each stream's latest picture.
    m_feed = RepaintPacer::instance().addFeed(this, [this] { takePicture(); });
    // Runs on the emitting thread, so no event is posted to the interface thread for each picture.
    // The lambda holds its own share of the feed.
    connect(m_worker, &PlayWorker::pictureReady, m_worker, [feed = m_feed] { RepaintPacer::wake(feed); },
            Qt::DirectConnection);
    connect(m_worker, &PlayWorker::videoFailed, this, [this] {
        m_videoFailed = true;
        Q_EMIT videoFailedChanged();
    }, Qt::QueuedConnection);
}

void StreamPlayer::takePicture()
{
    // Nothing may be waiting, and a picture made before a reset carries an older generation and is
    // not shown.
    auto picture = m_worker->pictures().take();
    if (!picture || picture->generation != m_generation)
        return;
    m_lastPicture = std::move(picture->image);
    ++m_pictures;
    Q_EMIT pictureReady(m_lastPicture);
}

StreamPlayer::~StreamPlayer()
{
    // The wake connection stays, but delivers nothing once this object, the feed's context, is
    // gone.
    m_worker->disconnect(this);
    MediaThreads::dispose(m_worker);
}

qint64 StreamPlayer::soundFramesPlayed() const
{
    return m_worker->soundFramesPlayed();
}

// Bodies go straight into the worker's bounded queues, not through the thread's event queue,
// which no cap would bound.
void StreamPlayer::pushVideo(quint32 timestampMs, const QByteArray &body)
{
    if (m_videoOn)
        m_worker->push(true, timestampMs, body);
}

void StreamPlayer::pushAudio(quint32 timestampMs, const QByteArray &body)
{
    if (m_audioOn)
        m_worker->push(false, timestampMs, body);
}

void StreamPlayer::setBufferTime(double seconds)
{
    // 0.25 s gives 250 ms and 90 s is cut to 60000; negative, infinite or NaN input gives 0.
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
    ++m_generation;
    // Called directly like the pushes: a queued reset could run after bodies of the new stream
    // were pushed.
    m_worker->reset();
}

} // namespace platform::media
