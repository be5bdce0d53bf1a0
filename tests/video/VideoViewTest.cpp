#include "VideoTestFixture.h"

#include "app/Lang.h"
#include "common/PopUpManager.h"
#include "event/SynchOperateEvent.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/Microphone.h"
#include "platform/media/RepaintPacer.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/NetStream.h"
#include "serverlib/TestServerConnection.h"
#include "support/PaintCount.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "video/CameraVideo.h"
#include "video/StreamMicLevel.h"
#include "video/UIVideoListItem.h"
#include "video/VideoView.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>

#include <algorithm>
#include <cstdio>

using testsupport::PaintCount;
using testsupport::waitUntil;

namespace {

class VideoViewTest : public VideoTest
{
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        other = makeUser("9", "Ann");
        view.resize(320, 240);
        view.setCurrentUser(self);
    }
    void TearDown() override
    {
        VideoView::destroyZoomForTesting();
        VideoTest::TearDown();
    }
    // The view plays `other` inside an application window that pop-ups open over.
    void playInApplication(QWidget &app)
    {
        app.resize(1024, 768);
        PopUpManager::setApplication(&app);
        view.setParent(&app);
        view.setNetConnection(connect());
        view.setUser(other);
        view.playVideo(false);
    }
    qvlive::UserPtr other;
    VideoView view;
};

struct GateCase
{
    const char *name;
    QString videoType;
    double roomMode;
    double monitoring;
    bool selfPresenter;
    bool otherPresenter;
    bool bandwidthMode;
    double limitVideo;
    bool plays;
    bool showVideo;
};

TEST_F(VideoViewTest, RoomRulesDecideWhetherAndHowAStreamPlays)
{
    const GateCase cases[] = {
        {"plain", "", 0, 0, false, false, false, 0, true, true},
        {"video cell in mode 1", "video", 1, 0, false, false, false, 0, true, true},
        {"video cell in mode 0", "video", 0, 0, false, false, false, 0, false, true},
        {"video cell in mode 2", "video", 2, 0, false, false, false, 0, false, true},
        {"wall cell in mode 2", "videos", 2, 0, false, false, false, 0, true, true},
        {"wall cell in mode 1", "videos", 1, 0, false, false, false, 0, false, true},
        {"monitoring hides others", "video", 1, 1, false, false, false, 0, false, true},
        {"monitoring shows presenter", "video", 1, 1, false, true, false, 0, true, true},
        {"presenter sees all", "video", 1, 1, true, false, false, 0, true, true},
        {"bandwidth mode", "", 0, 0, false, false, true, 0, true, false},
        {"limited video", "", 0, 0, false, false, false, 1, true, false},
    };
    const auto connection = connect();
    for (const GateCase &c : cases) {
        model->currentRoom()->setRoomMode(c.roomMode);
        model->currentRoom()->setMonitoringFlag(c.monitoring);
        self->setUserType(c.selfPresenter ? "isServer" : "isUser");
        other->setUserType(c.otherPresenter ? "isServer" : "isUser");
        model->setCbBandwidthMode(c.bandwidthMode);
        other->setLimitVideoFlag(c.limitVideo);
        VideoView cell;
        cell.setCurrentUser(self);
        cell.setNetConnection(connection);
        cell.setVideoType(c.videoType);
        cell.setUser(other);
        cell.playVideo(true);
        EXPECT_EQ(cell.inStream() != nullptr, c.plays) << c.name;
        EXPECT_EQ(cell.showVideo(), c.showVideo) << c.name;
        EXPECT_EQ(cell.videoSurface() != nullptr, c.plays && c.showVideo) << c.name;
        EXPECT_EQ(cell.loadingSWF()->isVisibleTo(&cell), c.plays) << c.name;
    }
}

// The room's sound-only rules hold for one start: once the cause is gone (a camera that comes
// back, the bandwidth mode off, a share ended), the view's next start of its own shows the
// picture again; what the host switched off stays off.
TEST_F(VideoViewTest, APictureTheRoomHeldBackShowsAgainAtTheNextStart)
{
    struct Case { const char *name; std::function<void(bool)> hold; };
    const Case cases[] = {
        {"paused camera", [&](bool on) { other->setPublishVideoFlag(on ? 1 : 0); }},
        {"limited camera", [&](bool on) { other->setLimitVideoFlag(on ? 1 : 0); }},
        {"bandwidth mode", [&](bool on) { model->setCbBandwidthMode(on); }},
        {"screen share", [&](bool on) { model->setCurrentShareScreenUser(on ? other : nullptr); }},
    };
    model->setRtmptVideoType("1");
    view.setNetConnection(connect());
    view.setUser(other);
    const auto restart = [&] { view.netStatusHandler(platform::Value::object().set("code", "NetStream.Play.PublishNotify")); };
    for (const Case &c : cases) {
        c.hold(true);
        view.playVideo(true);
        EXPECT_FALSE(view.showVideo()) << c.name;
        c.hold(false);
        restart();
        EXPECT_TRUE(view.showVideo()) << c.name;
        ASSERT_NE(view.videoSurface(), nullptr) << c.name;
        EXPECT_TRUE(view.videoSurface()->isVisibleTo(&view)) << c.name;
        EXPECT_EQ(view.videoSurface()->stream(), view.player()) << c.name;
    }
    view.switchVideo(false);
    restart();
    EXPECT_FALSE(view.showVideo());
}

// A restart of a stream on screen keeps its picture until the new one comes; a picture that
// went off (her camera paused, so the cell played sound only, or the host's switch) never shows
// again: the next start shows the background until its stream's first picture.
TEST_F(VideoViewTest, APictureThatComesBackShowsNothingFromBeforeItWentOff)
{
    CameraVideo publisher;
    ASSERT_NO_FATAL_FAILURE(publishAs(publisher, other));
    view.setNetConnection(connect());
    view.setUser(other);
    view.playVideo(true);
    const auto newPicture = [&] {
        const int shown = view.videoSurface()->picturesShown();
        clock.advance(1000);
        return waitUntil([&] { return view.videoSurface()->picturesShown() > shown; }, 15000);
    };
    ASSERT_TRUE(newPicture());
    view.playVideo(false);
    EXPECT_FALSE(view.videoSurface()->picture().isNull());

    struct Case { const char *name; std::function<void(bool)> off; };
    const Case cases[] = {
        {"paused camera", [&](bool off) { other->setPublishVideoFlag(off ? 1 : 0); view.playVideo(false); }},
        {"host's switch", [&](bool off) { view.switchVideo(!off); }},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(newPicture()) << c.name;
        c.off(true);
        c.off(false);
        ASSERT_NE(view.videoSurface(), nullptr) << c.name;
        EXPECT_TRUE(view.videoSurface()->isVisibleTo(&view)) << c.name;
        EXPECT_TRUE(view.videoSurface()->picture().isNull()) << c.name;
        EXPECT_FALSE(view.videoUI()->testAttribute(Qt::WA_OpaquePaintEvent)) << c.name;
        testsupport::savePicture(&view, "VideoView_cameraBack");
        EXPECT_TRUE(newPicture()) << c.name;
    }
    publisher.stopPublishStream();
}

// She publishes her stream anew under the same name (her program came back after a departure or
// a lost connection): a player that keeps its stream (play-video type "0") follows the new
// publication at once, whose times start again from 0, and one of type "1" starts it again.
TEST_F(VideoViewTest, AStreamPublishedAnewPlaysAtOnce)
{
    for (const char *type : {"0", "1"}) {
        SCOPED_TRACE(type);
        model->setRtmptVideoType(QString::fromLatin1(type));
        auto first = std::make_unique<CameraVideo>();
        ASSERT_NO_FATAL_FAILURE(publishAs(*first, other));
        VideoView player;
        player.resize(320, 240);
        player.setCurrentUser(self);
        player.setNetConnection(connect());
        player.setUser(other);
        player.playVideo(true);
        clock.advance(1000);
        ASSERT_TRUE(waitUntil([&] { return player.videoSurface() && player.videoSurface()->picturesShown() > 0; }, 15000));
        const int plays = player.playCount();

        // A short first stay, then a pause longer than it.
        first->stopPublishStream();
        first.reset();
        ASSERT_TRUE(waitUntil([&] { return !relay.isPublished(QStringLiteral("web9_12")); }, 10000));
        QElapsedTimer away;
        away.start();
        waitUntil([&] { return away.elapsed() >= 2500; }, 2600);
        const int before = player.videoSurface()->picturesShown();
        CameraVideo again;
        ASSERT_NO_FATAL_FAILURE(publishAs(again, other));
        QElapsedTimer back;
        back.start();
        if (QLatin1String(type) == QLatin1String("1")) {
            // The notice of the new publication comes over the network: the start delay of
            // the player that starts again runs from then.
            ASSERT_TRUE(waitUntil([&] { return player.startPending(); }, 10000));
            clock.advance(1000);
        }
        EXPECT_TRUE(waitUntil([&] { return player.videoSurface() && player.videoSurface()->picturesShown() > before + 5; }, 15000));
        std::printf("type %s: six new pictures %lld ms after the new publication\n", type, back.elapsed());
        EXPECT_LT(back.elapsed(), 2000);
        EXPECT_EQ(player.playCount(), QLatin1String(type) == QLatin1String("1") ? plays + 1 : plays);
        again.stopPublishStream();
    }
}

// Her camera switched off and on (by herself, or limited) while her stream plays: the view takes
// her picture away and shows her next one once the camera is back, without starting her stream
// again, so her sound plays on through the switch. The server is never asked to hold her pictures
// back for it: the first key frame of a camera that comes back must not pass before a request to
// resume them. A view that starts while her camera is off takes her pictures too.
TEST_F(VideoViewTest, HerCameraSwitchedWhileHerStreamPlaysNeverRestartsIt)
{
    CameraVideo publisher;
    ASSERT_NO_FATAL_FAILURE(publishAs(publisher, other));
    const auto takesPictures = [&] {
        const auto players = relay.players();
        return !players.isEmpty() && std::all_of(players.begin(), players.end(), [](const auto &p) { return p.video; });
    };
    view.setNetConnection(connect());
    view.setUser(other);
    view.playVideo(true);
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return view.videoSurface() && view.videoSurface()->picturesShown() > 0; }, 15000));
    const platform::net::NetStream *stream = view.inStream();
    const int plays = view.playCount();
    int sound = 0;
    QObject::connect(view.inStream(), &platform::net::NetStream::audioReceived, &view, [&sound] { ++sound; });

    struct Switch { const char *flag; std::function<void(double)> set; };
    const Switch switches[] = {{"her switch", [&](double off) { other->setPublishVideoFlag(off); }},
                               {"limit", [&](double off) { other->setLimitVideoFlag(off); }}};
    for (const auto &[flag, set] : switches) {
        set(1);
        EXPECT_FALSE(view.showVideo()) << flag;
        ASSERT_NE(view.videoSurface(), nullptr) << flag;
        EXPECT_FALSE(view.videoSurface()->isVisibleTo(&view)) << flag;
        EXPECT_TRUE(view.videoSurface()->picture().isNull()) << flag;
        const int heard = sound;
        EXPECT_TRUE(waitUntil([&] { return sound > heard + 3; }, 10000)) << flag << ": her sound stopped";
        EXPECT_TRUE(takesPictures()) << flag;

        set(0);
        EXPECT_TRUE(view.showVideo()) << flag;
        EXPECT_TRUE(view.videoSurface()->isVisibleTo(&view)) << flag;
        EXPECT_EQ(view.videoSurface()->stream(), view.player()) << flag;
        const int shown = view.videoSurface()->picturesShown();
        EXPECT_TRUE(waitUntil([&] { return view.videoSurface()->picturesShown() > shown; }, 15000)) << flag;
        EXPECT_EQ(view.inStream(), stream) << flag;
        EXPECT_EQ(view.playCount(), plays) << flag;
    }

    other->setPublishVideoFlag(1);
    VideoView late;
    late.resize(320, 240);
    late.setCurrentUser(self);
    late.setNetConnection(view.netConnection());
    late.setUser(other);
    late.playVideo(true);
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return relay.players().size() == 2; }, 10000));
    EXPECT_TRUE(takesPictures());
    other->setPublishVideoFlag(0);
    EXPECT_TRUE(waitUntil([&] { return late.videoSurface() && late.videoSurface()->picturesShown() > 0; }, 15000));
    publisher.stopPublishStream();
}

TEST_F(VideoViewTest, OneStartPerViewAfterTheDelayAndStatusCodes)
{
    view.setNetConnection(connect());
    view.setUser(other);
    model->currentRoom()->setRtmptVideo("a,b");
    view.playVideo(true);
    view.playVideo(false);                      // replaces the pending start
    EXPECT_TRUE(view.startPending());
    clock.advance(2999);
    EXPECT_TRUE(view.startPending());
    clock.advance(1);
    EXPECT_FALSE(view.startPending());
    ASSERT_TRUE(waitUntil([&] { return relay.players().size() == 1; }, 10000));
    EXPECT_EQ(relay.players().first().name, "9_12");

    view.playVideo(true);
    view.stopVideo();                           // a stop cancels the pending start
    EXPECT_FALSE(view.startPending());
    clock.advance(5000);
    EXPECT_EQ(view.inStream(), nullptr);

    view.playVideo(true);
    EXPECT_TRUE(view.loadingSWF()->isVisibleTo(&view));
    view.netStatusHandler(platform::Value::object().set("code", "NetStream.Play.Start"));
    EXPECT_FALSE(view.loadingSWF()->isVisibleTo(&view));
    for (int i = 0; i < 8; ++i)
        view.netStatusHandler(platform::Value::object().set("code", "NetStream.Play.InsufficientBW"));
    EXPECT_FALSE(model->insufficientBWTipFlag());
    view.netStatusHandler(platform::Value::object().set("code", "NetStream.Play.InsufficientBW"));
    EXPECT_TRUE(model->insufficientBWTipFlag());
    EXPECT_EQ(view.showTipInsufficientBW(), 0);
    const int plays = view.playCount();
    model->setRtmptVideoType("0");
    view.netStatusHandler(platform::Value::object().set("code", "NetStream.Play.PublishNotify"));
    EXPECT_EQ(view.playCount(), plays);
    model->setRtmptVideoType("1");
    view.netStatusHandler(platform::Value::object().set("code", "NetStream.Play.PublishNotify"));
    EXPECT_EQ(view.playCount(), plays + 1);
    EXPECT_FALSE(view.firstFlag());
    view.netStatusHandler(platform::Value::object().set("code", "NetStream.InvalidArg"));
    EXPECT_EQ(view.playCount(), plays + 2);
}

TEST_F(VideoViewTest, LostConnectionDropsOnlyTheViewsOwnStream)
{
    const auto connection = connect();
    view.setNetConnection(connection);
    view.setUser(other);
    view.playVideo(true);
    connection->close();
    clock.advance(1000);
    EXPECT_EQ(view.inStream(), nullptr);
    EXPECT_EQ(view.netConnection(), connection);    // the shared connection is the model's to manage
}

// The play connection is one object through its reconnections (the server restarted, or the
// network came back): a participant's stream starts once it is up again, whether the start came
// while it was down or the stream died with it; a stopped view stays stopped.
TEST_F(VideoViewTest, AStreamWantedWhileThePlayConnectionWasDownStartsWhenItIsBack)
{
    const auto connection = std::make_shared<platform::net::NetConnection>();
    view.setNetConnection(connection);
    view.setUser(other);
    view.playVideo(true);
    EXPECT_EQ(view.inStream(), nullptr);
    VideoView stopped;
    stopped.setCurrentUser(self);
    stopped.setNetConnection(connection);
    stopped.setUser(makeUser("8", "Bo"));
    stopped.playVideo(true);
    stopped.stopVideo();

    for (int round = 0; round < 2; ++round) {
        connection->connect(server.rtmpUrl("room"));
        ASSERT_TRUE(waitUntil([&] { return connection->isConnected(); }, 10000)) << round;
        EXPECT_TRUE(view.startPending()) << round;
        clock.advance(1000);
        ASSERT_TRUE(waitUntil([&] { return relay.players().size() == 1; }, 10000)) << round;
        EXPECT_EQ(relay.players().first().name, "9_12");
        connection->close();
        ASSERT_TRUE(waitUntil([&] { return relay.players().isEmpty(); }, 10000)) << round;
    }
    EXPECT_FALSE(stopped.startPending());
    EXPECT_EQ(stopped.inStream(), nullptr);
}

// A participant's picture that stops with the play connection stays on show, but says that it
// is frozen (in the chosen language) until the stream plays again and its next picture comes.
// The own camera's picture is local: the connection's drop does not stop it, nor mark it.
TEST_F(VideoViewTest, APictureFrozenByALostConnectionSaysSoUntilTheStreamPlaysAgain)
{
    model->setWebName("web");
    CameraVideo publisher;
    publishAs(publisher, other);
    const auto connection = connect();
    view.setNetConnection(connection);
    view.setUser(other);
    view.playVideo(true);
    VideoView own;
    own.resize(320, 240);
    own.setCurrentUser(self);
    own.setNetConnection(connection);
    own.setUser(self);
    own.playVideo(true);
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return view.videoSurface()->picturesShown() >= 3; }, 15000));
    ASSERT_TRUE(waitUntil([&] { return own.videoSurface() && own.videoSurface()->picturesShown() >= 1; }, 15000));
    EXPECT_FALSE(view.frozenMark()->isVisibleTo(&view));

    server.connections().last()->drop();
    ASSERT_TRUE(waitUntil([&] { return !connection->isConnected(); }));
    EXPECT_TRUE(view.frozenMark()->isVisibleTo(&view));
    EXPECT_EQ(view.frozenMark()->geometry(), view.rect());
    EXPECT_FALSE(view.videoSurface()->picture().isNull()) << "the last picture stays";
    EXPECT_FALSE(own.frozenMark()->isVisibleTo(&own));
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        EXPECT_EQ(view.frozenMark()->text(), Lang::getInstance()->getStrings(QStringLiteral("VideoView_PictureFrozen")));
        testsupport::savePicture(&view, QStringLiteral("VideoView_frozen_%1").arg(language));
    }
    Lang::getInstance()->clearForTesting();

    // The connection comes back: the stream starts again, and its first picture is live.
    connection->connect(server.rtmpUrl("room"));
    ASSERT_TRUE(waitUntil([&] { return connection->isConnected(); }, 10000));
    const int before = view.videoSurface()->picturesShown();
    EXPECT_TRUE(view.frozenMark()->isVisibleTo(&view)) << "no new picture yet";
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return view.videoSurface()->picturesShown() > before; }, 15000));
    EXPECT_FALSE(view.frozenMark()->isVisibleTo(&view));
    // A view that shows nothing has nothing frozen to mark.
    connection->close();
    EXPECT_TRUE(view.frozenMark()->isVisibleTo(&view));
    view.setUser(nullptr);
    view.playVideo(true);
    EXPECT_FALSE(view.frozenMark()->isVisibleTo(&view));
    publisher.stopPublishStream();
}

TEST_F(VideoViewTest, PictureCoversTheViewAtFourToThree)
{
    struct Case { QSize view; QRect area; };
    const Case cases[] = {{{400, 200}, {0, -50, 400, 300}}, {{200, 300}, {-100, 0, 400, 300}}, {{320, 240}, {0, 0, 320, 240}}};
    view.show();
    view.setUser(self);                         // the own view shows the camera
    view.playVideo(true);
    ASSERT_NE(view.videoSurface(), nullptr);
    EXPECT_EQ(view.inStream(), nullptr);
    for (const Case &c : cases) {
        view.resize(c.view);
        EXPECT_EQ(view.videoUI()->geometry(), c.area);
    }
    struct BgCase { QSize view; int side; };
    for (const BgCase &c : {BgCase{{300, 240}, 200}, BgCase{{240, 240}, 80}, BgCase{{180, 180}, 80}}) {
        view.resize(c.view);
        EXPECT_EQ(view.bgVideo()->width(), c.side);
    }
}

// A view wider than 4:3 cuts its picture at the top and bottom. A new picture repaints the
// picture and what stands over it, but neither the view's background beneath it nor the
// widgets beside the view that the cut-off part would lie over.
TEST_F(VideoViewTest, ANewPictureRepaintsNeitherTheBackgroundBeneathNorTheNeighbours)
{
    QWidget wall;
    wall.resize(400, 400);
    auto *above = new QWidget(&wall);
    above->setGeometry(0, 0, 400, 100);
    auto *cell = new VideoView(&wall);
    cell->setGeometry(0, 100, 400, 200);
    auto *below = new QWidget(&wall);
    below->setGeometry(0, 300, 400, 100);
    cell->setCurrentUser(self);
    cell->setUser(self);
    cell->playVideo(true);
    wall.show();
    platform::media::VideoSurface *surface = cell->videoSurface();
    ASSERT_NE(surface, nullptr);
    PaintCount pictures(surface);
    PaintCount background(cell->findChild<QWidget *>(QStringLiteral("bgBox")));
    PaintCount neighbours(above);
    neighbours.installOn(below);

    QImage picture(surface->size(), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    surface->showPicture(picture);
    ASSERT_TRUE(waitUntil([&] { return pictures.count > 0; }));
    pictures.count = background.count = neighbours.count = 0;
    for (int i = 0; i < 3; ++i) {
        const int before = pictures.count;
        surface->showPicture(picture);
        // A picture within a beat of the last paint waits for the beat's end.
        clock.advance(platform::media::RepaintPacer::kBeatMs);
        ASSERT_TRUE(waitUntil([&] { return pictures.count > before; }));
    }
    EXPECT_EQ(background.count, 0);
    EXPECT_EQ(neighbours.count, 0);
    // Without a picture the background shows through again.
    // (The repaint is taken at once, so a busy machine cannot coalesce it into a paint of
    // another time.)
    surface->clear();
    surface->repaint();
    EXPECT_GT(background.count, 0);
}

TEST_F(VideoViewTest, PlaysAPublishedStreamWithPictureAndLevel)
{
    model->setWebName("web");
    CameraVideo publisher;
    publisher.setUser(other);
    model->setCurrentUser(other);               // the publisher publishes its own user
    other->setUserType("isServer");
    publisher.setNetConnection(connect());
    publisher.publishStream();
    ASSERT_TRUE(waitUntil([&] { return relay.isPublished("web9_12"); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return publisher.engine() && model->currentMic()->activityLevel() > 0; }, 10000));
    publisher.executeTask();                    // a level message goes into the stream
    model->setCurrentUser(self);

    view.setNetConnection(connect());
    view.setUser(other);
    view.playVideo(true);
    testsupport::savePicture(&view, "VideoView_loading");
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return view.videoSurface()->picturesShown() >= 3 && view.micActivityLevel() > 0; }, 15000));
    EXPECT_FALSE(view.loadingSWF()->isVisibleTo(&view));
    EXPECT_GT(view.levelBar()->width(), 0);
    EXPECT_LE(view.levelBar()->width(), 50);
    testsupport::savePicture(&view, "VideoView_playing");

    view.switchVideo(false);
    EXPECT_FALSE(view.showVideo());
    view.switchVideo(true);                     // a sound-only view starts anew at the full rate
    EXPECT_TRUE(view.showVideo());
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] {
        const auto players = relay.players();
        return players.size() == 1 && players.first().video && players.first().videoFps != 0;
    }, 10000));
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return view.videoSurface()->picturesShown() >= 1; }, 10000));
    view.switchVideo(true);                     // a view that shows its picture asks one a second
    ASSERT_TRUE(waitUntil([&] {
        const auto players = relay.players();
        return players.size() == 1 && players.first().videoFps == 1;
    }, 10000));
    publisher.stopPublishStream();
}

// Her level messages may go on while her sound no longer reaches this client (a switched-off
// microphone that stays open, a server that holds her sound back, a stream that stopped): her
// wall cell reads 0 half a second after her last sound, and her level again when sound comes.
TEST_F(VideoViewTest, ARemoteLevelFallsToZeroHalfASecondAfterHerLastSound)
{
    model->currentRoom()->setRoomMode(2);
    model->setVideoNetConnection(connect());
    UIVideoListItem cell(VideoCellKind::Wall);
    cell.setUser(other);
    VideoView *player = cell.minVideo();
    clock.advance(1000);                        // the stream starts
    ASSERT_NE(player->inStream(), nullptr);
    ASSERT_TRUE(player->inStream()->receivesAudio());
    const auto sound = [&] { emit player->inStream()->audioReceived(0, QByteArray()); };
    const auto say = [&](double level) { player->onMetaDataHandler(platform::Value::object().set("micActivityLevel", level)); };

    sound();
    say(30);
    EXPECT_EQ(cell.micLevelBar()->width(), 30);
    clock.advance(400);
    sound();
    clock.advance(499);
    EXPECT_EQ(cell.micLevelBar()->width(), 30);
    clock.advance(1);
    EXPECT_EQ(cell.micLevelBar()->width(), 0);
    say(41);                                    // messages alone change nothing
    EXPECT_EQ(cell.micLevelBar()->width(), 0);
    sound();
    EXPECT_EQ(cell.micLevelBar()->width(), 41);

    // A stopped stream brings no more sound.
    player->stopVideo();
    clock.advance(StreamMicLevel::kSilenceMs);
    EXPECT_EQ(cell.micLevelBar()->width(), 0);
}

// A player that does not take the stream's sound (switched off before the start) hears nothing
// of her: there her messages alone give her level.
TEST_F(VideoViewTest, APlayerWithoutTheStreamsSoundShowsTheLevelOfHerMessages)
{
    view.setNetConnection(connect());
    view.setUser(other);
    view.setShowAudio(false);
    view.playVideo(false);
    clock.advance(1000);
    ASSERT_NE(view.inStream(), nullptr);
    ASSERT_FALSE(view.inStream()->receivesAudio());
    view.onMetaDataHandler(platform::Value::object().set("micActivityLevel", 30));
    clock.advance(5000);
    EXPECT_EQ(view.micActivityLevel(), 30);
}

TEST_F(VideoViewTest, TheOverlayFollowsTheRecordAndTheHostsSetUp)
{
    // No participant: the no-video picture over the gradient of the style sheet.
    view.resize(320, 240);
    const QImage empty = view.grab().toImage();
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
    };
    EXPECT_TRUE(near(empty.pixelColor(2, 1), QColor(0xF0F9FE))) << qPrintable(empty.pixelColor(2, 1).name());
    EXPECT_TRUE(near(empty.pixelColor(2, 238), QColor(0x8ED9FF))) << qPrintable(empty.pixelColor(2, 238).name());
    testsupport::savePicture(&view, "VideoView_empty");

    view.setUser(other);
    other->setName("Ann Lee");                  // a renamed participant
    EXPECT_EQ(view.lblName()->text(), "Ann Lee");
    EXPECT_EQ(view.lblName()->toolTip(), "Ann Lee");

    // Automatic start reads the host's choice once the host has set the view up.
    const auto connection = connect();
    VideoView hosted;
    hosted.setAutoPlay(true);
    hosted.setCurrentUser(self);
    hosted.setNetConnection(connection);
    hosted.setUser(other);
    EXPECT_EQ(hosted.playCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(hosted.playCount(), 1);
    EXPECT_TRUE(hosted.startPending());
}

// The loading text is the language's the moment the user switches, and stays centred.
TEST_F(VideoViewTest, TheLoadingTextFollowsALanguageSwitchAtOnce)
{
    view.setUser(other);
    QStringList texts;
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        texts << view.loadingSWF()->text();
        EXPECT_EQ(texts.last(), Lang::getInstance()->getStrings(QStringLiteral("Public_Loading")));
        EXPECT_NEAR(view.loadingSWF()->geometry().center().x(), view.rect().center().x(), 1);
    }
    EXPECT_FALSE(texts.first().isEmpty());
    EXPECT_NE(texts.first(), texts.last());
    Lang::getInstance()->clearForTesting();
}

TEST_F(VideoViewTest, ZoomPopUpOpensOverTheApplicationAndEscapeClosesIt)
{
    QWidget app;
    playInApplication(app);

    view.openZoomVideo("1", true);              // the current size: nothing opens
    EXPECT_EQ(VideoView::winVideoView(), nullptr);
    EXPECT_EQ(view.curVideoSprite, &view);
    QStringList synchSent;
    platform::events::EventDispatcher::instance().addEventListener(
        SynchOperateEvent::SYNCH_OPERATE_EVENT,
        [&](const platform::events::EventPtr &event) {
            const auto *operation = static_cast<const SynchOperateEvent *>(event.get());
            synchSent << operation->operateCode + ':' + operation->operateObj.get("winSize").toString();
        },
        0, &app);
    model->setCbSynchOperate(true);
    view.openZoomVideo("1.5", false);
    EXPECT_EQ(synchSent, QStringList{"openZoomVideos:1.5"});   // through the model's one gate
    VideoView *win = VideoView::winVideoView();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->geometry(), QRect(192, 144, 640, 480));
    EXPECT_FALSE(win->hasMaxButton);
    EXPECT_FALSE(win->hasSoundButton);
    EXPECT_TRUE(win->nameBox()->isVisibleTo(win));
    EXPECT_EQ(win->user(), other);
    EXPECT_EQ(view.inStream(), nullptr);        // the source stops while the pop-up plays
    EXPECT_FALSE(view.buttonEnable);
    EXPECT_NE(win->inStream(), nullptr);
    view.openZoomVideo("1.5", false);           // the same size again changes nothing
    EXPECT_EQ(VideoView::winVideoView(), win);
    testsupport::savePicture(&app, "VideoView_zoom");

    // The name shows its tip and hand cursor; the rest of the overlay lets presses through to
    // the player, which drags the pop-up.
    const QPoint onName = win->lblName()->mapTo(win, win->lblName()->rect().center());
    EXPECT_EQ(win->childAt(onName), win->lblName());
    EXPECT_EQ(win->lblName()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(win->lblName()->toolTip(), "Ann");
    const QPoint start = win->pos();
    QWidget *overlay = win->childAt(QPoint(320, 240));
    ASSERT_NE(overlay, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(320, 240), QPointF(320, 240), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(overlay, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 230), QPointF(300, 230), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(win, &move);
    EXPECT_EQ(win->pos(), start - QPoint(20, 10));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(300, 230), QPointF(300, 230), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(win, &release);

    // Full screen: the window system resizes the window after the request; the pop-up follows.
    view.openZoomVideo("max", false);
    app.resize(1100, 700);
    EXPECT_EQ(win->geometry(), QRect(0, 0, 1100, 700));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(win, &escape);
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(win->inStream(), nullptr);
    EXPECT_EQ(VideoView::zoomSize(), "1");
    EXPECT_NE(view.inStream(), nullptr);        // the source plays again
    EXPECT_TRUE(view.buttonEnable);
    view.setParent(nullptr);
    PopUpManager::setApplication(nullptr);
}

// Closing the pop-up acts on a pop-up on show only: a later close (every room-mode change calls
// it) replays no view its host has stopped since, and full screen ends only where the pop-up
// took it.
TEST_F(VideoViewTest, ClosingThePopUpActsOnceAndGivesBackOnlyTheFullScreenItTook)
{
    QWidget app;
    playInApplication(app);

    // A floating pop-up over a window the user made full screen.
    app.showFullScreen();
    view.openZoomVideo("1.5", false);
    VideoView *win = VideoView::winVideoView();
    ASSERT_TRUE(win && win->isVisibleTo(&app));
    VideoView::closeZoomVideoView();
    EXPECT_TRUE(app.isFullScreen());
    EXPECT_NE(view.inStream(), nullptr);        // the source plays again
    EXPECT_EQ(win->curVideoSprite, nullptr);
    view.stopVideo();
    const int plays = view.playCount();
    VideoView::closeZoomVideoView();
    EXPECT_EQ(view.playCount(), plays);
    EXPECT_EQ(view.inStream(), nullptr);
    EXPECT_TRUE(app.isFullScreen());

    // "max" over a normal window takes full screen, and its close gives it back once.
    app.showNormal();
    view.playVideo(false);
    view.openZoomVideo("max", false);
    EXPECT_TRUE(app.isFullScreen());
    VideoView::closeZoomVideoView();
    EXPECT_FALSE(app.isFullScreen());
    app.showFullScreen();
    VideoView::closeZoomVideoView();
    EXPECT_TRUE(app.isFullScreen());
    view.setParent(nullptr);
    PopUpManager::setApplication(nullptr);
}

// The floating pop-up closes on Escape wherever the keyboard is in the application's window
// (a chat field, the pop-up itself); keys in another window leave it open.
TEST_F(VideoViewTest, EscapeAnywhereInTheWindowClosesTheFloatingPopUp)
{
    QWidget app;
    auto *field = new QLineEdit(&app);
    QWidget elsewhere;
    playInApplication(app);
    view.openZoomVideo("1.5", false);
    VideoView *win = VideoView::winVideoView();
    ASSERT_TRUE(win && win->isVisibleTo(&app));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&elsewhere, &escape);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(field, &other);
    EXPECT_TRUE(win->isVisibleTo(&app));
    QCoreApplication::sendEvent(field, &escape);
    EXPECT_FALSE(win->isVisibleTo(&app));
    EXPECT_EQ(VideoView::zoomSize(), "1");
    EXPECT_NE(view.inStream(), nullptr);        // the source plays again
    view.setParent(nullptr);
    PopUpManager::setApplication(nullptr);
}

} // namespace
