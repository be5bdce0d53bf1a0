/*
 * Keeps the stream clock and works out which stream time is being heard. `rebase` ties a timestamp
 * to wall time, `followLiveEdge` only moves the clock forward, and `heard` extrapolates from the
 * last `publishSound`. Callers hold the mutex.
 */
#include "platform/media/PlayState.h"

#include <algorithm>

namespace platform::media {

PlayState::PlayState() : audio(kMaxAudioBytes, kMaxHeldMs), video(kMaxVideoBytes, kMaxHeldMs) {}

void PlayState::rebase(quint32 timestampMs, qint64 now)
{
    based = true;
    baseTs = timestampMs;
    baseWallMs = now + bufferMs;
}

void PlayState::startOver()
{
    audio.clear();
    video.clear();
    based = false;
    audioEdge = edge = -1;
    soundWakePending = pictureWakePending = false;
}

void PlayState::followLiveEdge(qint64 now, qint64 marginMs)
{
    // With the clock at 4000, edge 4500, buffer 200 and margin 100, the lead of 500 exceeds 300,
    // so the clock moves to 4300.
    if (based && edge - streamClock(now) > bufferMs + marginMs)
        baseWallMs = now + baseTs - (edge - bufferMs);
}

void PlayState::publishSound(quint64 ofGeneration, qint64 endTs, int queuedMs, int sinkLatencyMs, qint64 now)
{
    m_sinkLatencyMs = sinkLatencyMs;
    m_soundGeneration = ofGeneration;
    m_soundEndTs = endTs;
    m_soundQueuedMs = queuedMs;
    m_soundAtMs = now;
}

PlayState::Heard PlayState::heard(qint64 now) const
{
    // Sound of an earlier stream, or none written yet in this one.
    if (m_soundGeneration != generation || m_soundEndTs < 0)
        return {};
    // If 300 ms were queued up to 8000, then 100 ms later 200 remain and 7800 is heard; after 400
    // ms it stays at 8000, not playing.
    const qint64 queued = m_soundQueuedMs - std::max<qint64>(0, now - m_soundAtMs);
    return {m_soundEndTs, m_soundEndTs - std::max<qint64>(0, queued), queued > 0, m_sinkLatencyMs};
}

} // namespace platform::media
