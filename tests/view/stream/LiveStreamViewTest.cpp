// The screen-share viewer and the handwriting pads: whom they play, when the play request goes
// out, what stops them, and how the stall watch replays them, on a fake clock.
#include "VideoTestFixture.h"

#include "common/ElidedLabel.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "video/LevelMeter.h"
#include "video/StreamMicLevel.h"
#include "view/share/UIHandwriteVideo.h"
#include "view/share/UIShareScreen.h"

#include <QScrollArea>
#include <QStackedWidget>

using testsupport::waitUntil;

namespace {

platform::net::NetStream::Info stalledStats()
{
    return {};
}

class LiveStreamViewTest : public VideoTest
{
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        model->setWebName("web");
        sharer = makeUser("9", "Ann");
    }

    // Every play request the server has seen, by name.
    QStringList played() const
    {
        QStringList names;
        for (const auto &player : relay.players())
            names.append(player.name);
        return names;
    }

    // Runs the room's task tick for `checks` stall checks.
    void tickChecks(int checks)
    {
        clock.advance(qint64(checks) * StallWatch::kCheckEvery * model->publicTaskDelay());
    }

    qvlive::UserPtr sharer;
};

TEST_F(LiveStreamViewTest, TheViewerPlaysTheSharerTwoOrThreeSecondsAfterAStart)
{
    struct Case
    {
        const char *name;
        bool connected;
        bool share;
        bool ownShare;
        bool serverList;
        int delay;          // 0: no stream
    };
    const Case cases[] = {
        {"remote sharer", true, true, false, false, 2000},
        {"remote sharer, server list", true, true, false, true, 3000},
        {"nobody shares", true, false, false, false, 0},
        {"own share", true, true, true, false, 0},
        {"no play connection", false, true, false, false, 0},
    };
    const auto connection = connect();
    for (const Case &c : cases) {
        UIShareScreen viewer;
        model->setVideoNetConnection(c.connected ? connection : nullptr);
        model->setCurrentShareScreenUser(c.share ? (c.ownShare ? self : sharer) : nullptr);
        model->setIsCluster(c.serverList);
        model->currentRoom()->setRtmptVideo(c.serverList ? "a,b" : "");
        viewer.playShareScreen();
        EXPECT_EQ(viewer.stream() != nullptr, c.delay != 0) << c.name;
        EXPECT_EQ(viewer.loadingBox()->isVisibleTo(&viewer), c.delay != 0) << c.name;
        EXPECT_EQ(viewer.ssStack()->currentIndex(), c.share ? 0 : 1) << c.name;
        if (c.delay == 0)
            continue;
        clock.advance(c.delay - 1);
        EXPECT_TRUE(viewer.playPending()) << c.name;
        clock.advance(1);
        EXPECT_EQ(viewer.playedName(), "ss_web9_12") << c.name;
        ASSERT_TRUE(waitUntil([&] { return played().contains("ss_web9_12"); }, 10000)) << c.name;
    }
}

TEST_F(LiveStreamViewTest, AShareThatBeganBeforeThePlayConnectionWasUpPlaysOnceItIs)
{
    auto connection = std::make_shared<platform::net::NetConnection>();
    model->setVideoNetConnection(connection);
    model->setCurrentShareScreenUser(sharer);
    UIShareScreen viewer;
    viewer.playShareScreen();
    EXPECT_EQ(viewer.stream(), nullptr);
    connection->connect(server.rtmpUrl("room"));
    EXPECT_TRUE(waitUntil([&] { return viewer.stream() != nullptr; }, 10000));

    // A stop in between: nothing starts when the connection comes.
    auto later = std::make_shared<platform::net::NetConnection>();
    model->setVideoNetConnection(later);
    UIShareScreen stopped;
    stopped.playShareScreen();
    stopped.stopSSAll();
    later->connect(server.rtmpUrl("room"));
    EXPECT_TRUE(waitUntil([&] { return later->isConnected(); }, 10000));
    EXPECT_EQ(stopped.stream(), nullptr);
}

TEST_F(LiveStreamViewTest, AStopWithinTheDelaySendsNoPlayRequestAndTheBufferIsInTenths)
{
    model->setVideoNetConnection(connect());
    model->setCurrentShareScreenUser(sharer);
    model->currentRoom()->setBufferTime(30);
    UIShareScreen viewer;
    viewer.playShareScreen();
    ASSERT_TRUE(viewer.stream());
    EXPECT_DOUBLE_EQ(viewer.stream()->bufferTime(), 3.0);
    auto *surface = viewer.surface();
    viewer.playShareScreen();               // a replay closes the old stream, keeps the surface
    EXPECT_EQ(viewer.surface(), surface);
    clock.advance(1000);
    viewer.stopSSAll();
    EXPECT_EQ(viewer.stream(), nullptr);
    EXPECT_EQ(viewer.surface(), nullptr);
    clock.advance(5000);
    EXPECT_EQ(viewer.playedName(), "");
}

TEST_F(LiveStreamViewTest, TheViewerReplaysAStalledShareAndKeepsWatching)
{
    model->setVideoNetConnection(connect());
    model->setCurrentShareScreenUser(sharer);
    UIShareScreen viewer;
    viewer.setStatsSource(stalledStats);
    viewer.playShareScreen();
    clock.advance(2000);
    tickChecks(5);
    EXPECT_EQ(viewer.watch().activityCount(), 0);          // no watch before the start
    model->restartTaskTick();
    viewer.statusHandler(platform::Value::object().set("code", "NetStream.Play.Start"));
    EXPECT_TRUE(viewer.isExecute());
    EXPECT_FALSE(viewer.loadingBox()->isVisibleTo(&viewer));
    emit viewer.stream()->audioReceived(0, QByteArray());
    viewer.onMetaDataHandler(platform::Value::object().set("hasCamera", true).set("micActivityLevel", 30.5));
    EXPECT_EQ(viewer.levelMeter()->bar()->width(), 30);
    const int plays = viewer.playCount();
    tickChecks(18);
    EXPECT_EQ(viewer.playCount(), plays);
    // Two minutes of fake time outlast the connection's own time-outs: a fresh one.
    model->setVideoNetConnection(connect());
    tickChecks(1);
    EXPECT_EQ(viewer.playCount(), plays + 1);
    EXPECT_TRUE(viewer.isExecute());                        // the screen share watches on

    // Status codes: a refused name replays; a publish notice only on separate connections.
    viewer.statusHandler(platform::Value::object().set("code", "NetStream.InvalidArg"));
    EXPECT_EQ(viewer.playCount(), plays + 2);
    viewer.statusHandler(platform::Value::object().set("code", "NetStream.Play.PublishNotify"));
    EXPECT_EQ(viewer.playCount(), plays + 2);
    model->setRtmptVideoType("1");
    viewer.statusHandler(platform::Value::object().set("code", "NetStream.Play.PublishNotify"));
    EXPECT_EQ(viewer.playCount(), plays + 3);

    // A peer's level is held to the meter; nobody sharing shows none.
    emit viewer.stream()->audioReceived(0, QByteArray());
    viewer.onMetaDataHandler(platform::Value::object().set("micActivityLevel", 5000));
    EXPECT_EQ(viewer.levelMeter()->bar()->width(), 50);   // the 48-pixel holder cuts it
    model->setCurrentShareScreenUser(nullptr);
    EXPECT_EQ(viewer.levelMeter()->bar()->width(), 0);
    EXPECT_EQ(viewer.ssStack()->currentIndex(), 1);
}

// The sharer's and the writer's level messages may go on while her sound no longer reaches
// this client (a switched-off microphone, a server that holds her sound back, a stream that
// stopped): the screen share's and the pad's meters read 0 half a second after her last sound,
// as her video cells do, and her level again when sound comes.
TEST_F(LiveStreamViewTest, TheLevelFallsToZeroHalfASecondAfterHerLastSound)
{
    model->setVideoNetConnection(connect());
    model->setCurrentShareScreenUser(sharer);
    UIShareScreen viewer;
    UIHandwriteVideo pad;
    viewer.playShareScreen();
    pad.setUser(sharer);
    clock.advance(2000);                                    // both play
    const struct
    {
        const char *name;
        LiveStreamView *view;
        LevelMeter *meter;
    } players[] = {{"screen share", &viewer, viewer.levelMeter()}, {"handwriting pad", &pad, pad.levelMeter()}};
    for (const auto &player : players) {
        SCOPED_TRACE(player.name);
        ASSERT_NE(player.view->stream(), nullptr);
        ASSERT_TRUE(player.view->stream()->receivesAudio());
        const auto sound = [&] { emit player.view->stream()->audioReceived(0, QByteArray()); };
        const auto say = [&](double level) {
            player.view->onMetaDataHandler(platform::Value::object().set("micActivityLevel", level));
        };
        say(30);                                            // no sound for 2 s
        EXPECT_EQ(player.meter->bar()->width(), 0);
        sound();
        EXPECT_EQ(player.meter->bar()->width(), 30);
        clock.advance(400);
        sound();
        clock.advance(StreamMicLevel::kSilenceMs - 1);
        EXPECT_EQ(player.meter->bar()->width(), 30);
        clock.advance(1);
        EXPECT_EQ(player.meter->bar()->width(), 0);
        say(41);                                            // messages alone change nothing
        EXPECT_EQ(player.meter->bar()->width(), 0);
        sound();
        EXPECT_EQ(player.meter->bar()->width(), 41);
    }
    // A replay's new stream has brought no sound yet.
    viewer.playShareScreen();
    clock.advance(StreamMicLevel::kSilenceMs);
    EXPECT_EQ(viewer.levelMeter()->bar()->width(), 0);
}

TEST_F(LiveStreamViewTest, ZoomFitsTheSharersScreenIntoTheViewer)
{
    struct Case
    {
        double scale;
        double screenWidth;
        double screenHeight;
        QSize picture;
        bool across;
        bool down;
    };
    const QSize viewer(800, 500);
    const Case cases[] = {
        {-1, 1280, 720, {800, 450}, false, true},
        {-2, 1280, 720, {800, 500}, false, false},
        {1, 1920, 1080, {1920, 1080}, true, true},
        {0, 1920, 1080, {1920, 1080}, true, true},
        {-1, 0, 720, {800, 500}, false, true},                  // no width: no division by 0
        {1, 1e9, std::nan(""), {16384, 0}, true, true},         // peer sizes held
    };
    for (const Case &c : cases) {
        const UIShareScreen::Fit fit = UIShareScreen::fit(c.scale, viewer, c.screenWidth, c.screenHeight);
        EXPECT_EQ(fit.picture, c.picture) << c.scale << " " << c.screenWidth;
        EXPECT_EQ(fit.scrollAcross, c.across) << c.scale;
        EXPECT_EQ(fit.scrollDown, c.down) << c.scale;
    }
    UIShareScreen screen;
    screen.resize(800, 500);
    model->currentRoom()->setScreenWidth(1280);
    model->currentRoom()->setScreenHeight(720);
    model->currentRoom()->setSsScale(-1);
    EXPECT_EQ(screen.shareScreenUI()->size(), QSize(800, 450));
    EXPECT_EQ(screen.ssBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(LiveStreamViewTest, AHandwritingPadPlaysEachNewWriterAndStopsForTheLocalOne)
{
    model->setVideoNetConnection(connect());
    UIHandwriteVideo pad;
    pad.resize(320, 240);
    pad.setUser(sharer);
    ASSERT_TRUE(pad.stream());
    EXPECT_EQ(pad.outerStack()->currentIndex(), 0);
    EXPECT_EQ(pad.lblName()->text(), "Ann");
    clock.advance(2000);
    EXPECT_EQ(pad.playedName(), "hw_web9_12");
    ASSERT_TRUE(waitUntil([&] { return played().contains("hw_web9_12"); }, 10000));
    QPointer<platform::net::NetStream> first = pad.stream();

    auto bob = makeUser("11", "Bob");
    pad.setUser(bob);
    EXPECT_NE(pad.stream(), first.data());
    clock.advance(2000);
    EXPECT_EQ(pad.playedName(), "hw_web11_12");

    // The local user taking the pad ends the previous writer's stream.
    pad.setUser(self);
    EXPECT_EQ(pad.stream(), nullptr);
    EXPECT_EQ(pad.surface(), nullptr);
    pad.setUser(nullptr);
    EXPECT_EQ(pad.outerStack()->currentIndex(), 1);
    EXPECT_EQ(pad.lblName()->text(), "");
}

TEST_F(LiveStreamViewTest, AStalledPadReplaysAndWaitsForTheNewStart)
{
    model->setVideoNetConnection(connect());
    model->restartTaskTick();
    UIHandwriteVideo pad;
    pad.setStatsSource(stalledStats);
    pad.setUser(sharer);
    clock.advance(2000);
    pad.statusHandler(platform::Value::object().set("code", "NetStream.Play.Start"));
    pad.onMetaDataHandler(platform::Value::object().set("hasCamera", true));
    QPointer<platform::net::NetStream> first = pad.stream();
    tickChecks(18);
    EXPECT_EQ(pad.stream(), first.data());
    // Two minutes of fake time outlast the connection's own time-outs: a fresh one.
    model->setVideoNetConnection(connect());
    tickChecks(1);
    EXPECT_NE(pad.stream(), first.data());
    EXPECT_FALSE(pad.isExecute());          // the replay stopped the pad first
    EXPECT_EQ(pad.watch().rePlayCount(), 1);
}

TEST_F(LiveStreamViewTest, Pictures)
{
    for (const QString language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        model->setVideoNetConnection(connect());
        UIShareScreen viewer;
        viewer.resize(640, 400);
        model->setCurrentShareScreenUser(nullptr);
        testsupport::savePicture(&viewer, "share_screen_idle_" + language);
        model->setCurrentShareScreenUser(sharer);
        viewer.playShareScreen();
        viewer.onMetaDataHandler(platform::Value::object().set("micActivityLevel", 30));
        testsupport::savePicture(&viewer, "share_screen_loading_" + language);

        model->setCamHWMinWidth(160);
        UIHandwriteVideo pad;
        pad.resize(160, 120);
        pad.setIsHideButton(true);
        pad.setUser(sharer);
        pad.onMetaDataHandler(platform::Value::object().set("micActivityLevel", 20));
        testsupport::savePicture(&pad, "handwrite_pad_" + language);
        pad.boxStack()->setCurrentIndex(1);
        testsupport::savePicture(&pad, "handwrite_pad_hide_button_" + language);
        viewer.stopSSAll();
    }
}

} // namespace
