#include "platform/media/SoundResampler.h"

#include <algorithm>
#include <numeric>

extern "C" {
#include <libavutil/opt.h>
}

namespace platform::media {

namespace {

// The resampler's filter phases (its default phase shift of 10).
constexpr int kPhases = 1 << 10;

} // namespace

QByteArray SoundResampler::convert(const AVFrame *frame)
{
    if (frame->nb_samples <= 0 || frame->sample_rate <= 0)
        return {};
    const int channels = frame->ch_layout.nb_channels;
    if (!m_swr || m_rate != frame->sample_rate || m_format != frame->format || m_channels != channels) {
        SwrContext *swr = nullptr;
        // Both start zeroed: copying into a layout first frees what it holds, and stack garbage
        // taken for a custom channel map would be freed as a pointer.
        AVChannelLayout out{};
        av_channel_layout_default(&out, kOutputChannels);
        AVChannelLayout in{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || channels <= 0)
            av_channel_layout_default(&in, std::max(1, channels));
        else
            av_channel_layout_copy(&in, &frame->ch_layout);
        const bool made = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, kOutputRate, &in,
                                              AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr)
            >= 0;
        // Where the two rates' ratio fits the filter's phases exactly (every rate a stream
        // sends here: 8, 11.025, 16, 22.05, 32, 44.1 and 48 kHz), every output sample falls on a
        // phase and interpolating between two phases only computes a second sum weighted 0:
        // nearly a third of the resampler's work, for the same samples.
        if (made && kOutputRate / std::gcd(kOutputRate, frame->sample_rate) <= kPhases)
            av_opt_set_int(swr, "linear_interp", 0, 0);
        if (!made || swr_init(swr) < 0) {
            swr_free(&swr);
            av_channel_layout_uninit(&in);
            return {};
        }
        av_channel_layout_uninit(&in);
        m_swr.reset(swr);
        m_rate = frame->sample_rate;
        m_format = frame->format;
        m_channels = channels;
    }
    const int capacity = int(swr_get_out_samples(m_swr.get(), frame->nb_samples));
    if (capacity <= 0)
        return {};
    QByteArray out(qsizetype(capacity) * kOutputChannels * 2, Qt::Uninitialized);
    uint8_t *target[1] = {reinterpret_cast<uint8_t *>(out.data())};
    const int made = swr_convert(m_swr.get(), target, capacity, const_cast<const uint8_t **>(frame->extended_data),
                                 frame->nb_samples);
    out.resize(made > 0 ? qsizetype(made) * kOutputChannels * 2 : 0);
    return out;
}

} // namespace platform::media
