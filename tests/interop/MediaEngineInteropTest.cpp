/*
 * Checks the media engine against ffmpeg and ffprobe, with a local nginx relaying the streams
 * between them. In one direction synthetic devices feed a MediaPublisher, whose tags go out
 * through a StreamPeer, and ffprobe reports what it reads. In the other direction ffmpeg publishes
 * a test pattern and tone, and the received tags go through a StreamPlayer to a VideoSurface whose
 * picture is examined. Both directions run once per codec and share a fixture that skips the test
 * when a tool is absent.
 */
#include "fixtures/SignalWait.h"
#include "interop/ExternalTool.h"
#include "interop/NginxRtmpServer.h"
#include "interop/StreamPeer.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/MediaPublisher.h"
#include "platform/media/Microphone.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"

#include "support/Pictures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace interop;
using namespace platform::media;

namespace {

class MediaEngineInterop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp() keeps the test body from running, but GoogleTest still calls
        // TearDown().
        if (const QString reason = nginx.missingReason(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        if (!ffmpeg.isAvailable() || !ffprobe.isAvailable())
            GTEST_SKIP() << "ffmpeg or ffprobe is not installed";
        ASSERT_TRUE(nginx.start()) << nginx.error().toStdString();
        MediaDevices::setSyntheticDevices({"Synthetic camera"}, {"Synthetic microphone"});
    }
    // The device backend is a setting of the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { MediaDevices::setBackend(MediaDevices::Backend::System); }

    NginxRtmpServer nginx;
    ExternalTool ffmpeg{QStringLiteral("ffmpeg")};
    ExternalTool ffprobe{QStringLiteral("ffprobe")};
};

struct ProbeCase
{
    const char *name;
    const char *micCodec;       // the configured codec name
    const char *probedAudio;    // what ffprobe calls it
};

class OurPublisherProbed : public MediaEngineInterop, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(OurPublisherProbed, FfprobeReadsBaselineH264AndTheConfiguredSpeechCodec)
{
    const ProbeCase &c = GetParam();
    const auto camera = MediaDevices::camera(0);
    camera->setMode(320, 240, 15);
    camera->setKeyFrameInterval(15);
    const auto microphone = MediaDevices::microphone(-1, true);
    microphone->setCodec(AudioCodecInfo::fromName(c.micCodec));
    // With the level at 0 no sound falls below the threshold, so audio keeps flowing and the probe
    // can find its codec.
    microphone->setSilenceLevel(0, 2000);

    StreamPeer peer;
    ASSERT_TRUE(peer.open(nginx.url())) << peer.connectionCodes.join(", ").toStdString();
    MediaPublisher publisher;
    publisher.attachCamera(camera);
    publisher.attachMicrophone(microphone);
    // Connected before start(), so that the first tags, which a decoder needs to begin, are not
    // lost.
    QObject::connect(&publisher, &MediaPublisher::videoTag, peer.stream.get(), &platform::net::NetStream::sendVideo);
    QObject::connect(&publisher, &MediaPublisher::audioTag, peer.stream.get(), &platform::net::NetStream::sendAudio);
    peer.stream->publish(QStringLiteral("ours"));
    // Media is sent only after the server has accepted the publication, hence the wait before
    // start().
    ASSERT_TRUE(peer.waitForCode(QStringLiteral("NetStream.Publish.Start")));
    publisher.start();

    // A live stream has no end, so the limits make ffprobe stop by itself: 3000000 microseconds
    // are 3 seconds of analysis, and 500000 bytes the most it reads to probe.
    auto probe = ffprobe.start({"-v", "error", "-rtmp_live", "live", "-analyzeduration", "3000000", "-probesize", "500000", "-show_streams", "-of", "json", nginx.url(QStringLiteral("ours"))});
    ASSERT_TRUE(probe->waitForStarted(10000));
    // The publishing peer hears nothing from the server while it sends, so the probe's own end
    // has to wake the wait.
    ASSERT_TRUE(fixtures::waitFor(probe.get(), &QProcess::finished, [&] { return probe->state() == QProcess::NotRunning; }, 30000))
        << "ffprobe did not finish";
    const QByteArray output = probe->readAllStandardOutput();
    const QJsonArray streams = QJsonDocument::fromJson(output).object().value("streams").toArray();
    QJsonObject video, audio;
    for (const QJsonValue &stream : streams) {
        // The order of the streams is not fixed, so each is filed by its type. If one is absent
        // its object stays empty and the checks below fail.
        const QJsonObject object = stream.toObject();
        (object.value("codec_type") == "video" ? video : audio) = object;
    }
    EXPECT_EQ(video.value("codec_name").toString(), "h264") << output.toStdString();
    EXPECT_TRUE(video.value("profile").toString().contains("Baseline")) << output.toStdString();
    // ffprobe gives the H.264 level as ten times its number, so 22 means level 2.2.
    EXPECT_EQ(video.value("level").toInt(), 22);
    EXPECT_EQ(video.value("width").toInt(), 320);
    EXPECT_EQ(video.value("height").toInt(), 240);
    EXPECT_EQ(audio.value("codec_name").toString(), c.probedAudio) << output.toStdString();
    publisher.stop();
}

// The case name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Codecs, OurPublisherProbed,
                         ::testing::Values(ProbeCase{"Speex", "SPEEX", "speex"},
                                           ProbeCase{"Nellymoser", "NELLYMOSER", "nellymoser"},
                                           ProbeCase{"ALaw", "PCMA", "pcm_alaw"},
                                           ProbeCase{"MuLaw", "PCMU", "pcm_mulaw"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct PlayCase
{
    const char *name;
    QStringList codecArguments;
};

class TheirStreamOnOurSurface : public MediaEngineInterop, public ::testing::WithParamInterface<PlayCase> {};

// The SMPTE bars' top row, left to right: grey, yellow, cyan, green, magenta, red, blue.
bool showsSmpteBars(const QImage &picture)
{
    // The bars have 75 % amplitude, and 0.75 * 255 is about 191.
    static const QList<QRgb> bars{qRgb(191, 191, 191), qRgb(191, 191, 0), qRgb(0, 191, 191), qRgb(0, 191, 0),
                                  qRgb(191, 0, 191),   qRgb(191, 0, 0),   qRgb(0, 0, 191)};
    const int y = picture.height() / 3;
    for (int i = 0; i < bars.size(); ++i) {
        // Samples the centre of each of seven equal bars. At a width of 320 the first is at 320 *
        // 1 / 14 = 22 and the last at 320 * 13 / 14 = 297, well away from the blurred edges.
        const QRgb got = picture.pixel(picture.width() * (2 * i + 1) / 14, y);
        // Lossy coding and colour conversion shift the values a little; 40 allows for that and
        // still tells 191 from 0.
        if (std::abs(qRed(got) - qRed(bars[i])) > 40 || std::abs(qGreen(got) - qGreen(bars[i])) > 40
            || std::abs(qBlue(got) - qBlue(bars[i])) > 40)
            return false;
    }
    return true;
}

TEST_P(TheirStreamOnOurSurface, SurfaceShowsTheSourcePatternAndSoundReachesTheSink)
{
    const PlayCase &c = GetParam();
    StreamPeer peer;
    ASSERT_TRUE(peer.open(nginx.url())) << peer.connectionCodes.join(", ").toStdString();
    StreamPlayer player;
    VideoSurface surface;
    surface.resize(320, 240);
    surface.attachStream(&player);
    QObject::connect(peer.stream.get(), &platform::net::NetStream::videoReceived, &player, &StreamPlayer::pushVideo);
    QObject::connect(peer.stream.get(), &platform::net::NetStream::audioReceived, &player, &StreamPlayer::pushAudio);
    peer.stream->play(QStringLiteral("theirs"));

    // "-re" sends at natural speed like a live source, and 30 seconds outlast the 20 second wait
    // below, so a source that has ended by then has failed.
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                          "smptebars=size=320x240:rate=15", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                          "-t", "30"};
    arguments << c.codecArguments << "-f" << "flv" << nginx.url(QStringLiteral("theirs"));
    auto source = ffmpeg.start(arguments);
    ASSERT_TRUE(source->waitForStarted(10000));
    const bool shown = peer.waitUntil(
        [&] {
            // Half a second of sound is 22050 frames at 44100 per second. The second condition
            // ends the wait early when ffmpeg quits.
            return (surface.picturesShown() >= 10 && player.soundFramesPlayed() >= 44100 / 2)
                || source->state() == QProcess::NotRunning;
        },
        20000);
    // The wait also succeeds when ffmpeg has quit, so the process must still be running for the
    // counts to mean anything.
    ASSERT_TRUE(shown && source->state() == QProcess::Running)
        << "pictures " << surface.picturesShown() << ", sound frames " << player.soundFramesPlayed()
        << "; ffmpeg: " << source->readAllStandardError().toStdString();
    const QImage grabbed = surface.grab().toImage();
    EXPECT_TRUE(showsSmpteBars(grabbed));
    EXPECT_FALSE(player.videoFailed());
    testsupport::savePicture(&surface, QStringLiteral("VideoSurface_%1").arg(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, TheirStreamOnOurSurface,
    ::testing::Values(PlayCase{"H264Aac",
                               {"-c:v", "libx264", "-profile:v", "baseline", "-pix_fmt", "yuv420p", "-g", "15", "-c:a",
                                "aac", "-ac", "2"}},
                      PlayCase{"SorensonMp3", {"-c:v", "flv", "-g", "15", "-q:v", "3", "-c:a", "libmp3lame", "-ar", "44100"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
