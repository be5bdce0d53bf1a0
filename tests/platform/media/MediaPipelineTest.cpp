#include "MediaTestSupport.h"
#include "support/NothingHappens.h"
#include "support/WaitUntil.h"

#include "platform/device/FakeClock.h"
#include "platform/media/Camera.h"
#include "platform/media/FlvAudioTag.h"
#include "platform/media/FlvVideoTag.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/MediaPublisher.h"
#include "platform/media/MediaThreads.h"
#include "platform/media/Microphone.h"
#include "platform/media/QtAudioSource.h"
#include "platform/media/QtVideoSource.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoEncoder.h"
#include "platform/media/VideoSurface.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <gtest/gtest.h>

using namespace platform::media;
using testsupport::waitUntil;

namespace {

class MediaPipeline : public ::testing::Test
{
protected:
    void SetUp() override { MediaDevices::setSyntheticDevices({"Cam A", "Cam B"}, {"Mic A"}); }
    void TearDown() override { MediaDevices::setBackend(MediaDevices::Backend::System); }
};

TEST_F(MediaPipeline, DevicesAreListedAndTheSameObjectComesBack)
{
    EXPECT_EQ(MediaDevices::cameraNames(), QStringList({"Cam A", "Cam B"}));
    const auto camera = MediaDevices::camera(1);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->name(), "Cam B");
    EXPECT_EQ(MediaDevices::camera(1), camera);
    EXPECT_EQ(MediaDevices::camera(-1)->index(), 0);
    EXPECT_FALSE(MediaDevices::camera(2));
    EXPECT_FALSE(MediaDevices::microphone(1, true));
    EXPECT_FALSE(camera->muted());

    MediaDevices::setSyntheticDevices({"Cam"}, {"Mic"}, true);
    EXPECT_TRUE(MediaDevices::camera(0)->muted());
    EXPECT_TRUE(MediaDevices::microphone(0, true)->muted());
    MediaDevices::setBackend(MediaDevices::Backend::None);
    EXPECT_FALSE(MediaDevices::camera(-1));
}

TEST_F(MediaPipeline, PublishedCameraAndMicrophonePlayBackThroughTheSurface)
{
    const auto camera = MediaDevices::camera(0);
    camera->setMode(320, 240, 15);
    camera->setKeyFrameInterval(15);
    const auto microphone = MediaDevices::microphone(-1, true);
    microphone->setSilenceLevel(0, 2000);
    MediaPublisher publisher;
    publisher.attachCamera(camera);
    publisher.attachMicrophone(microphone);

    StreamPlayer player;
    VideoSurface surface;
    surface.resize(200, 150);
    surface.attachStream(&player);
    QList<quint32> videoStamps;
    int audioTags = 0;
    bool headerFirst = false;
    QObject::connect(&publisher, &MediaPublisher::videoTag, [&](quint32 ts, const QByteArray &body) {
        if (videoStamps.isEmpty())
            headerFirst = FlvVideoTag::unpack(body)->isAvcSequenceHeader();
        videoStamps.append(ts);
        player.pushVideo(ts, body);
    });
    QObject::connect(&publisher, &MediaPublisher::audioTag, [&](quint32 ts, const QByteArray &body) {
        EXPECT_EQ(FlvAudioTag::unpack(body)->format, FlvAudioTag::Format::Speex);
        ++audioTags;
        player.pushAudio(ts, body);
    });
    publisher.start();
    ASSERT_TRUE(waitUntil([&] { return surface.picturesShown() >= 5 && player.soundFramesPlayed() > 4410 && publisher.currentFps() >= 10;
    }, 10000));
    EXPECT_TRUE(headerFirst);
    EXPECT_GT(audioTags, 0);
    EXPECT_GT(microphone->activityLevel(), 30);
    EXPECT_TRUE(std::is_sorted(videoStamps.begin(), videoStamps.end()));
    // Pictures come scaled to the surface on the decoding thread.
    EXPECT_EQ(surface.picture().size(), QSize(200, 150));
    EXPECT_TRUE(mediatest::showsColourBars(surface.picture()));

    publisher.stop();
    const int sent = publisher.videoTagsSent();
    testsupport::nothingHappensFor(300);
    EXPECT_LE(publisher.videoTagsSent(), sent);
    EXPECT_FALSE(camera->isCapturing());
}

// Tags a stopped run had on their way when the next run started never go out in it: the new
// run starts with its sequence header, stamped from 0.
TEST_F(MediaPipeline, ARestartedPublisherSendsNothingOfTheRunBefore)
{
    const auto camera = MediaDevices::camera(0);
    camera->setMode(160, 120, 30);
    const auto microphone = MediaDevices::microphone(-1, true);
    microphone->setSilenceLevel(0, 2000);
    MediaPublisher publisher;
    publisher.attachCamera(camera);
    publisher.attachMicrophone(microphone);
    QList<QPair<quint32, bool>> video;      // timestamp, sequence header
    QList<quint32> audio;
    QObject::connect(&publisher, &MediaPublisher::videoTag, [&](quint32 ts, const QByteArray &body) {
        video.append({ts, FlvVideoTag::unpack(body)->isAvcSequenceHeader()});
    });
    QObject::connect(&publisher, &MediaPublisher::audioTag, [&](quint32 ts, const QByteArray &) { audio.append(ts); });
    publisher.start();
    ASSERT_TRUE(waitUntil([&] { return video.size() > 5 && audio.size() > 5; }, 5000));
    // Let the first run's tags pile up behind the interface thread, then restart at once.
    const QElapsedTimer restarted = [] {
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < 300) {}
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    publisher.stop();
    video.clear();
    audio.clear();
    publisher.start();
    ASSERT_TRUE(waitUntil([&] { return video.size() > 3 && audio.size() > 3; }, 5000));
    EXPECT_TRUE(video.first().second);
    for (const auto &[ts, header] : video)
        EXPECT_LE(qint64(ts), restarted.elapsed());
    for (quint32 ts : audio)
        EXPECT_LE(qint64(ts), restarted.elapsed());
    publisher.stop();
}

// A camera taken out of a running stream (paused) ends its pictures with an AVC end of sequence,
// so that the server keeps none from before for a player that starts while it is out; one that
// comes back starts again with the sequence header and a key frame: players that join then need
// not wait for the encoder's next key frame, here ten seconds away.
TEST_F(MediaPipeline, ACameraTakenOutOfARunningStreamEndsItsSequenceAndOnePutBackStartsWithAKeyFrame)
{
    platform::device::FakeClock clock;      // stands still: the frame rate counts every picture sent
    platform::device::ClockScope scope(&clock);
    const auto camera = MediaDevices::camera(0);
    camera->setMode(160, 120, 30);
    camera->setKeyFrameInterval(300);
    MediaPublisher publisher;
    publisher.attachCamera(camera);
    QList<QPair<quint32, FlvVideoTag>> video;
    QObject::connect(&publisher, &MediaPublisher::videoTag,
                     [&](quint32 ts, const QByteArray &body) { video.append({ts, *FlvVideoTag::unpack(body)}); });
    const auto isEnd = [](const QPair<quint32, FlvVideoTag> &tag) {
        return tag.second.codec == FlvVideoTag::Codec::Avc
            && tag.second.avcPacketType == FlvVideoTag::AvcPacketType::EndOfSequence;
    };
    const auto count = [&](auto &&pred) { return std::count_if(video.cbegin(), video.cend(), pred); };
    publisher.start();
    ASSERT_TRUE(waitUntil([&] { return video.size() > 5; }, 5000));
    publisher.attachCamera(nullptr);
    // Pictures of the camera before the pause may still be on their way; the end comes after them.
    ASSERT_TRUE(waitUntil([&] { return count(isEnd) > 0; }, 5000));
    const qsizetype end = std::find_if(video.cbegin(), video.cend(), isEnd) - video.cbegin();
    EXPECT_EQ(video[end].second, (FlvVideoTag{FlvVideoTag::FrameType::Key, FlvVideoTag::Codec::Avc,
                                              FlvVideoTag::AvcPacketType::EndOfSequence, 0, {}}));
    EXPECT_GE(video[end].first, video[end - 1].first);
    EXPECT_EQ(publisher.currentFps(), double(end - 1));     // neither the header nor the end is a picture
    publisher.attachCamera(camera);
    const auto header = [&] {
        return std::find_if(video.cbegin() + end, video.cend(), [](const auto &tag) { return tag.second.isAvcSequenceHeader(); });
    };
    ASSERT_TRUE(waitUntil([&] { return header() != video.cend() && header() + 1 != video.cend(); }, 5000));
    EXPECT_EQ(header() - video.cbegin(), end + 1);  // nothing of the camera comes after the end
    EXPECT_GE(header()->first, video[end].first);
    EXPECT_TRUE((header() + 1)->second.isKeyFrame());
    EXPECT_EQ(count(isEnd), 1);
    publisher.stop();
}

// The microphone's sound is encoded and handed on while every picture thread is held (a long
// picture decode or encode): pictures and sound do not share threads.
TEST_F(MediaPipeline, TheMicrophoneIsPublishedWhilePictureThreadsAreHeld)
{
    const auto microphone = MediaDevices::microphone(-1, true);
    microphone->setSilenceLevel(0, 2000);
    MediaPublisher publisher;
    publisher.attachMicrophone(microphone);
    int audioTags = 0;
    QObject::connect(&publisher, &MediaPublisher::audioTag, [&](quint32, const QByteArray &) { ++audioTags; });
    const mediatest::ThreadHold hold(mediatest::ThreadHold::mediaThreads());
    ASSERT_TRUE(hold.held());
    publisher.start();
    EXPECT_TRUE(waitUntil([&] { return audioTags >= 10; }, 5000)) << audioTags << " sound tags";
    publisher.stop();
}

TEST_F(MediaPipeline, CameraPreviewScalesOffTheInterfaceThread)
{
    const auto camera = MediaDevices::camera(0);
    camera->setMode(320, 240, 15);
    VideoSurface surface;
    surface.resize(160, 120);
    surface.attachCamera(camera);
    EXPECT_TRUE(camera->isCapturing());
    ASSERT_TRUE(waitUntil([&] { return surface.picturesShown() >= 2; }, 5000));
    EXPECT_EQ(surface.picture().size(), QSize(160, 120));
    EXPECT_TRUE(mediatest::showsColourBars(surface.picture(), 10));
    surface.detach();
    EXPECT_FALSE(camera->isCapturing());
    EXPECT_FALSE(surface.picture().isNull());   // the last picture stays until cleared
    surface.clear();
    EXPECT_TRUE(surface.picture().isNull());
}

// A system camera's capture session lives on the interface thread; its frames still become
// pictures (mapping, conversion) on a media thread, and reach the camera's users there.
TEST_F(MediaPipeline, SystemCameraFramesAreConvertedOffTheInterfaceThread)
{
    auto *source = new QtVideoSource(QCameraDevice());
    Camera camera(QStringLiteral("System"), 0, source);
    QMutex mutex;
    QImage picture;
    QThread *thread = nullptr;
    QObject::connect(&camera, &Camera::frameCaptured, [&](const QImage &captured, qint64) {
        QMutexLocker lock(&mutex);
        picture = captured;
        thread = QThread::currentThread();
    });
    QVideoFrame frame(QVideoFrameFormat(QSize(64, 48), QVideoFrameFormat::Format_BGRX8888));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < 48; ++y) {
        auto *line = reinterpret_cast<quint32 *>(frame.bits(0) + y * frame.bytesPerLine(0));
        std::fill_n(line, 64, 0xff2040e0u);     // bytes e0 40 20 ff: blue, green, red, unused
    }
    frame.unmap();
    source->videoSink()->setVideoFrame(frame);
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker lock(&mutex);
        return !picture.isNull();
    }));
    QMutexLocker lock(&mutex);
    EXPECT_NE(thread, QThread::currentThread());
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), QSize(64, 48));
    EXPECT_EQ(picture.pixel(10, 10), qRgb(0x20, 0x40, 0xe0));
}

// Devices that are missing or cannot be opened count as refused, which the views show as an
// unavailable camera or microphone.
TEST_F(MediaPipeline, SystemDevicesThatCannotOpenAreUnavailable)
{
    Camera camera(QStringLiteral("Gone"), 0, new QtVideoSource(QCameraDevice()));
    EXPECT_FALSE(camera.muted());
    camera.acquire();
    EXPECT_TRUE(waitUntil([&] { return camera.muted(); }));
    camera.release();

    auto *audio = new QtAudioSource(QAudioDevice());
    audio->moveToThread(MediaThreads::next());
    Microphone microphone(QStringLiteral("Gone"), 0, false, audio);
    EXPECT_FALSE(microphone.muted());
    microphone.acquire();
    EXPECT_TRUE(waitUntil([&] { return microphone.muted(); }));
    microphone.release();
}

TEST_F(MediaPipeline, PlayerHoldsMediaForTheBufferTimeAndPauses)
{
    // With a buffer of 0.6 s the newest picture plays no sooner.
    VideoEncoder encoder;
    ASSERT_TRUE(encoder.open({}));
    QList<EncodedTag> tags;
    for (int i = 0; i < 5; ++i)
        tags += encoder.encode(SyntheticVideoSource::pattern(QSize(320, 240), i), quint32(i * 66));
    StreamPlayer player;
    player.setBufferTime(0.6);
    QElapsedTimer clock;
    clock.start();
    player.pushVideo(tags[0].timestampMs, tags[0].body);    // the sequence header and the first picture
    player.pushVideo(tags[1].timestampMs, tags[1].body);
    ASSERT_TRUE(waitUntil([&] { return player.picturesShown() > 0; }, 5000));
    EXPECT_GE(clock.elapsed(), 550);

    // Pictures of the old stream still on their way are not shown after a reset.
    player.pause();
    player.reset();
    const int shown = player.picturesShown();
    for (const EncodedTag &tag : tags)
        player.pushVideo(tag.timestampMs + 5000, tag.body);
    testsupport::nothingHappensFor(300);
    EXPECT_EQ(player.picturesShown(), shown);
    player.setBufferTime(0);
    player.resume();
    EXPECT_TRUE(waitUntil([&] { return player.picturesShown() > shown; }, 5000));
}

TEST_F(MediaPipeline, UndecodableVideoIsReportedOnce)
{
    StreamPlayer player;
    int reports = 0;
    QObject::connect(&player, &StreamPlayer::videoFailedChanged, [&] { ++reports; });
    FlvVideoTag tag;
    tag.codec = FlvVideoTag::Codec::Jpeg;       // nothing decodes it
    tag.data = "x";
    for (int i = 0; i < 3; ++i)
        player.pushVideo(quint32(i * 10), tag.pack());
    ASSERT_TRUE(waitUntil([&] { return player.videoFailed(); }, 5000));
    testsupport::nothingHappensFor(100);
    EXPECT_EQ(reports, 1);
}

} // namespace
