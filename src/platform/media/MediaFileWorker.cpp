#include "platform/media/MediaFileWorker.h"

#include "platform/media/AudioOutput.h"
#include "platform/media/MediaFileDecoder.h"
#include "platform/media/ProgressiveDownload.h"

#include <cmath>

namespace platform::media {

namespace {

constexpr int kTickMs = 40;
// Sound kept queued at the loudspeaker while playing.
constexpr int kAheadMs = 500;
// Bytes that must have arrived past the reading position before a slice is decoded, so that
// decoding never waits on the network while the loudspeaker runs dry.
constexpr qint64 kReadAheadBytes = 32 * 1024;
// Packets decoded per tick at most: a slow machine still answers commands between slices.
constexpr int kPacketsPerTick = 200;

} // namespace

MediaFileWorker::MediaFileWorker(QObject *parent) : QObject(parent), m_timer(this)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &MediaFileWorker::tick);
}

MediaFileWorker::~MediaFileWorker()
{
    close();
}

void MediaFileWorker::open(const MediaElement &element, const std::shared_ptr<std::atomic_bool> &cancel, bool autoPlay,
                           const QByteArray &connectData)
{
    close();
    if (!m_output)
        m_output = new AudioOutput(this);
    m_facts = MediaFacts{};
    m_facts.state = QStringLiteral("loading");
    report();

    m_decoder = std::make_unique<MediaFileDecoder>(cancel);
    bool opened = false;
    if (element.stream) {
        opened = m_decoder->openStream(element.url, connectData);
    } else {
        m_download = std::make_unique<ProgressiveDownload>(element.url, cancel);
        m_download->start();
        m_timer.start();   // byte counts move while the header is read
        opened = m_decoder->open(*m_download);
    }
    if (*cancel)
        return;
    if (!opened) {
        fail(m_download && !m_download->error().isEmpty() ? m_download->error() : m_decoder->error());
        return;
    }
    const double duration = m_decoder->duration();
    m_facts.duration = std::isfinite(duration) ? duration : 0;
    m_facts.temporal = !element.live && std::isfinite(duration);
    m_facts.canSeek = m_decoder->canSeek();
    m_facts.canPlay = true;
    m_facts.state = QStringLiteral("ready");
    m_writtenUntil = 0;
    m_timer.start();
    if (autoPlay)
        play();
    report();
}

void MediaFileWorker::close()
{
    m_timer.stop();
    m_playing = false;
    m_ended = false;
    if (m_output)
        m_output->clear();
    m_decoder.reset();
    if (m_download)
        m_download->abort();
    m_download.reset();
    m_facts = MediaFacts{};
    report();
}

void MediaFileWorker::play()
{
    if (!m_facts.canPlay)
        return;
    if (m_ended)
        seek(0);
    m_playing = true;
    m_output->setPaused(false);
    m_facts.state = QStringLiteral("playing");
    report();
}

void MediaFileWorker::pause()
{
    if (!m_facts.canPlay)
        return;
    m_playing = false;
    m_output->setPaused(true);
    m_facts.state = QStringLiteral("paused");
    report();
}

void MediaFileWorker::seek(double seconds)
{
    if (!m_facts.canSeek || !m_decoder)
        return;
    const double target = std::clamp(seconds, 0.0, m_facts.duration);
    if (!m_decoder->seek(target))
        return;
    m_output->clear();
    m_writtenUntil = target;
    m_facts.time = target;
    m_ended = false;
    report();
}

void MediaFileWorker::setVolume(double volume)
{
    if (!m_output)
        m_output = new AudioOutput(this);
    m_output->setVolume(std::clamp(volume, 0.0, 1.0));
}

int MediaFileWorker::queuedMs() const
{
    return m_output ? m_output->queuedMs() : 0;
}

void MediaFileWorker::tick()
{
    if (m_download) {
        m_facts.loaded = double(m_download->loaded());
        m_facts.total = double(std::max<qint64>(0, m_download->total()));
    }
    if (m_playing && m_decoder)
        feed();
    if (m_decoder && m_facts.canPlay)
        m_facts.time = std::max(0.0, m_writtenUntil - queuedMs() / 1000.0);
    report();
}

void MediaFileWorker::feed()
{
    for (int packets = 0; packets < kPacketsPerTick && !m_ended && queuedMs() < kAheadMs; ++packets) {
        if (m_download && !m_download->hasAhead(m_decoder->bytePosition(), kReadAheadBytes)) {
            if (queuedMs() == 0)
                m_facts.state = QStringLiteral("buffering");
            return;
        }
        MediaFileDecoder::Pcm pcm;
        switch (m_decoder->next(pcm)) {
        case MediaFileDecoder::Step::Sound:
            m_output->write(pcm.samples);
            m_writtenUntil = pcm.endSeconds();
            m_facts.state = QStringLiteral("playing");
            break;
        case MediaFileDecoder::Step::Nothing:
            break;
        case MediaFileDecoder::Step::End:
            if (m_loop && m_facts.canSeek && m_decoder->seek(0)) {
                m_writtenUntil = 0;
                break;
            }
            m_ended = true;
            break;
        case MediaFileDecoder::Step::Failed:
            fail(m_download && !m_download->error().isEmpty() ? m_download->error() : m_decoder->error());
            return;
        }
    }
    if (m_ended && queuedMs() == 0) {
        m_playing = false;
        m_facts.state = QStringLiteral("ready");
    }
}

void MediaFileWorker::fail(const QString &detail)
{
    m_playing = false;
    m_facts.state = QStringLiteral("playbackError");
    m_facts.canPlay = false;
    m_facts.canSeek = false;
    report();
    Q_EMIT failed(detail);
}

void MediaFileWorker::report()
{
    if (m_facts == m_reported)
        return;
    m_reported = m_facts;
    Q_EMIT factsChanged(m_facts);
}

} // namespace platform::media
