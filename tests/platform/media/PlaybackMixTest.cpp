#include "platform/media/AudioOutput.h"
#include "platform/media/PlaybackMix.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::media::AudioOutput;
using platform::media::PlaybackMix;

namespace {

QByteArray steadySound(int frames, int channels, qint16 value)
{
    QByteArray pcm(qsizetype(frames) * channels * 2, '\0');
    auto *samples = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < frames * channels; ++i)
        samples[i] = value;
    return pcm;
}

qint16 sampleAt(const QByteArray &pcm, int index)
{
    return reinterpret_cast<const qint16 *>(pcm.constData())[index];
}

// A microphone listening for the duration of a test.
struct ListeningMicrophone
{
    ListeningMicrophone() { PlaybackMix::instance().addListener(); }
    ~ListeningMicrophone() { PlaybackMix::instance().removeListener(); }
};

} // namespace

TEST(PlaybackMixTest, KeepsNothingWhileNoMicrophoneListens)
{
    int a = 0;
    PlaybackMix::instance().add(&a, steadySound(441, 2, 8000), 44100, 2, 1.0);
    ListeningMicrophone microphone;
    const QByteArray reference = PlaybackMix::instance().take(16000, 160);
    ASSERT_EQ(reference.size(), 320);
    EXPECT_EQ(sampleAt(reference, 0), 0);
    EXPECT_EQ(sampleAt(reference, 159), 0);
}

TEST(PlaybackMixTest, SumsEveryStreamAtItsVolumeAndRateIntoTheMicrophonesRate)
{
    ListeningMicrophone microphone;
    int a = 0, b = 0;
    PlaybackMix::instance().add(&a, steadySound(441, 2, 8000), 44100, 2, 1.0);     // 10 ms stereo
    PlaybackMix::instance().add(&b, steadySound(221, 1, 4000), 22050, 1, 0.5);     // 10 ms mono, half volume
    const QByteArray reference = PlaybackMix::instance().take(16000, 160);         // 10 ms at 16 kHz
    for (int i : {0, 80, 150})
        EXPECT_NEAR(sampleAt(reference, i), 10000, 2) << i;
    // Taken sound is gone; a stream that goes on continues where it was.
    PlaybackMix::instance().add(&a, steadySound(441, 2, -3000), 44100, 2, 1.0);
    const QByteArray next = PlaybackMix::instance().take(16000, 160);
    EXPECT_NEAR(sampleAt(next, 80), -3000, 2);
    EXPECT_EQ(sampleAt(PlaybackMix::instance().take(16000, 160), 80), 0);
    PlaybackMix::instance().remove(&a);
    PlaybackMix::instance().remove(&b);
}

TEST(PlaybackMixTest, AStreamsOutputFeedsTheMixAtItsVolume)
{
    ListeningMicrophone microphone;
    {
        AudioOutput output;
        output.setVolume(0.5);
        output.write(steadySound(441, 2, 10000));
    }
    EXPECT_NEAR(sampleAt(PlaybackMix::instance().take(44100, 441), 200), 5000, 2);
}

// The echo canceller's reference must hold the sound when the loudspeaker plays it, not when it
// is handed to the sink: sound written behind what the sink still holds joins the mix later.
TEST(PlaybackMixTest, SoundJoinsTheMixWhenItsSinkPlaysIt)
{
    ListeningMicrophone microphone;
    int a = 0;
    PlaybackMix::instance().add(&a, steadySound(441, 2, 8000), 44100, 2, 1.0, 50);
    EXPECT_EQ(sampleAt(PlaybackMix::instance().take(44100, 2205), 1000), 0);
    EXPECT_NEAR(sampleAt(PlaybackMix::instance().take(44100, 441), 200), 8000, 2);
    EXPECT_EQ(PlaybackMix::instance().sinkLatencyMs(), 50);
    PlaybackMix::instance().remove(&a);

    // An output without a device plays against the clock: half a second written, the second
    // write is heard only after it (unless this thread stood still for 400 ms).
    AudioOutput output;
    output.write(steadySound(22050, 2, 10000));
    EXPECT_NEAR(sampleAt(PlaybackMix::instance().take(44100, 22050), 11000), 10000, 2);
    output.write(steadySound(441, 2, -3000));
    const QByteArray early = PlaybackMix::instance().take(44100, 4410);
    EXPECT_EQ(sampleAt(early, 220), 0);
    EXPECT_EQ(sampleAt(early, 4000), 0);
    EXPECT_GE(PlaybackMix::instance().sinkLatencyMs(), 400);
}
