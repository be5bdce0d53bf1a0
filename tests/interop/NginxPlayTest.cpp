/*
 * Checks that streams published by ffmpeg through a local nginx reach our RTMP client intact. The
 * client asks to play before the publisher exists, then collects audio and video messages while
 * ffmpeg sends a test pattern and a tone in real time. Each collected body is unpacked as an FLV
 * tag and its codec compared with the one ffmpeg was told to use. Timestamps and the first key
 * frame are checked as well.
 */
#include "interop/ExternalTool.h"
#include "interop/NginxRtmpServer.h"
#include "interop/StreamPeer.h"
#include "platform/media/FlvAudioTag.h"
#include "platform/media/FlvVideoTag.h"

#include <gtest/gtest.h>

using namespace interop;
using platform::media::FlvAudioTag;
using platform::media::FlvVideoTag;

namespace {

struct PublishCase
{
    const char *name;
    QStringList codecArguments;         // ffmpeg's codec options for the test pattern and tone
    FlvVideoTag::Codec video;
    FlvAudioTag::Format audio;
};

class FfmpegPublishesWePlay : public ::testing::TestWithParam<PublishCase> {};

// Timestamps of one kind of media never go back and do move on.
void expectRising(const QList<StreamPeer::Media> &media, const char *kind)
{
    // Must come first, because first() and last() below need at least one element.
    ASSERT_FALSE(media.isEmpty()) << kind;
    // Equal neighbours are accepted, since two messages may fall in the same millisecond; only a
    // step back fails.
    for (qsizetype i = 1; i < media.size(); ++i)
        ASSERT_GE(media[i].timestampMs, media[i - 1].timestampMs) << kind << " message " << i;
    // Catches a stream whose timestamps all stay the same, which the loop above lets through.
    EXPECT_GT(media.last().timestampMs, media.first().timestampMs) << kind;
}

} // namespace

TEST_P(FfmpegPublishesWePlay, AudioAndVideoArriveWithTheirCodecIdsAndRisingTimestamps)
{
    const PublishCase &c = GetParam();
    NginxRtmpServer nginx;
    if (const QString reason = nginx.missingReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const ExternalTool ffmpeg(QStringLiteral("ffmpeg"));
    if (!ffmpeg.isAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_TRUE(nginx.start()) << nginx.error().toStdString();

    // Our player asks first and waits for the publisher, as a room's viewers do.
    StreamPeer player;
    ASSERT_TRUE(player.open(nginx.url())) << player.connectionCodes.join(", ").toStdString();
    player.stream->play(QStringLiteral("theirs"));

    // The 30 seconds of material are longer than the 20 second wait, so ffmpeg should still be
    // sending when enough has arrived.
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                          "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                          "-t", "30"};
    arguments << c.codecArguments << "-f" << "flv" << nginx.url(QStringLiteral("theirs"));
    auto publisher = ffmpeg.start(arguments);
    ASSERT_TRUE(publisher->waitForStarted(10000));

    const bool enough = player.waitUntil(
        [&] {
            // Both kinds must reach 15 messages; an early exit of ffmpeg ends the wait too, which
            // is why its state is checked again afterwards.
            return (player.audio.size() >= 15 && player.video.size() >= 15)
                || publisher->state() == QProcess::NotRunning;
        },
        20000);
    ASSERT_TRUE(enough && publisher->state() == QProcess::Running)
        << "audio " << player.audio.size() << ", video " << player.video.size() << "; ffmpeg: "
        << publisher->readAllStandardError().toStdString();

    for (const StreamPeer::Media &m : std::as_const(player.video)) {
        const auto tag = FlvVideoTag::unpack(m.body);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->codec, c.video);
    }
    for (const StreamPeer::Media &m : std::as_const(player.audio)) {
        const auto tag = FlvAudioTag::unpack(m.body);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->format, c.audio);
    }
    // A decoder can start only at a key frame, so a viewer who was waiting must get one first.
    EXPECT_TRUE(FlvVideoTag::unpack(player.video.first().body)->isKeyFrame());
    expectRising(player.video, "video");
    expectRising(player.audio, "audio");
    EXPECT_TRUE(player.codes.contains("NetStream.Play.Start")) << player.codes.join(", ").toStdString();
}

// The options and the expected tag codecs must be changed together. Speex is sent at 16000 Hz and
// Nellymoser at 8000 Hz, both mono; the latter has its own format value for 8 kHz mono.
INSTANTIATE_TEST_SUITE_P(
    Codecs, FfmpegPublishesWePlay,
    ::testing::Values(
        PublishCase{"H264Speex",
                    {"-c:v", "libx264", "-profile:v", "baseline", "-pix_fmt", "yuv420p", "-g", "10", "-c:a", "libspeex",
                     "-ar", "16000", "-ac", "1"},
                    FlvVideoTag::Codec::Avc,
                    FlvAudioTag::Format::Speex},
        PublishCase{"SorensonNellymoser",
                    {"-c:v", "flv", "-g", "10", "-c:a", "nellymoser", "-ar", "8000", "-ac", "1"},
                    FlvVideoTag::Codec::SorensonH263,
                    FlvAudioTag::Format::Nellymoser8kMono}),
    [](const auto &info) { return std::string(info.param.name); });
