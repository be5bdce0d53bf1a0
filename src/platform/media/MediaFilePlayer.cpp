/*
 * Fronts a MediaFileWorker that does the fetching and decoding on its own thread. Commands go to
 * it as queued calls, run in the order given; facts return through onFacts, and pictures through
 * the shared LatestPicture and takePicture. Two things work beside that queue: the cancel flag,
 * which ends the current media's waits at once, and the generation number, which tells pictures of
 * a place already left from those still wanted.
 */
#include "platform/media/MediaFilePlayer.h"

#include "platform/media/MediaProtocols.h"

namespace platform::media {

MediaFilePlayer::MediaFilePlayer(QObject *parent) : MediaPlayback(parent)
{
    // The facts cross threads in a queued signal, which needs a registered type.
    qRegisterMetaType<MediaFacts>();
    m_thread.setObjectName(QStringLiteral("media-file"));
    // Made without a parent, as Qt does not move an object that has one to another thread.
    m_worker = new MediaFileWorker(m_pictures);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &MediaFileWorker::factsChanged, this, &MediaFilePlayer::onFacts);
    connect(m_worker, &MediaFileWorker::failed, this, &MediaPlayback::mediaError);
    connect(m_worker, &MediaFileWorker::pictureReady, this, &MediaFilePlayer::takePicture);
    m_thread.start();
}

MediaFilePlayer::~MediaFilePlayer()
{
    // First of all, or a worker waiting on the network would hold up the thread's end, and wait()
    // below with it.
    if (m_cancel)
        *m_cancel = true;
    onWorker([worker = m_worker] { worker->close(); });
    m_thread.quit();
    m_thread.wait();
}

// Callers capture the worker and plain values, never the player, because the call runs later on
// the other thread.
template <typename F> void MediaFilePlayer::onWorker(F &&call)
{
    QMetaObject::invokeMethod(m_worker, std::forward<F>(call), Qt::QueuedConnection);
}

void MediaFilePlayer::setMediaElement(const std::optional<MediaElement> &element)
{
    // The previous media's network waits end now, whatever the worker is doing.
    if (m_cancel)
        *m_cancel = true;
    m_element = element;
    // A fresh flag for each media: the old one stays set for the worker's copy, while the new
    // media starts uncancelled.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    ++m_generation;
    clearPicture();
    if (!element) {
        onWorker([worker = m_worker] { worker->close(); });
        return;
    }
    // A movie would run code it downloaded; a manifest's document format has no reader here.
    if (element->kind == MediaElement::Kind::Movie || element->kind == MediaElement::Kind::Manifest) {
        onWorker([worker = m_worker] { worker->close(); });
        onFacts(MediaFacts{QStringLiteral("playbackError")});
        Q_EMIT mediaError(QStringLiteral("this kind of media is not played here"));
        return;
    }
    // A stream's connection names what its caller asks for, made anew for this attempt.
    QByteArray connectData;
    if (element->stream) {
        const std::optional<QByteArray> written = MediaProtocols::rtmpConnectData(connectArguments());
        if (!written) {
            onWorker([worker = m_worker] { worker->close(); });
            onFacts(MediaFacts{QStringLiteral("playbackError")});
            Q_EMIT mediaError(QStringLiteral("the stream's connect arguments cannot be sent"));
            return;
        }
        connectData = *written;
    }
    // Queued ahead of open, so sound that plays by itself starts at the right volume.
    applyVolume();
    // Until a display size is set, the element's own size serves as the box.
    const QSize box = m_displaySize.isEmpty() ? QSize(element->width, element->height) : m_displaySize;
    onWorker([worker = m_worker, element = *element, cancel = m_cancel, autoPlay = m_autoPlay, connectData,
              generation = m_generation, box] {
        // Before open, which hands the box to the new decoder.
        worker->setPictureBox(box);
        worker->open(element, cancel, autoPlay, connectData, generation);
    });
}

void MediaFilePlayer::setLoop(bool on)
{
    onWorker([worker = m_worker, on] { worker->setLoop(on); });
}

void MediaFilePlayer::setMuted(bool on)
{
    // The volume itself is kept: at 0.6, muting sends 0 to the worker and unmuting sends 0.6
    // again.
    m_muted = on;
    applyVolume();
}

void MediaFilePlayer::setVolume(double volume)
{
    m_volume = volume;
    applyVolume();
}

void MediaFilePlayer::applyVolume()
{
    onWorker([worker = m_worker, volume = m_muted ? 0.0 : m_volume] { worker->setVolume(volume); });
}

void MediaFilePlayer::play()
{
    onWorker([worker = m_worker] { worker->play(); });
}

void MediaFilePlayer::pause()
{
    onWorker([worker = m_worker] { worker->pause(); });
}

void MediaFilePlayer::seek(double seconds)
{
    // Must return before the generation moves: the worker ignores a seek it cannot do and keeps
    // its old number, and takePicture would then drop its pictures.
    if (!m_facts.canSeek)
        return;
    ++m_generation;
    onWorker([worker = m_worker, seconds, generation = m_generation] { worker->seek(seconds, generation); });
}

void MediaFilePlayer::setDisplaySize(QSize size)
{
    m_displaySize = size;
    onWorker([worker = m_worker, size] { worker->setPictureBox(size); });
}

void MediaFilePlayer::takePicture()
{
    std::optional<LatestPicture::Picture> latest = m_pictures->take();
    // The slot can be empty, since the worker also empties it on close and seek after the signal
    // was sent.
    if (!latest || latest->generation != m_generation)
        return;     // of an element or a place left since
    m_picture = std::move(latest->image);
    ++m_picturesShown;
    Q_EMIT pictureChanged(m_picture);
}

void MediaFilePlayer::clearPicture()
{
    if (m_picture.isNull())
        return;
    m_picture = QImage();
    Q_EMIT pictureChanged(m_picture);
}

void MediaFilePlayer::onFacts(const MediaFacts &facts)
{
    const MediaFacts before = m_facts;
    // Stored before any signal, so a listener that asks the getters already sees the new facts.
    m_facts = facts;
    if (facts.total != before.total)
        Q_EMIT bytesTotalChanged(facts.total);
    if (facts.loaded != before.loaded)
        Q_EMIT bytesLoadedChanged(facts.loaded);
    // A length of 0, which stands for unknown, is stored but not announced.
    if (facts.duration != before.duration && facts.duration > 0)
        Q_EMIT durationChanged(facts.duration);
    if (facts.canPlay != before.canPlay || facts.canSeek != before.canSeek || facts.temporal != before.temporal)
        Q_EMIT capabilityChanged();
    if (facts.time != before.time)
        Q_EMIT currentTimeChanged(facts.time);
    // Last, so listeners hear of a new state after the sizes, length, capabilities and time that
    // came with it.
    if (facts.state != before.state)
        Q_EMIT stateChanged(facts.state);
}

} // namespace platform::media
