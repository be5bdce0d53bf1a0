/*
 * Takes the bodies that are due out of the shared state under its mutex, then decodes and writes
 * them with the lock released, so that decoding never holds up the other users of that state.
 * Afterwards it publishes where the written sound ends and how much is still queued, and arms a
 * single-shot timer for the next body. A body too far behind the live edge is decoded but left
 * out, and the splice covers the gap. A new generation in the shared state replaces the decoder
 * and empties the sink first.
 */
#include "platform/media/SoundPlayout.h"

#include "platform/media/AudioOutput.h"
#include "platform/media/PlayState.h"
#include "platform/media/SoundSink.h"

#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::media {

namespace {

// While a small lag is played off, every this many bodies one is left out.
constexpr int kCompressEvery = 4;

qint64 durationMs(const QByteArray &pcm)
{
    // Counts whole frames of two bytes per channel; a part of a millisecond is cut off.
    return qint64(pcm.size() / (AudioDecoder::kOutputChannels * 2)) * 1000 / AudioDecoder::kOutputRate;
}

} // namespace

SoundPlayout::SoundPlayout(std::shared_ptr<PlayState> state, Clock clock, std::unique_ptr<SoundSink> sink,
                           QObject *parent)
    : QObject(parent), m_state(std::move(state)), m_clock(std::move(clock)), m_ownedSink(std::move(sink)),
      m_timer(new QTimer(this)), m_decoder(std::make_unique<AudioDecoder>())
{
    // The device output is a child, so that it moves to the sound thread with it.
    m_sink = m_ownedSink ? m_ownedSink.get() : static_cast<SoundSink *>(new AudioOutput(this));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &SoundPlayout::service);
}

SoundPlayout::~SoundPlayout() = default;

void SoundPlayout::startGeneration(quint64 generation)
{
    m_servedGeneration = generation;
    m_decoder = std::make_unique<AudioDecoder>();
    m_endTs = -1;
    m_catchingUp = false;
    m_splice.reset();
    m_sink->clear();
}

void SoundPlayout::service()
{
    const qint64 now = m_clock();
    std::vector<BodyQueue::Body> due;
    qint64 edge;
    int target;
    quint64 generation;
    QByteArray config;
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->soundWakePending = false;
        if (m_state->paused)
            return;
        generation = m_state->generation;
        // Taken out under the lock, so it is decoded once only, ahead of the bodies that are due.
        config = std::exchange(m_state->droppedSoundConfig, {});
        m_state->followLiveEdge(now, kMarginMs);
        const qint64 clock = m_state->streamClock(now);
        while (!m_state->audio.empty() && m_state->audio.front().timestampMs <= clock)
            due.push_back(m_state->audio.pop());
        edge = m_state->audioEdge;
        target = m_state->bufferMs;
    }
    // Must come before the config is decoded, since it replaces the decoder that has to receive
    // it.
    if (generation != m_servedGeneration)
        startGeneration(generation);
    if (!config.isEmpty())
        m_decoder->decode(config);
    target += m_sink->nominalLatencyMs() + kMarginMs;
    qint64 frames = 0;
    for (const BodyQueue::Body &body : due) {
        // Decoded even when dropped: codecs carry state from one body to the next.
        const QByteArray pcm = m_decoder->decode(body.data);
        if (pcm.isEmpty())
            continue;
        const qint64 duration = durationMs(pcm);
        // How far behind the newest sound this body would be heard. A sink that ran dry holds
        // its own delay again once it starts.
        const qint64 queued = std::max(m_sink->queuedMs(), m_sink->nominalLatencyMs());
        // With a buffer of 100 ms and a sink delay of 40, the target is 200. A body at 4850 with
        // the edge at 5000 and 80 ms queued is 30 over, so one body in four is left out. Above 190
        // over, every body is left out until the excess is back to 0.
        const qint64 over = edge - qint64(body.timestampMs) + queued - target;
        if (over > kDropMarginMs - kMarginMs)
            m_catchingUp = true;
        else if (over <= 0)
            m_catchingUp = false;
        if (over > 0 && (m_catchingUp || ++m_compressed % kCompressEvery == 0)) {
            m_splice.leaveOut(pcm);
            m_droppedMs.fetch_add(duration);
            continue;
        }
        // After a silence there is nothing to join to.
        if (m_sink->queuedMs() == 0)
            m_splice.reset();
        m_sink->write(m_splice.join(pcm));
        m_endTs = qint64(body.timestampMs) + duration;
        m_playedMs.fetch_add(duration);
        frames += pcm.size() / (AudioDecoder::kOutputChannels * 2);
    }
    if (frames > 0)
        m_frames.fetch_add(frames);
    // Read together after the writes, so that the queue length published belongs to the time
    // published with it.
    const int queued = m_sink->queuedMs();
    const qint64 at = m_clock();
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->publishSound(m_servedGeneration, m_endTs, queued, m_sink->nominalLatencyMs(), at);
    }
    schedule(at);
}

void SoundPlayout::schedule(qint64 now)
{
    QMutexLocker lock(&m_state->mutex);
    if (m_state->paused || m_state->audio.empty()) {
        m_timer->stop();
        m_state->soundWakePending = false;
        return;
    }
    const qint64 wait = qint64(m_state->audio.front().timestampMs) - m_state->streamClock(now);
    // An overdue body gives a wait of 0; a distant one is looked at again after a second at the
    // latest.
    m_timer->start(int(std::clamp<qint64>(wait, 0, 1000)));
    m_state->soundWakePending = true;
}

void SoundPlayout::setPaused(bool paused)
{
    // The shared state's own pause flag must be cleared before resuming here: `service` returns
    // early while it is set and would leave the timer unarmed.
    m_sink->setPaused(paused);
    if (paused)
        m_timer->stop();
    else
        service();
}

void SoundPlayout::setVolume(double volume)
{
    m_sink->setVolume(volume);
}

} // namespace platform::media
