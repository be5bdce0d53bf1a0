#include "platform/media/PlayWorker.h"

#include "platform/media/FlvAudioTag.h"
#include "platform/media/FlvVideoTag.h"
#include "platform/media/MediaClock.h"
#include "platform/media/MediaThreads.h"
#include "platform/media/PlayState.h"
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
// Pictures this late skip to the newest due key frame; this late with none due, they are
// dropped and decoding waits for the next key frame.
constexpr qint64 kSkipToKeyMs = 250;
constexpr qint64 kGiveUpMs = 2000;
// Decoding hands the thread back after this long.
constexpr qint64 kSliceMs = 5;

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

// An AAC stream's configuration comes once, in a body of its own; the other codecs carry none.
BodyQueue::Body audioBody(quint32 timestampMs, const QByteArray &data)
{
    BodyQueue::Body body{timestampMs, data};
    if (const auto tag = FlvAudioTag::unpack(data))
        body.config = tag->format == FlvAudioTag::Format::Aac && tag->aacPacketType == FlvAudioTag::AacPacketType::SequenceHeader;
    return body;
}

} // namespace

PlayWorker::PlayWorker(QObject *parent) : PlayWorker(&MediaClock::nowMs, nullptr, parent)
{
    m_sound->moveToThread(MediaThreads::sound());
}

PlayWorker::PlayWorker(Clock clock, std::unique_ptr<SoundSink> sink, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_state(std::make_shared<PlayState>()),
      m_sound(new SoundPlayout(m_state, m_clock, std::move(sink))), m_timer(new QTimer(this)),
      m_videoDecoder(std::make_unique<VideoDecoder>())
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PlayWorker::service);
}

// The sound side shares the state, so it may finish what it runs after the worker is gone.
PlayWorker::~PlayWorker()
{
    MediaThreads::dispose(m_sound);
}

void PlayWorker::toSound(std::function<void(SoundPlayout &)> call)
{
    QMetaObject::invokeMethod(m_sound, [sound = m_sound, call = std::move(call)] { call(*sound); },
                              Qt::AutoConnection);
}

void PlayWorker::push(bool video, quint32 timestampMs, const QByteArray &body)
{
    const qint64 now = m_clock();
    PlayState &s = *m_state;
    QMutexLocker lock(&s.mutex);
    if (s.based) {
        const qint64 clock = s.streamClock(now);
        if (qint64(timestampMs) > clock + s.bufferMs + kJumpMs || qint64(timestampMs) + kJumpMs < s.edge) {
            // The old stream's media left waiting would never be due: start over. Its decoder
            // configuration still counts (a server sends its kept header to a late player
            // stamped with when it first came, and the live pictures after it).
            if (QByteArray kept = s.video.lastConfig(); !kept.isEmpty())
                s.droppedConfig = std::move(kept);
            if (QByteArray kept = s.audio.lastConfig(); !kept.isEmpty())
                s.droppedSoundConfig = std::move(kept);
            s.startOver();
        }
    }
    if (!s.based)
        s.rebase(timestampMs, now);
    // A body sorted in before the first one waiting is due before the timer set for that one.
    const BodyQueue &queue = video ? s.video : s.audio;
    const bool newFront = !queue.empty() && timestampMs < queue.front().timestampMs;
    bool *wakePending;
    if (video) {
        for (BodyQueue::Body &dropped : s.video.push(videoBody(timestampMs, body))) {
            if (dropped.config) {
                s.droppedConfig = std::move(dropped.data);
            } else {
                ++s.picturesPushedOut;
                s.needKey = true;    // pictures the next ones refer to are gone
            }
        }
        wakePending = &s.pictureWakePending;
    } else {
        for (BodyQueue::Body &dropped : s.audio.push(audioBody(timestampMs, body)))
            if (dropped.config)
                s.droppedSoundConfig = std::move(dropped.data);
        s.audioEdge = std::max<qint64>(s.audioEdge, timestampMs);
        wakePending = &s.soundWakePending;
    }
    s.edge = std::max<qint64>(s.edge, timestampMs);
    if ((!*wakePending || newFront) && !s.paused) {
        *wakePending = true;
        lock.unlock();
        if (video)
            QMetaObject::invokeMethod(this, &PlayWorker::service, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(m_sound, &SoundPlayout::service, Qt::QueuedConnection);
    }
}

void PlayWorker::reset()
{
    QMutexLocker lock(&m_state->mutex);
    m_state->startOver();
    m_state->needKey = false;
    m_state->droppedConfig.clear();
    m_state->droppedSoundConfig.clear();
    ++m_state->generation;
}

void PlayWorker::startGeneration(quint64 generation)
{
    m_servedGeneration = generation;
    m_videoDecoder = std::make_unique<VideoDecoder>();
    m_videoDecoder->setTargetSize(m_target, m_smooth);
    m_failedReported = false;
    m_audioLagMs = 0;
}

void PlayWorker::service()
{
    const qint64 now = m_clock();
    quint64 generation;
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->pictureWakePending = false;
        if (m_state->paused)
            return;
        generation = m_state->generation;
        m_state->followLiveEdge(now, SoundPlayout::kMarginMs);
    }
    if (generation != m_servedGeneration)
        startGeneration(generation);
    const bool more = showPictures(now, m_clock() + kSliceMs);
    if (m_videoDecoder->failed() && !m_failedReported) {
        m_failedReported = true;
        Q_EMIT videoFailed();
    }
    schedule(now, more);
}

// Under the state's mutex.
qint64 PlayWorker::videoClock(qint64 now, bool *waitForSound)
{
    const qint64 streamClock = m_state->streamClock(now);
    const PlayState::Heard heard = m_state->heard(now);
    if (heard.playing) {
        // Sound heard this far behind the stream clock, with due sound still waiting, is a
        // backlog the sound side is about to drop (a stall's burst that is still coming in):
        // pictures wait for it rather than follow sound that is left out a moment later.
        const bool backlog = !m_state->audio.empty() && m_state->audio.front().timestampMs <= streamClock
            && streamClock - heard.heardMs > heard.sinkLatencyMs + SoundPlayout::kDropMarginMs;
        if (waitForSound)
            *waitForSound = backlog;
        // Sound plays: pictures follow what is heard.
        if (!backlog)
            m_audioLagMs = streamClock - heard.heardMs;
        return heard.heardMs;
    }
    // No sound playing (none in the stream, or a pause in it): pictures keep the last known
    // distance to the stream clock.
    return streamClock - m_audioLagMs;
}

bool PlayWorker::showPictures(qint64 now, qint64 sliceEnd)
{
    PlayState &s = *m_state;
    qint64 clock;
    bool heard;
    {
        QMutexLocker lock(&s.mutex);
        bool waitForSound = false;
        clock = videoClock(now, &waitForSound);
        if (waitForSound)
            return false;
        heard = s.heard(now).endTs >= 0;
        // A decoder configuration pushed out of a full queue still sets the decoder up.
        if (!s.droppedConfig.isEmpty())
            m_videoDecoder->decode(std::exchange(s.droppedConfig, {}), false);
    }
    std::optional<LatestPicture::Picture> shown;
    bool more = false;
    while (true) {
        BodyQueue::Body body;
        bool last = false;
        {
            QMutexLocker lock(&s.mutex);
            if (s.video.empty() || s.video.front().timestampMs > clock)
                break;
            const qint64 late = clock - s.video.front().timestampMs;
            if (late > kSkipToKeyMs) {
                // Behind: start again from the newest key frame that is due, or, long behind
                // with none in sight, drop what can no longer be shown and wait for one.
                qsizetype key = -1;
                for (qsizetype i = 0; i < s.video.size() && s.video.at(i).timestampMs <= clock; ++i) {
                    if (s.video.at(i).key)
                        key = i;
                }
                if (key > 0 || (key < 0 && late > kGiveUpMs)) {
                    const qsizetype count = key > 0 ? key : s.video.size();
                    for (qsizetype i = 0; i < count && !s.video.empty() && s.video.front().timestampMs <= clock; ++i) {
                        const BodyQueue::Body dropped = s.video.pop();
                        // Configuration still reaches the decoder (it only sets the decoder up).
                        if (dropped.config)
                            m_videoDecoder->decode(dropped.data, false);
                        else
                            ++m_dropped;
                    }
                    if (key < 0)
                        s.needKey = true;
                    if (s.video.empty() || s.video.front().timestampMs > clock)
                        break;
                }
            }
            body = s.video.pop();
            last = s.video.empty() || s.video.front().timestampMs > clock;
            if (body.key)
                s.needKey = false;
            if (!body.config && (s.needKey || (body.disposable && !last))) {
                ++m_dropped;
                continue;
            }
        }
        auto picture = m_videoDecoder->decode(body.data, last);
        if (!body.config)
            ++m_decoded;
        if (picture && !picture->isNull())
            shown = LatestPicture::Picture{std::move(*picture), body.timestampMs, heard ? clock : -1,
                                           m_servedGeneration};
        if (m_clock() >= sliceEnd) {
            more = true;
            break;
        }
    }
    if (shown) {
        ++m_shown;
        if (m_pictures.put(std::move(*shown)))
            Q_EMIT pictureReady();
    }
    return more;
}

void PlayWorker::schedule(qint64 now, bool more)
{
    if (more) {
        m_timer->start(0);
        QMutexLocker lock(&m_state->mutex);
        m_state->pictureWakePending = true;
        return;
    }
    QMutexLocker lock(&m_state->mutex);
    if (m_state->paused || m_state->video.empty()) {
        m_timer->stop();
        m_state->pictureWakePending = false;
        return;
    }
    bool waitForSound = false;
    const qint64 clock = videoClock(now, &waitForSound);
    // The sound side serves what waits in a moment; look again then.
    const qint64 wait = waitForSound ? kSliceMs : qint64(m_state->video.front().timestampMs) - clock;
    m_timer->start(int(std::clamp<qint64>(wait, 0, 1000)));
    m_state->pictureWakePending = true;
}

void PlayWorker::setBufferMs(int ms)
{
    const int next = std::clamp(ms, 0, 60000);
    {
        QMutexLocker lock(&m_state->mutex);
        // A longer buffer holds playout back by the difference, so it fills.
        m_state->baseWallMs += next - m_state->bufferMs;
        m_state->bufferMs = next;
        m_state->audio.setMaxSpanMs(PlayState::kMaxHeldMs + next);
        m_state->video.setMaxSpanMs(PlayState::kMaxHeldMs + next);
    }
    schedule(m_clock(), false);
    toSound([](SoundPlayout &sound) { sound.service(); });
}

void PlayWorker::setPaused(bool paused)
{
    const qint64 now = m_clock();
    {
        QMutexLocker lock(&m_state->mutex);
        PlayState &s = *m_state;
        if (paused == s.paused)
            return;
        s.paused = paused;
        if (!paused) {
            // Playout goes on from the first body still waiting.
            s.based = false;
            qint64 first = -1;
            if (!s.audio.empty())
                first = s.audio.front().timestampMs;
            if (!s.video.empty() && (first < 0 || s.video.front().timestampMs < first))
                first = s.video.front().timestampMs;
            if (first >= 0)
                s.rebase(quint32(first), now);
        }
    }
    toSound([paused](SoundPlayout &sound) { sound.setPaused(paused); });
    if (paused)
        m_timer->stop();
    else
        service();
}

void PlayWorker::setVolume(double volume)
{
    toSound([volume](SoundPlayout &sound) { sound.setVolume(volume); });
}

void PlayWorker::setTargetSize(QSize size, bool smooth)
{
    m_target = size;
    m_smooth = smooth;
    m_videoDecoder->setTargetSize(size, smooth);
}

PlayWorker::Counters PlayWorker::counters() const
{
    Counters counters;
    counters.soundPlayedMs = m_sound->playedMs();
    counters.soundDroppedMs = m_sound->droppedMs();
    counters.picturesDecoded = m_decoded.load();
    counters.picturesShown = m_shown.load();
    QMutexLocker lock(&m_state->mutex);
    counters.picturesDropped = m_dropped.load() + m_state->picturesPushedOut;
    return counters;
}

qint64 PlayWorker::audioClockMs() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->heard(m_clock()).heardMs;
}

qint64 PlayWorker::liveEdgeMs() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->edge;
}

} // namespace platform::media
