/*
 * Keeps one end time for all sound written, so the queue drains as the caller's clock moves on,
 * with no timer.
 */
#include "platform/media/SoundDrain.h"

#include <algorithm>

namespace platform::media {

qint64 SoundDrain::endUs(qint64 nowMs) const
{
    return m_paused ? nowMs * 1000 + m_heldUs : std::max(m_endUs, nowMs * 1000);
}

void SoundDrain::add(qint64 nowMs, qint64 durationUs)
{
    if (m_paused)
        m_heldUs += durationUs;
    else
        m_endUs = endUs(nowMs) + durationUs;
}

qint64 SoundDrain::queuedMs(qint64 nowMs) const
{
    return (endUs(nowMs) - nowMs * 1000) / 1000;
}

void SoundDrain::setPaused(qint64 nowMs, bool paused)
{
    if (paused == m_paused)
        return;
    // Pausing at 1200 ms with the end at 1500 holds 300 ms; resuming at 2000 puts the end at 2300.
    if (paused)
        m_heldUs = endUs(nowMs) - nowMs * 1000;
    else
        m_endUs = nowMs * 1000 + m_heldUs;
    m_paused = paused;
}

void SoundDrain::clear(qint64 nowMs)
{
    m_endUs = nowMs * 1000;
    m_heldUs = 0;
}

} // namespace platform::media
