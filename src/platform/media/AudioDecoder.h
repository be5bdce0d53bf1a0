#pragma once

#include "platform/media/FfmpegPtr.h"
#include "platform/media/FlvAudioTag.h"
#include "platform/media/SoundResampler.h"

#include <QByteArray>

namespace platform::media {

// FLV audio bodies to 16-bit stereo samples at the output rate: Speex, Nellymoser, G.711,
// AAC (its sequence header configures the decoder), MP3, linear PCM and ADPCM.
class AudioDecoder
{
public:
    static constexpr int kOutputRate = SoundResampler::kOutputRate;
    static constexpr int kOutputChannels = SoundResampler::kOutputChannels;

    AudioDecoder();
    ~AudioDecoder();

    QByteArray decode(QByteArrayView body);
    bool failed() const { return m_failed; }
    // The codec the stream carries, once a body came.
    std::optional<FlvAudioTag::Format> format() const { return m_format; }

private:
    bool ensureDecoder(const FlvAudioTag &tag);
    QByteArray resample(const AVFrame *frame);

    CodecContextPtr m_context;
    std::optional<FlvAudioTag::Format> m_format;
    int m_rateIndex = -1;
    QByteArray m_config;
    FramePtr m_frame;
    PacketPtr m_packet;
    SoundResampler m_resampler;
    int m_errorsInRow = 0;
    bool m_failed = false;
};

} // namespace platform::media
