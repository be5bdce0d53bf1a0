#pragma once

#include <QByteArray>

namespace platform::media {

// Joins played sound across bodies left out (a lag played off faster, a stall's backlog
// dropped) without a click: the first body left out carries on from what was played last, so
// the next body played fades in over its start, from it to itself. Sound is interleaved 16-bit
// samples of `channels` channels.
class SoundSplice
{
public:
    explicit SoundSplice(int channels) : m_channels(channels) {}

    // A body left out; only the first since the last one played counts.
    void leaveOut(const QByteArray &pcm);
    // The body to play in place of `pcm`: with its start faded in over the first body left out.
    QByteArray join(QByteArray pcm);
    void reset() { m_leftOut.clear(); }

private:
    int m_channels;
    QByteArray m_leftOut;
};

} // namespace platform::media
