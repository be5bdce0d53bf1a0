#include "platform/media/PlayWorker.h"

#include "platform/media/AudioOutput.h"
#include "platform/media/FlvVideoTag.h"
#include "platform/media/MediaClock.h"
#include "platform/media/SoundSink.h"

#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::media {

namespace {

// A body this far ahead of the clock, or this far behind the newest one, means the stream's
// time jumped: a republished stream starts again from 0. (Bodies late behind the clock come
// after a stall; the playout drops what it cannot play in time.)
constexpr qint64 kJumpMs = 3000;
// At most this much media waits in a queue beyond the buffer time, and at most these bytes.
constexpr qint64 kMaxHeldMs = 10000;
constexpr qint64 kMaxAudioBytes = 4 << 20;
constexpr qint64 kMaxVideoBytes = 32 << 20;
// Sound heard this much later behind the live edge than the target is played faster (every
// fourth body left out) until it is back: a machine too busy to serve in time builds up a
// little lag that way without the sound breaking off. Past the larger margin (a stall) the
// backlog is dropped outright, down to the small one. A stream clock this far behind the live
// edge is moved up to it.
constexpr qint64 kMarginMs = 60;
constexpr qint64 kDropMarginMs = 250;
constexpr int kCompressEvery = 4;
// Pictures this late skip to the newest due key frame; this late with none due, they are
// dropped and decoding waits for the next key frame.
constexpr qint64 kSkipToKeyMs = 250;
constexpr qint64 kGiveUpMs = 2000;
// Decoding hands the thread back after this long.
constexpr qint64 kSliceMs = 5;

qint64 durationMs(const QByteArray &pcm)
{
    return qint64(pcm.size() / (AudioDecoder::kOutputChannels * 2)) * 1000 / AudioDecoder::kOutputRate;
}

BodyQueue::Body videoBody(quint32 timestampMs, const QByteArray &data)
{
    BodyQueue::Body body{timestampMs, data};
    if (const auto tag = FlvVideoTag::unpack(data)) {
        body.config = tag->isAvcSequenceHeader() || tag->frameType == FlvVideoTag::FrameType::Command;
        body.key = tag->isKeyFrame() && !body.config;
        body.disposable = tag->frameType == FlvVideoTag::FrameType::DisposableInter;
    }
    return body;
}

} // namespace

PlayWorker::PlayWorker(QObject *parent) : PlayWorker(&MediaClock::nowMs, nullptr, parent) {}

PlayWorker::PlayWorker(Clock clock, std::unique_ptr<SoundSink> sink, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_ownedSink(std::move(sink)), m_timer(new QTimer(this)),
      m_audio(kMaxAudioBytes, kMaxHeldMs), m_video(kMaxVideoBytes, kMaxHeldMs),
      m_videoDecoder(std::make_unique<VideoDecoder>()), m_audioDecoder(std::make_unique<AudioDecoder>())
{
    // The device output is a child, so that it moves to the worker's thread with it.
    m_sink = m_ownedSink ? m_ownedSink.get() : static_cast<SoundSink *>(new AudioOutput(this));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PlayWorker::service);
}

PlayWorker::~PlayWorker() = default;

qint64 PlayWorker::streamClockLocked(qint64 now) const
{
    return m_baseTs + (now - m_baseWallMs);
}

void PlayWorker::rebaseLocked(quint32 timestampMs, qint64 now)
{
    m_based = true;
    m_baseTs = timestampMs;
    m_baseWallMs = now + m_bufferMs;
}

void PlayWorker::push(bool video, quint32 timestampMs, const QByteArray &body)
{
    const qint64 now = m_clock();
    QMutexLocker lock(&m_mutex);
    if (m_based) {
        const qint64 clock = streamClockLocked(now);
        if (qint64(timestampMs) > clock + m_bufferMs + kJumpMs || qint64(timestampMs) + kJumpMs < m_edge) {
            // The old stream's media left waiting would never be due: start over.
            m_audio.clear();
            m_video.clear();
            m_audioEdge = m_edge = -1;
            m_based = false;
        }
    }
    if (!m_based)
        rebaseLocked(timestampMs, now);
    if (video) {
        for (BodyQueue::Body &dropped : m_video.push(videoBody(timestampMs, body))) {
            if (dropped.config) {
                m_droppedConfig = std::move(dropped.data);
            } else {
                ++m_picturesPushedOut;
                m_needKey = true;    // pictures the next ones refer to are gone
            }
        }
    } else {
        m_audio.push({timestampMs, body});
        m_audioEdge = std::max<qint64>(m_audioEdge, timestampMs);
    }
    m_edge = std::max<qint64>(m_edge, timestampMs);
    if (!m_wakePending && !m_paused) {
        m_wakePending = true;
        lock.unlock();
        QMetaObject::invokeMethod(this, &PlayWorker::service, Qt::QueuedConnection);
    }
}

void PlayWorker::reset()
{
    QMutexLocker lock(&m_mutex);
    m_audio.clear();
    m_video.clear();
    m_based = false;
    m_audioEdge = m_edge = -1;
    m_needKey = false;
    m_droppedConfig.clear();
    ++m_generation;
}

void PlayWorker::startGeneration(quint64 generation)
{
    m_servedGeneration = generation;
    m_videoDecoder = std::make_unique<VideoDecoder>();
    m_videoDecoder->setTargetSize(m_target, m_smooth);
    m_audioDecoder = std::make_unique<AudioDecoder>();
    m_failedReported = false;
    m_audioEndTs = -1;
    m_audioLagMs = 0;
    m_catchingUp = false;
    m_splice.reset();
    m_sink->clear();
}

void PlayWorker::service()
{
    const qint64 now = m_clock();
    quint64 generation;
    {
        QMutexLocker lock(&m_mutex);
        m_wakePending = false;
        if (m_paused)
            return;
        generation = m_generation;
        // A clock that runs behind the live edge (started on a late body, or a sender whose
        // clock runs fast) moves up to it.
        if (m_based && m_edge - streamClockLocked(now) > m_bufferMs + kMarginMs)
            m_baseWallMs = now + m_baseTs - (m_edge - m_bufferMs);
    }
    if (generation != m_servedGeneration)
        startGeneration(generation);
    playSound(now);
    const bool more = showPictures(now, m_clock() + kSliceMs);
    if (m_videoDecoder->failed() && !m_failedReported) {
        m_failedReported = true;
        Q_EMIT videoFailed();
    }
    schedule(now, more);
}

void PlayWorker::playSound(qint64 now)
{
    std::vector<BodyQueue::Body> due;
    qint64 edge;
    int target;
    {
        QMutexLocker lock(&m_mutex);
        const qint64 clock = streamClockLocked(now);
        while (!m_audio.empty() && m_audio.front().timestampMs <= clock)
            due.push_back(m_audio.pop());
        edge = m_audioEdge;
        target = m_bufferMs;
    }
    target += m_sink->nominalLatencyMs() + kMarginMs;
    qint64 frames = 0;
    for (const BodyQueue::Body &body : due) {
        // Decoded even when dropped: codecs carry state from one body to the next.
        const QByteArray pcm = m_audioDecoder->decode(body.data);
        if (pcm.isEmpty())
            continue;
        const qint64 duration = durationMs(pcm);
        // How far behind the newest sound this body would be heard. A sink that ran dry holds
        // its own delay again once it starts.
        const qint64 queued = std::max(m_sink->queuedMs(), m_sink->nominalLatencyMs());
        const qint64 over = edge - qint64(body.timestampMs) + queued - target;
        if (over > kDropMarginMs - kMarginMs)
            m_catchingUp = true;
        else if (over <= 0)
            m_catchingUp = false;
        if (over > 0 && (m_catchingUp || ++m_compressed % kCompressEvery == 0)) {
            m_splice.leaveOut(pcm);
            m_counters.soundDroppedMs += duration;
            continue;
        }
        // After a silence there is nothing to join to.
        if (m_sink->queuedMs() == 0)
            m_splice.reset();
        m_sink->write(m_splice.join(pcm));
        m_audioEndTs = qint64(body.timestampMs) + duration;
        m_counters.soundPlayedMs += duration;
        frames += pcm.size() / (AudioDecoder::kOutputChannels * 2);
    }
    if (frames > 0)
        m_soundFrames.fetch_add(frames);
}

qint64 PlayWorker::videoClock(qint64 streamClock)
{
    if (m_audioEndTs >= 0) {
        const int queued = m_sink->queuedMs();
        if (queued > 0) {
            // Sound plays: pictures follow what is heard.
            const qint64 heard = m_audioEndTs - queued;
            m_audioLagMs = streamClock - heard;
            return heard;
        }
    }
    // No sound playing (none in the stream, or a pause in it): pictures keep the last known
    // distance to the stream clock.
    return streamClock - m_audioLagMs;
}

bool PlayWorker::showPictures(qint64 now, qint64 sliceEnd)
{
    qint64 clock;
    {
        QMutexLocker lock(&m_mutex);
        clock = videoClock(streamClockLocked(now));
        // A decoder configuration pushed out of a full queue still sets the decoder up.
        if (!m_droppedConfig.isEmpty())
            m_videoDecoder->decode(std::exchange(m_droppedConfig, {}), false);
    }
    std::optional<LatestPicture::Picture> shown;
    bool more = false;
    while (true) {
        BodyQueue::Body body;
        bool last = false;
        {
            QMutexLocker lock(&m_mutex);
            if (m_video.empty() || m_video.front().timestampMs > clock)
                break;
            const qint64 late = clock - m_video.front().timestampMs;
            if (late > kSkipToKeyMs) {
                // Behind: start again from the newest key frame that is due, or, long behind
                // with none in sight, drop what can no longer be shown and wait for one.
                qsizetype key = -1;
                for (qsizetype i = 0; i < m_video.size() && m_video.at(i).timestampMs <= clock; ++i) {
                    if (m_video.at(i).key)
                        key = i;
                }
                if (key > 0 || (key < 0 && late > kGiveUpMs)) {
                    const qsizetype count = key > 0 ? key : m_video.size();
                    for (qsizetype i = 0; i < count && !m_video.empty() && m_video.front().timestampMs <= clock; ++i) {
                        const BodyQueue::Body dropped = m_video.pop();
                        // Configuration still reaches the decoder (it only sets the decoder up).
                        if (dropped.config)
                            m_videoDecoder->decode(dropped.data, false);
                        else
                            ++m_counters.picturesDropped;
                    }
                    if (key < 0)
                        m_needKey = true;
                    if (m_video.empty() || m_video.front().timestampMs > clock)
                        break;
                }
            }
            body = m_video.pop();
            last = m_video.empty() || m_video.front().timestampMs > clock;
            if (body.key)
                m_needKey = false;
            if (!body.config && (m_needKey || (body.disposable && !last))) {
                ++m_counters.picturesDropped;
                continue;
            }
        }
        auto picture = m_videoDecoder->decode(body.data, last);
        if (!body.config)
            ++m_counters.picturesDecoded;
        if (picture && !picture->isNull())
            shown = LatestPicture::Picture{std::move(*picture), body.timestampMs,
                                           m_audioEndTs >= 0 ? clock : -1, m_servedGeneration};
        if (m_clock() >= sliceEnd) {
            more = true;
            break;
        }
    }
    if (shown) {
        ++m_counters.picturesShown;
        if (m_pictures.put(std::move(*shown)))
            Q_EMIT pictureReady();
    }
    return more;
}

void PlayWorker::schedule(qint64 now, bool more)
{
    if (more) {
        m_timer->start(0);
        return;
    }
    QMutexLocker lock(&m_mutex);
    if (m_paused || (m_audio.empty() && m_video.empty())) {
        m_timer->stop();
        return;
    }
    const qint64 clock = streamClockLocked(now);
    qint64 wait = 1000;
    if (!m_audio.empty())
        wait = std::min<qint64>(wait, qint64(m_audio.front().timestampMs) - clock);
    if (!m_video.empty())
        wait = std::min<qint64>(wait, qint64(m_video.front().timestampMs) - videoClock(clock));
    m_timer->start(int(std::clamp<qint64>(wait, 0, 1000)));
}

void PlayWorker::setBufferMs(int ms)
{
    const int next = std::clamp(ms, 0, 60000);
    {
        QMutexLocker lock(&m_mutex);
        // A longer buffer holds playout back by the difference, so it fills.
        m_baseWallMs += next - m_bufferMs;
        m_bufferMs = next;
        m_audio.setMaxSpanMs(kMaxHeldMs + next);
        m_video.setMaxSpanMs(kMaxHeldMs + next);
    }
    schedule(m_clock(), false);
}

void PlayWorker::setPaused(bool paused)
{
    const qint64 now = m_clock();
    {
        QMutexLocker lock(&m_mutex);
        if (paused == m_paused)
            return;
        m_paused = paused;
        if (!paused) {
            // Playout goes on from the first body still waiting.
            m_based = false;
            qint64 first = -1;
            if (!m_audio.empty())
                first = m_audio.front().timestampMs;
            if (!m_video.empty() && (first < 0 || m_video.front().timestampMs < first))
                first = m_video.front().timestampMs;
            if (first >= 0)
                rebaseLocked(quint32(first), now);
        }
    }
    m_sink->setPaused(paused);
    if (paused)
        m_timer->stop();
    else
        service();
}

void PlayWorker::setVolume(double volume)
{
    m_sink->setVolume(volume);
}

void PlayWorker::setTargetSize(QSize size, bool smooth)
{
    m_target = size;
    m_smooth = smooth;
    m_videoDecoder->setTargetSize(size, smooth);
}

PlayWorker::Counters PlayWorker::counters() const
{
    Counters counters = m_counters;
    QMutexLocker lock(&m_mutex);
    counters.picturesDropped += m_picturesPushedOut;
    return counters;
}

qint64 PlayWorker::audioClockMs() const
{
    if (m_audioEndTs < 0)
        return -1;
    return m_audioEndTs - m_sink->queuedMs();
}

qint64 PlayWorker::liveEdgeMs() const
{
    QMutexLocker lock(&m_mutex);
    return m_edge;
}

} // namespace platform::media
