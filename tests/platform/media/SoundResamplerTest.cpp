#include "platform/media/FfmpegPtr.h"
#include "platform/media/SoundResampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using platform::media::FramePtr;
using platform::media::SoundResampler;

namespace {

// 20 ms frames of mono 16-bit sound at `rate`: a tone and a faster wobble, so that every
// filter phase sees changing samples.
std::vector<FramePtr> frames(int rate, int count)
{
    std::vector<FramePtr> made;
    const int samples = rate / 50;
    for (int k = 0; k < count; ++k) {
        FramePtr frame(av_frame_alloc());
        frame->format = AV_SAMPLE_FMT_S16;
        frame->sample_rate = rate;
        frame->nb_samples = samples;
        av_channel_layout_default(&frame->ch_layout, 1);
        av_frame_get_buffer(frame.get(), 0);
        auto *pcm = reinterpret_cast<int16_t *>(frame->data[0]);
        for (int i = 0; i < samples; ++i) {
            const double t = double(k * samples + i);
            pcm[i] = int16_t(8000 * std::sin(t * 2 * M_PI * 440 / rate) + 3000 * std::sin(t * 0.37));
        }
        made.push_back(std::move(frame));
    }
    return made;
}

// What the library's resampler makes of the frames with its own settings.
QByteArray reference(const std::vector<FramePtr> &input)
{
    SwrContext *swr = nullptr;
    AVChannelLayout out{};
    av_channel_layout_default(&out, SoundResampler::kOutputChannels);
    swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, SoundResampler::kOutputRate, &input.front()->ch_layout,
                        AV_SAMPLE_FMT_S16, input.front()->sample_rate, 0, nullptr);
    swr_init(swr);
    QByteArray made;
    for (const FramePtr &frame : input) {
        const int capacity = swr_get_out_samples(swr, frame->nb_samples);
        QByteArray pcm(capacity * SoundResampler::kOutputChannels * 2, Qt::Uninitialized);
        uint8_t *target[1] = {reinterpret_cast<uint8_t *>(pcm.data())};
        const int n = swr_convert(swr, target, capacity, const_cast<const uint8_t **>(frame->extended_data),
                                  frame->nb_samples);
        made.append(pcm.left(n * SoundResampler::kOutputChannels * 2));
    }
    swr_free(&swr);
    return made;
}

} // namespace

// The resampler leaves out the work that changes no sample: at every rate its output is the
// library's own, sample for sample, rates whose ratio to the output's needs interpolation too.
TEST(SoundResamplerTest, MakesTheSamplesOfTheLibrarysOwnResamplingAtEveryRate)
{
    for (int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 5512}) {
        SCOPED_TRACE(rate);
        const std::vector<FramePtr> input = frames(rate, 100);
        SoundResampler resampler;
        QByteArray made;
        for (const FramePtr &frame : input)
            made.append(resampler.convert(frame.get()));
        const QByteArray expected = reference(input);
        ASSERT_GT(expected.size(), 0);
        EXPECT_EQ(made.size(), expected.size());
        EXPECT_TRUE(made == expected);
    }
}
