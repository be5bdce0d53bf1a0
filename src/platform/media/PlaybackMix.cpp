/*
 * Mixes the sound of several outputs into one mono ring of samples and hands it out again at
 * whatever rate a taker asks for. Each output has a cursor, an absolute sample position where its
 * next sound goes, while one shared read position marks what has been taken. Positions only grow
 * until the last listener leaves, and are reduced modulo the capacity just to index the ring. One
 * mutex guards ring, cursors and positions; the listener count and the latency are atomics, so
 * they can be read without it.
 */
#include "platform/media/PlaybackMix.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace platform::media {

PlaybackMix &PlaybackMix::instance()
{
    static PlaybackMix mix;
    return mix;
}

void PlaybackMix::add(const void *output, const QByteArray &pcm, int rate, int channels, double volume, int delayMs)
{
    if (!hasListeners() || rate <= 0 || channels <= 0 || !std::isfinite(volume))
        return;
    // The limit works out at 500 ms, half the ring, so that delayed sound still finds room ahead
    // of the read position.
    delayMs = std::clamp(delayMs, 0, 1000 * kCapacity / kRate / 2);
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype frames = pcm.size() / (2 * channels);
    // Dividing by the channel count turns the sum of a frame into its average, and 32768 brings it
    // to the range -1 to 1.
    const float gain = float(std::clamp(volume, 0.0, 1.0) / (32768.0 * channels));
    QMutexLocker lock(&m_mutex);
    auto cursor = std::find_if(m_cursors.begin(), m_cursors.end(), [output](const Cursor &c) { return c.output == output; });
    if (cursor == m_cursors.end()) {
        m_cursors.append({output, m_readPosition, 0});
        cursor = m_cursors.end() - 1;
    }
    cursor->delayMs = delayMs;
    int longest = 0;
    for (const Cursor &other : std::as_const(m_cursors))
        longest = std::max(longest, other.delayMs);
    m_latencyMs = longest;
    // An output that fell behind what was taken starts again where its sink plays now.
    qint64 position = std::max(cursor->position, m_readPosition + qint64(delayMs) * kRate / 1000);
    // Ring slots per input frame: 2 at 22050 Hz, so each frame fills two slots, and about 0.92 at
    // 48000 Hz, so now and then a frame fills none.
    const double step = double(kRate) / rate;
    for (qsizetype frame = 0; frame < frames; ++frame) {
        float mono = 0;
        for (int channel = 0; channel < channels; ++channel)
            mono += samples[frame * channels + channel];
        mono *= gain;
        // A frame's end is computed exactly as the next frame's start, so rounding leaves no gap
        // and no slot is added twice.
        const qint64 first = position + qint64(std::llround(frame * step));
        const qint64 last = position + qint64(std::llround((frame + 1) * step));
        for (qint64 at = first; at < last; ++at) {
            if (at - m_readPosition >= kCapacity)
                break;   // a full second waits untaken: later sound is dropped
            m_ring[at % kCapacity] += mono;
        }
    }
    position += qint64(std::llround(frames * step));
    cursor->position = std::min(position, m_readPosition + kCapacity);
    m_end = std::max(m_end, cursor->position);
}

void PlaybackMix::remove(const void *output)
{
    QMutexLocker lock(&m_mutex);
    m_cursors.erase(std::remove_if(m_cursors.begin(), m_cursors.end(), [output](const Cursor &c) { return c.output == output; }),
                    m_cursors.end());
}

void PlaybackMix::addListener()
{
    m_listeners.fetch_add(1);
}

void PlaybackMix::removeListener()
{
    // The old count of 1 means the last listener just left, so the next one starts with an empty
    // mix.
    if (m_listeners.fetch_sub(1) == 1) {
        QMutexLocker lock(&m_mutex);
        std::fill(m_ring.begin(), m_ring.end(), 0.0f);
        m_readPosition = m_end = 0;
        m_cursors.clear();
        m_fraction = 0;
    }
}

QByteArray PlaybackMix::take(int rate, int samples)
{
    QByteArray out(qsizetype(std::max(0, samples)) * 2, '\0');
    if (rate <= 0 || samples <= 0)
        return out;
    auto *target = reinterpret_cast<qint16 *>(out.data());
    QMutexLocker lock(&m_mutex);
    const double step = double(kRate) / rate;
    // Starting from the carried fraction keeps the pitch steady across calls: at 16000 Hz, 100
    // samples advance 275.625 slots, so 275 are consumed and 0.625 is kept.
    double at = m_fraction;
    for (int i = 0; i < samples; ++i, at += step) {
        const qint64 index = m_readPosition + qint64(at);
        const float value = index < m_end ? m_ring[index % kCapacity] : 0.0f;
        // Several loud outputs can add up to more than full scale, hence the clamp.
        target[i] = qint16(std::clamp(std::lround(value * 32768.0f), -32768L, 32767L));
    }
    // Hand the taken part of the ring back, cleared, for the sound still to come.
    const qint64 consumed = qint64(at);
    for (qint64 index = m_readPosition; index < m_readPosition + std::min<qint64>(consumed, kCapacity); ++index)
        m_ring[index % kCapacity] = 0.0f;
    m_readPosition += consumed;
    m_fraction = at - double(consumed);
    // Taking moves on even when nothing played, so the end must not stay behind the read position.
    m_end = std::max(m_end, m_readPosition);
    return out;
}

} // namespace platform::media
