#pragma once

#include <QtGlobal>

namespace platform::media {

// A sound card as a clock: what is written plays at real time after what is still queued, and
// nothing plays while paused. Stands in for the device where there is none, so that playout
// keeps its pace and its audio clock.
class SoundDrain
{
public:
    void add(qint64 nowMs, qint64 durationUs);
    qint64 queuedMs(qint64 nowMs) const;
    void setPaused(qint64 nowMs, bool paused);
    void clear(qint64 nowMs);

private:
    qint64 endUs(qint64 nowMs) const;

    qint64 m_endUs = 0;         // when the last written sound has been heard
    bool m_paused = false;
    qint64 m_heldUs = 0;        // while paused: what was queued when the pause began
};

} // namespace platform::media
