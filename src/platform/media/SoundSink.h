#pragma once

#include <QByteArray>

namespace platform::media {

// Where a played stream's sound goes, as its playout sees it: 16-bit stereo at the decoders'
// output rate, and how much of what was written has not been heard yet. The playout runs its
// audio clock from that, so a fake sink can drive it in tests.
class SoundSink
{
public:
    virtual ~SoundSink() = default;

    virtual void write(const QByteArray &pcm) = 0;
    // Sound written but not heard yet.
    virtual int queuedMs() const = 0;
    // What the sink holds while it plays steadily: the part of `queuedMs` that is its own delay
    // and not a backlog.
    virtual int nominalLatencyMs() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setPaused(bool paused) = 0;
    // Forgets what was written and not heard yet.
    virtual void clear() = 0;
};

} // namespace platform::media
