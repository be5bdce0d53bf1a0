#pragma once

#include "platform/media/FfmpegPtr.h"

#include <QByteArray>

namespace platform::media {

// Decoded sound frames to the players' output format: 16-bit interleaved stereo at 44.1 kHz.
// Follows the input when a stream changes its rate, sample format or channels midway.
class SoundResampler
{
public:
    static constexpr int kOutputRate = 44100;
    static constexpr int kOutputChannels = 2;

    QByteArray convert(const AVFrame *frame);

private:
    SwrPtr m_swr;
    int m_rate = 0;
    int m_format = -1;
    int m_channels = 0;
};

} // namespace platform::media
