#include "VideoTestFixture.h"

#include "platform/media/Camera.h"
#include "platform/media/MediaPublisher.h"
#include "platform/media/Microphone.h"
#include "platform/net/NetStream.h"
#include "serverlib/TestServerConnection.h"
#include "video/CameraVideo.h"
#include "video/UIVideoListItem.h"

#include <functional>

using testsupport::waitUntil;

namespace {

class CameraVideoTest : public VideoTest
{
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        model->setWebName("web");
        self->setUserType("isServer");          // the presenter must always publish
        publisher.setUser(self);
    }
    bool waitForCode(const QString &code)
    {
        return waitUntil([&] { return codes.contains(code); }, 10000);
    }
    void watch()
    {
        QObject::connect(publisher.outStream(), &platform::net::NetStream::netStatus,
                         [this](const platform::Value &info) { codes.append(info.get("code").toString()); });
    }
    CameraVideo publisher;
    QStringList codes;
};

struct FlagCase
{
    double limitVideo, publishVideo, limitAudio, publishAudio;
    bool camera, microphone;
};

TEST_F(CameraVideoTest, UserFlagsDecideWhatIsAttachedAndWhatTheMessageSays)
{
    const FlagCase cases[] = {
        {0, 0, 0, 0, true, true},  {1, 0, 0, 0, false, true}, {0, 1, 0, 0, false, true},
        {0, 0, 1, 0, true, false}, {0, 0, 0, 1, true, false}, {1, 1, 1, 1, false, false},
    };
    publisher.setNetConnection(connect());
    for (const FlagCase &c : cases) {
        self->setLimitVideoFlag(c.limitVideo);
        self->setPublishVideoFlag(c.publishVideo);
        self->setLimitAudioFlag(c.limitAudio);
        self->setPublishAudioFlag(c.publishAudio);
        publisher.publishStream();
        const QString row = QStringLiteral("%1%2%3%4").arg(c.limitVideo).arg(c.publishVideo).arg(c.limitAudio).arg(c.publishAudio);
        EXPECT_EQ(publisher.cameraAttached(), c.camera) << row.toStdString();
        // A self-muted or presenter-muted participant sends no sound at all.
        EXPECT_EQ(publisher.microphoneAttached(), c.microphone) << row.toStdString();
        EXPECT_EQ(publisher.engine()->microphone() != nullptr, c.microphone) << row.toStdString();
        EXPECT_EQ(publisher.levelMessage().get("hasCamera"), platform::Value(c.camera)) << row.toStdString();
        EXPECT_EQ(publisher.levelMessage().get("hasMic"), platform::Value(c.microphone)) << row.toStdString();
    }
    EXPECT_EQ(self->hasCamera(), 1);
    EXPECT_EQ(self->hasMic(), 1);
}

// Where no mode publishes the stream again (the wall), a camera or microphone paused or limited
// while the stream runs leaves it at once and comes back into the same stream.
TEST_F(CameraVideoTest, ADevicePausedWhileTheStreamRunsLeavesItAndComesBack)
{
    CameraVideo publisher;      // made on this test's room model, as the room view makes it
    publisher.setUser(self);
    publisher.setNetConnection(connect());
    publisher.publishStream();
    platform::net::NetStream *stream = publisher.outStream();
    const struct {
        const char *what;
        void (User::*pause)(const double &);
        const char *messageField;
        std::function<bool()> attached;
    } pauses[] = {
        {"camera switch", &User::setPublishVideoFlag, "hasCamera", [&] { return publisher.engine()->camera() == model->currentCam(); }},
        {"camera limit", &User::setLimitVideoFlag, "hasCamera", [&] { return publisher.engine()->camera() == model->currentCam(); }},
        {"microphone switch", &User::setPublishAudioFlag, "hasMic", [&] { return publisher.engine()->microphone() == model->currentMic(); }},
        {"microphone limit", &User::setLimitAudioFlag, "hasMic", [&] { return publisher.engine()->microphone() == model->currentMic(); }},
    };
    for (const auto &p : pauses) {
        SCOPED_TRACE(p.what);
        ((*self).*p.pause)(1);
        EXPECT_FALSE(p.attached());
        EXPECT_EQ(publisher.levelMessage().get(p.messageField), platform::Value(false));
        ((*self).*p.pause)(0);
        EXPECT_TRUE(p.attached());
        EXPECT_EQ(publisher.levelMessage().get(p.messageField), platform::Value(true));
        EXPECT_EQ(publisher.outStream(), stream);
    }
    EXPECT_TRUE(publisher.cameraAttached());
    EXPECT_TRUE(publisher.microphoneAttached());

    // The presenter's own switches, which publish when nothing runs, leave the running stream as it is.
    self->setUserType(QStringLiteral("isServer"));
    ASSERT_TRUE(model->checkNeedPublishMySelf());
    for (int i = 0; i < 2; ++i) {
        model->setPublishAudio();
        EXPECT_EQ(publisher.microphoneAttached(), i == 1);
        model->setPublishVideo();
        EXPECT_EQ(publisher.cameraAttached(), i == 1);
        EXPECT_EQ(publisher.outStream(), stream);
    }
}

TEST_F(CameraVideoTest, PublishesUnderItsNameAndSendsTheLevelEveryTick)
{
    model->setMicCodec("SPEEX");
    publisher.setNetConnection(connect());
    publisher.publishStream();
    watch();
    ASSERT_TRUE(waitForCode("NetStream.Publish.Start"));
    EXPECT_TRUE(relay.isPublished("web7_12"));
    EXPECT_TRUE(model->rePublishVideoStreamOk());
    EXPECT_EQ(model->currentCam()->width(), 320);
    EXPECT_EQ(model->currentMic()->framesPerPacket(), 2);
    EXPECT_EQ(model->currentMic()->noiseSuppressionLevel(), -30);
    ASSERT_TRUE(waitUntil([&] { return publisher.engine()->videoTagsSent() > 3 && model->currentMic()->activityLevel() > 0; }, 10000));
    publisher.executeTask();
    EXPECT_GT(model->localMicActivityLevel(), 0);
    EXPECT_LE(model->localMicActivityLevel(), 50);
    EXPECT_EQ(publisher.levelMessage().get("micActivityLevel").toNumber(), model->localMicActivityLevel());
    publisher.stopPublishStream();
    EXPECT_FALSE(publisher.isExecute());
    EXPECT_EQ(publisher.outStream(), nullptr);
    const double kept = model->localMicActivityLevel();
    publisher.executeTask();
    EXPECT_EQ(model->localMicActivityLevel(), kept);    // idle keeps the last value
}

// A switch on the wall publishes nothing again: while she or the room has her microphone off,
// it sends nothing and her level reads 0 in her own cell and in the level message.
TEST_F(CameraVideoTest, AMicrophoneSwitchedOffOnTheWallSendsNothingAndReadsZero)
{
    model->currentRoom()->setRoomMode(2);
    UIVideoListItem cell(VideoCellKind::Wall);
    cell.setUser(self);
    CameraVideo publisher;      // made on this test's room model, as the room view makes it
    publisher.setUser(self);
    publisher.setNetConnection(connect());
    publisher.publishStream();
    ASSERT_TRUE(waitUntil([&] { return model->currentMic()->activityLevel() > 0; }, 10000));
    const struct {
        const char *what;
        std::function<void(double)> set;
    } switches[] = {
        {"her own switch or the room's ban", [&](double flag) { self->setPublishAudioFlag(flag); }},
        {"the presenter's limit", [&](double flag) { self->setLimitAudioFlag(flag); }},
    };
    for (const auto &s : switches) {
        SCOPED_TRACE(s.what);
        s.set(1);
        publisher.executeTask();
        EXPECT_EQ(publisher.engine()->microphone(), nullptr);
        EXPECT_EQ(model->localMicActivityLevel(), 0);
        EXPECT_EQ(publisher.levelMessage().get("micActivityLevel").toNumber(), 0);
        EXPECT_EQ(cell.micLevelBar()->width(), 0);
        s.set(0);
        ASSERT_TRUE(waitUntil([&] { return model->currentMic()->activityLevel() > 0; }, 10000));
        publisher.executeTask();
        EXPECT_GT(model->localMicActivityLevel(), 0);
        EXPECT_GT(cell.micLevelBar()->width(), 0);
    }
}

TEST_F(CameraVideoTest, RefusedNameRepublishesAfterEightThenEverySixSeconds)
{
    auto first = connect();
    platform::net::NetStream squatter(first.get());
    squatter.publish("web7_12");
    ASSERT_TRUE(waitUntil([&] { return relay.isPublished("web7_12"); }, 10000));

    publisher.setNetConnection(connect());
    publisher.publishStream();
    watch();
    ASSERT_TRUE(waitForCode("NetStream.Publish.BadName"));
    EXPECT_FALSE(model->rePublishVideoStreamOk());
    EXPECT_EQ(publisher.outStream(), nullptr);

    squatter.close();
    ASSERT_TRUE(waitUntil([&] { return !relay.isPublished("web7_12"); }, 10000));
    clock.advance(8000 + 5999);
    EXPECT_EQ(publisher.outStream(), nullptr);
    self->setUserType("isUser");                // not needed on stage: the timer ticks on
    clock.advance(1);
    EXPECT_EQ(publisher.outStream(), nullptr);
    self->setUserType("isServer");
    clock.advance(6000);
    ASSERT_NE(publisher.outStream(), nullptr);
    watch();
    ASSERT_TRUE(waitForCode("NetStream.Publish.Start"));
    EXPECT_TRUE(model->rePublishVideoStreamOk());
}

TEST_F(CameraVideoTest, ARefusedNameIsNotPublishedAgainAfterAStopOrTheLeaving)
{
    // Within the first wait of 8 s, and once the retries every 6 s run.
    const struct { bool leave; int afterMs; } cases[] = {{false, 4000}, {false, 9000}, {true, 4000}, {true, 9000}};
    for (const auto &c : cases) {
        SCOPED_TRACE((c.leave ? "left after " : "stopped after ") + std::to_string(c.afterMs));
        // Another client holds the name for the round.
        auto first = connect();
        platform::net::NetStream squatter(first.get());
        squatter.publish("web7_12");
        ASSERT_TRUE(waitUntil([&] { return relay.isPublished("web7_12"); }, 10000));
        codes.clear();
        publisher.setNetConnection(connect());  // the leaving closes the room's connections
        publisher.publishStream();
        watch();
        ASSERT_TRUE(waitForCode("NetStream.Publish.BadName"));
        clock.advance(c.afterMs);
        if (c.leave)
            model->disconnect(QString());
        else
            publisher.stopPublishStream();
        clock.advance(8000 + 6000 * 3);
        EXPECT_EQ(publisher.outStream(), nullptr);
        EXPECT_FALSE(publisher.republishPending());
        EXPECT_FALSE(model->rePublishVideoStreamTimer()->isActive());
    }
}

// The connection commands publish the stream again after a reconnection only where it does not
// publish on the connection as it is now.
TEST_F(CameraVideoTest, PublishesOnTheConnectionOnlyWithAStreamTheServerGaveSinceItCameUp)
{
    const auto connection = connect();
    publisher.setNetConnection(connection);
    EXPECT_FALSE(publisher.publishesOnConnection());
    publisher.publishStream();
    watch();
    ASSERT_TRUE(waitForCode("NetStream.Publish.Start"));
    EXPECT_TRUE(publisher.publishesOnConnection());

    // The connection is lost and comes back as the same object: the stream went with it.
    for (serverlib::TestServerConnection *each : server.connections())
        each->drop();
    ASSERT_TRUE(waitUntil([&] { return !connection->isConnected(); }, 10000));
    EXPECT_FALSE(publisher.publishesOnConnection());
    connection->connect(server.rtmpUrl("room"));
    ASSERT_TRUE(waitUntil([&] { return connection->isConnected(); }, 10000));
    EXPECT_FALSE(publisher.publishesOnConnection());

    publisher.publishStream();
    ASSERT_TRUE(waitUntil([&] { return publisher.publishesOnConnection(); }, 10000));
    publisher.stopPublishStream();
    EXPECT_FALSE(publisher.publishesOnConnection());
}

TEST_F(CameraVideoTest, WithoutDevicesOrConnectionNothingIsPublished)
{
    publisher.publishStream();                  // no connection
    EXPECT_EQ(publisher.outStream(), nullptr);
    platform::media::MediaDevices::setBackend(platform::media::MediaDevices::Backend::None);
    model->setCurrentCam(nullptr);
    model->setCurrentMic(nullptr);
    publisher.setNetConnection(connect());
    publisher.publishStream();
    EXPECT_EQ(publisher.outStream(), nullptr);
    // A camera that appears later is opened at the next publish.
    platform::media::MediaDevices::setSyntheticDevices({"Late camera"}, {});
    publisher.publishStream();
    ASSERT_NE(publisher.outStream(), nullptr);
    EXPECT_TRUE(publisher.cameraAttached());
    EXPECT_FALSE(publisher.microphoneAttached());
}

TEST_F(CameraVideoTest, ClusterRepublishWaitsThreeSecondsAfterTheLastChangeAndEndsWithAStopOrTheLeaving)
{
    publisher.setNetConnection(connect());
    publisher.publishStream();
    ASSERT_NE(publisher.outStream(), nullptr);
    model->setIsCluster(true);

    // Two size changes 2 s apart: stopped at once, published once, 3 s after the second.
    model->applyCaptureSize(640, 480);
    EXPECT_EQ(publisher.outStream(), nullptr);
    clock.advance(2000);
    model->applyCaptureSize(800, 600);
    clock.advance(2999);
    EXPECT_EQ(publisher.outStream(), nullptr);
    clock.advance(1);
    ASSERT_NE(publisher.outStream(), nullptr);
    clock.advance(10000);
    EXPECT_FALSE(publisher.republishPending());

    // A stop of the stream, and the leaving of the room, drop a waiting republish.
    model->applyCaptureSize(320, 240);
    publisher.stopPublishStream();
    EXPECT_FALSE(publisher.republishPending());
    model->applyCaptureSize(320, 240);
    EXPECT_TRUE(publisher.republishPending());
    model->disconnect(QString());
    clock.advance(10000);
    EXPECT_EQ(publisher.outStream(), nullptr);
    EXPECT_FALSE(publisher.republishPending());

    // Not on a cluster: a size change leaves the stream alone.
    model->setIsCluster(false);
    publisher.publishStream();
    model->applyCaptureSize(640, 480);
    EXPECT_NE(publisher.outStream(), nullptr);
}

} // namespace
