/*
 * Plays live test streams in the cells of every stage and wall layout and saves pictures of the
 * filled areas, the menus and a single cell. One recorded clip is published under many stream
 * names, the video list is filled with users whose names lead to those streams, and the cells play
 * them over separate connections. A picture of a filled area is taken once all its cells have
 * painted, or the wait has run out. The stream test is skipped when the server or ffmpeg cannot be
 * used, while the menu and cell pictures need neither.
 */
#include "VideoLayoutFixture.h"

#include "interop/ExternalTool.h"
#include "interop/NginxRtmpServer.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/NetConnection.h"
#include "skins/AppStyleSheet.h"
#include "support/Pictures.h"
#include "support/WaitUntil.h"
#include "video/VideoView.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideoLayoutMenu.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "support/SourceTree.h"
#include "support/ShippedLanguage.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStackedWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Every shown cell of the layout has painted a picture of its stream.
bool everyCellShowsItsStream(const VideoLayoutGrid &layout)
{
    // Cells are numbered from 1 to NUM inclusive. A cell without a surface counts as not ready, so
    // this can be polled while playback is still starting.
    for (int k = 1; k <= layout.NUM(); ++k) {
        const auto *surface = layout.getUIVideoListItem(k)->minVideo()->videoSurface();
        if (!surface || surface->picturesShown() < 1)
            return false;
    }
    return true;
}

} // namespace

// Pictures of every layout of both families filled with test-pattern videos played from
// nginx-rtmp, of both menus and of a cell's main states.
class VideoLayoutPicturesTest : public VideoLayoutTest
{
protected:
    void SetUp() override
    {
        VideoLayoutTest::SetUp();
        AppStyleSheet::registerOnce(*qobject_cast<QApplication *>(QApplication::instance()));
        // The web name is the first part of a stream name: "web", user "u7" and video ID "12" give
        // "webu7_12", the name that startStreams publishes. Changing one of the three here or in
        // fill() leaves the cells without a stream.
        model->setWebName(QStringLiteral("web"));
        self->setRoomAdmin(1);
    }

    // nginx relays a live 320x240 test pattern under the stream name of each of 25 users (the
    // ffmpeg command line sends one recorded clip in real time, copied, for each).
    bool startStreams()
    {
        if (!nginx.missingReason().isEmpty() || !ffmpeg.isAvailable())
            return false;
        if (!nginx.start())
            return false;
        const QString clip = dir.filePath(QStringLiteral("clip.flv"));
        // Both generated sources are endless, so -t ends the clip after 60 seconds. At 15 frames a
        // second, -g 15 puts a key frame at least once per second, so a cell that joins a running
        // stream soon has a frame it can start decoding from.
        const auto made = ffmpeg.run({"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                                      "testsrc2=size=320x240:rate=15", "-f", "lavfi", "-i", "sine=frequency=440", "-t",
                                      "60", "-c:v", "libx264", "-preset", "veryfast", "-g", "15", "-pix_fmt", "yuv420p",
                                      "-c:a", "aac", "-b:a", "32k", "-f", "flv", clip},
                                     60000);
        if (!made.ok())
            return false;
        // The clip is looped without end, so the streams outlast its 60 seconds however long the
        // layouts take. Twenty-five is the size of the largest wall layout.
        for (int k = 1; k <= 25; ++k)
            publishers.push_back(ffmpeg.start({"-hide_banner", "-loglevel", "error", "-re", "-stream_loop", "-1", "-i",
                                               clip, "-c", "copy", "-f", "flv",
                                               nginx.url(QStringLiteral("webu%1_12").arg(k))}));
        // nginx-rtmp plays one stream per connection: every cell gets a connection of its own.
        for (int k = 0; k < 25; ++k) {
            connections << std::make_shared<platform::net::NetConnection>();
            connections.last()->connect(nginx.url());
        }
        // Connecting is asynchronous, so all connections are awaited before any cell uses one; if
        // one stays unconnected, the caller skips the test.
        if (!testsupport::waitUntil([this] {
                return std::all_of(connections.cbegin(), connections.cend(), [](const auto &c) { return c->isConnected(); });
            }, 10000))
            return false;
        model->setVideoNetConnection(connections.first());
        return true;
    }

    // Replaces the whole video list by users u1 to u<users>, each with the video ID that the
    // published names end in. The areas take their users from this list when their layout is
    // changed, so it is filled before that call.
    void fill(int users)
    {
        QList<platform::Value> list;
        for (int k = 1; k <= users; ++k) {
            auto user = makeUser(QStringLiteral("u%1").arg(k), QStringLiteral("Student %1").arg(k), k);
            user->setVideoID(QStringLiteral("12"));
            list << user->toEventValue();
        }
        model->videoList()->setItems(list);
    }

    // Expects the layout to be selected and filled already, and startStreams to have succeeded:
    // cell k takes connection k - 1, so a layout may have at most 25 cells.
    void playAndSave(VideoLayoutArea &area, const QString &picture)
    {
        area.show();
        const VideoLayoutGrid &layout = *area.selectedLayout();
        for (int k = 1; k <= layout.NUM(); ++k) {
            UIVideoListItem *cell = layout.getUIVideoListItem(k);
            // Set before playing, so that the cell does not share the model's connection, which
            // can carry only one stream.
            cell->minVideo()->setNetConnection(connections[k - 1]);
            cell->playVideo(true);
        }
        clock.advance(1000);
        // An EXPECT lets the picture be saved even when a stream stays dark, and the failure
        // message names the picture concerned.
        EXPECT_TRUE(testsupport::waitUntil([&] { return everyCellShowsItsStream(layout); }, 20000)) << picture.toStdString();
        testsupport::savePicture(&area, picture);
    }

    interop::NginxRtmpServer nginx;
    interop::ExternalTool ffmpeg{QStringLiteral("ffmpeg")};
    QList<qvlive::NetConnectionPtr> connections;
    // Members are destroyed in reverse order, so the publishers go first, before the connections
    // and the server they send to.
    std::vector<std::unique_ptr<QProcess, void (*)(QProcess *)>> publishers;
};

TEST_F(VideoLayoutPicturesTest, EveryLayoutFilledWithTestPatternVideos)
{
    if (!startStreams())
        GTEST_SKIP() << "nginx-rtmp or ffmpeg cannot serve the test streams here";

    room->setRoomMode(1);
    {
        UIVideoLayoutArea stage;
        stage.resize(640, 360);
        for (const VideoLayoutSpec &spec : VideoLayoutSpec::ofFamily(VideoLayoutFamily::Stage)) {
            room->setRoomLayout(spec.value);
            fill(spec.num);
            stage.changeVideoLayout();
            playAndSave(stage, QStringLiteral("UIVideoLayout") + spec.value);
        }
        // The wall uses the same connections from the first one on, so the stage has to let go of
        // its users before the wall begins to play.
        stage.removeAllVideoUser();
    }

    room->setRoomMode(2);
    // The room is larger than the wall by 322 in width and 66 in height: 1282 x 606 around an area
    // of 960 x 540.
    model->setRoomWidth(322 + 960);
    model->setRoomHeight(66 + 540);
    UIVideosLayoutArea wall;
    wall.resize(960, 540);
    for (const VideoLayoutSpec &spec : VideoLayoutSpec::ofFamily(VideoLayoutFamily::Wall)) {
        room->setVideosLayout(spec.value);
        fill(spec.num);
        wall.changeVideosLayout();
        playAndSave(wall, QStringLiteral("UIVideosLayout") + spec.value);
    }
    // Stretched cells fill the room's area.
    model->setVideosTile(1);
    // The last layout of the loop is still selected and filled; only the display mode differs, and
    // the picture's name takes that layout to be "25".
    playAndSave(wall, QStringLiteral("UIVideosLayout25_stretched"));
    wall.removeAllVideosUser();
}

TEST_F(VideoLayoutPicturesTest, BothMenusAndTheCellsStates)
{
    // The pictures show the shipped English texts.
    QFile english(testsupport::assetsDir() + QStringLiteral("/lang/en_US/en_US.xml"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    Lang::getInstance()->clearForTesting();
    ASSERT_TRUE(Lang::getInstance()->addLang(english.readAll()));
    room->setRoomMode(1);
    room->setRoomLayout(QStringLiteral("6"));
    UIVideoLayoutMenu stageMenu(VideoLayoutFamily::Stage);
    stageMenu.show();
    testsupport::savePicture(&stageMenu, QStringLiteral("UIVideoLayoutMenu_layout6"));
    room->setRoomMode(2);
    room->setVideosLayout(QStringLiteral("4"));
    UIVideoLayoutMenu wallMenu(VideoLayoutFamily::Wall);
    wallMenu.show();
    testsupport::savePicture(&wallMenu, QStringLiteral("UIVideosLayoutMenu_layout4"));
    {
        // The rows are sized to their texts when the menu is made: make one in Chinese.
        ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("zh_CN")));
        UIVideoLayoutMenu chineseMenu(VideoLayoutFamily::Wall);
        chineseMenu.show();
        testsupport::savePicture(&chineseMenu, QStringLiteral("UIVideosLayoutMenu_layout4_zh_CN"));
        ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
    }
    // The open menu is pictured again without being rebuilt, since its icons turn grey as soon as
    // the right is gone.
    self->setRoomAdmin(0);
    testsupport::savePicture(&wallMenu, QStringLiteral("UIVideosLayoutMenu_noRights"));

    self->setRoomAdmin(1);
    // One cell passes through all the states below, and each picture builds on the settings left
    // by the one before, so the order of the steps matters.
    UIVideoListItem cell;
    cell.resize(320, 240);
    cell.setNum(3);
    cell.show();
    testsupport::savePicture(&cell, QStringLiteral("UIVideoListItem_empty"));
    auto other = makeUser("3", "Bob Example", 3, "30");
    cell.setUser(other);
    cell.boxStack()->setCurrentIndex(1);
    testsupport::savePicture(&cell, QStringLiteral("UIVideoListItem_buttons"));
    // Unlike the menu above, the cell is not made anew: it has to change its texts while it is
    // shown.
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("zh_CN")));
    testsupport::savePicture(&cell, QStringLiteral("UIVideoListItem_buttons_zh_CN"));
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
    cell.setSound(false);
    cell.setVideo(false, true);
    model->setHugMicLimitAudio(1);
    testsupport::savePicture(&cell, QStringLiteral("UIVideoListItem_switchedOff"));
    model->setCbBandwidthMode(true);
    // Back from the page with the buttons to the first page, with sound and video still switched
    // off from the picture before.
    cell.boxStack()->setCurrentIndex(0);
    testsupport::savePicture(&cell, QStringLiteral("UIVideoListItem_bandwidthMode"));
    model->setCbBandwidthMode(false);
    // The cell now holds the local user, whose microphone level is the one set next; bandwidth
    // mode is switched off first so that it does not affect this picture.
    cell.setUser(self);
    model->setLocalMicActivityLevel(30);
    testsupport::savePicture(&cell, QStringLiteral("UIVideoListItem_ownLevel"));
}
