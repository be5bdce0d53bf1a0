#include "platform/media/PlayWorker.h"

#include "platform/media/AudioOutput.h"
#include "platform/media/MediaClock.h"

#include <QTimer>

#include <algorithm>

namespace platform::media {

namespace {

// A body this far ahead of the clock (or behind by more than the stream can catch up) means
// the stream's time jumped: a republished stream starts again from 0.
constexpr qint64 kJumpMs = 3000;
// At most this much media waits in the buffer beyond the buffer time.
constexpr qint64 kMaxHeldMs = 10000;

} // namespace

PlayWorker::PlayWorker(QObject *parent)
    : QObject(parent), m_video(std::make_unique<VideoDecoder>()), m_audio(std::make_unique<AudioDecoder>()),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PlayWorker::release);
}

PlayWorker::~PlayWorker() = default;

qint64 PlayWorker::clockMs() const
{
    return m_baseTs + (MediaClock::nowMs() - m_baseWallMs);
}

void PlayWorker::rebase(quint32 timestampMs)
{
    m_based = true;
    m_baseTs = timestampMs;
    m_baseWallMs = MediaClock::nowMs() + m_bufferMs;
}

void PlayWorker::push(bool video, quint32 timestampMs, const QByteArray &body)
{
    if (!m_based || qint64(timestampMs) > clockMs() + m_bufferMs + kJumpMs
        || qint64(timestampMs) < clockMs() - kJumpMs)
        rebase(timestampMs);
    // Keep the buffer in timestamp order; bodies mostly come in order, so search from the back.
    auto at = m_buffer.end();
    while (at != m_buffer.begin() && std::prev(at)->timestampMs > timestampMs)
        --at;
    m_buffer.insert(at, Entry{video, timestampMs, body});
    while (!m_buffer.empty() && qint64(m_buffer.back().timestampMs) - m_buffer.front().timestampMs > kMaxHeldMs + m_bufferMs)
        m_buffer.pop_front();
    if (!m_paused)
        release();
}

void PlayWorker::release()
{
    if (m_paused)
        return;
    const qint64 now = clockMs();
    // Pictures decode in order; only the last one due now is converted for display.
    qsizetype lastPicture = -1;
    qsizetype due = 0;
    for (const Entry &entry : m_buffer) {
        if (entry.timestampMs > now)
            break;
        if (entry.video)
            lastPicture = due;
        ++due;
    }
    std::optional<QImage> picture;
    qint64 frames = 0;
    for (qsizetype i = 0; i < due; ++i) {
        Entry entry = std::move(m_buffer.front());
        m_buffer.pop_front();
        if (entry.video) {
            if (auto decoded = m_video->decode(entry.body, i == lastPicture))
                picture = std::move(decoded);
        } else {
            const QByteArray pcm = m_audio->decode(entry.body);
            if (!pcm.isEmpty()) {
                if (!m_output)
                    m_output = new AudioOutput(this);
                m_output->write(pcm);
                frames += pcm.size() / (AudioDecoder::kOutputChannels * 2);
            }
        }
    }
    if (picture && !picture->isNull())
        Q_EMIT pictureReady(*picture);
    if (frames > 0)
        Q_EMIT soundPlayed(frames);
    if (m_video->failed() && !m_failedReported) {
        m_failedReported = true;
        Q_EMIT videoFailed();
    }
    schedule();
}

void PlayWorker::schedule()
{
    if (m_buffer.empty() || m_paused) {
        m_timer->stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, qint64(m_buffer.front().timestampMs) - clockMs());
    m_timer->start(int(std::min<qint64>(wait, 1000)));
}

void PlayWorker::setBufferMs(int ms)
{
    const int next = std::clamp(ms, 0, 60000);
    // A longer buffer holds playout back by the difference, so it fills.
    m_baseWallMs += next - m_bufferMs;
    m_bufferMs = next;
    schedule();
}

void PlayWorker::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (m_output)
        m_output->setPaused(paused);
    if (paused) {
        m_timer->stop();
    } else {
        // Playout goes on from the first body still waiting.
        m_based = false;
        if (!m_buffer.empty())
            rebase(m_buffer.front().timestampMs);
        release();
    }
}

void PlayWorker::setVolume(double volume)
{
    if (!m_output)
        m_output = new AudioOutput(this);
    m_output->setVolume(volume);
}

void PlayWorker::setTargetSize(QSize size, bool smooth)
{
    m_target = size;
    m_smooth = smooth;
    m_video->setTargetSize(size, smooth);
}

void PlayWorker::reset()
{
    m_buffer.clear();
    m_timer->stop();
    m_based = false;
    m_video = std::make_unique<VideoDecoder>();
    m_video->setTargetSize(m_target, m_smooth);
    m_audio = std::make_unique<AudioDecoder>();
    m_failedReported = false;
    if (m_output)
        m_output->clear();
    Q_EMIT resetDone();
}

} // namespace platform::media
