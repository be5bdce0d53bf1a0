/*
 * Checks which play, publish and chat addresses the model picks from the room, the configuration
 * and the platform, and what it does on connecting, disconnecting, leaving a room, choosing a
 * capture size and replaying video. The tests start from the fixture's fresh model, room and
 * signed-in user, change them through setters or the shared config map, and then read getters,
 * captured events or the fixture's recording lists. The address choice is one parameterised test
 * over a table of room values. Order matters around the video address, because the model keeps the
 * first one it reads until the stored value is reset.
 */
#include "model/roomlogic/RoomLogicFixture.h"

#include "event/ConnectEvent.h"
#include "platform/net/NetConnection.h"
#include "video/UIVideo.h"
#include "video/VideoView.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "view/right/UIRight.h"

namespace {

// One row of the address table. The room value, platform and record address are inputs, the rest
// is what the model must answer. The rows are filled by position, so moving or inserting a field
// shifts the values of all rows below.
struct AddressCase
{
    // Becomes the last part of the test's name, so it has to be unique within the table and made
    // of letters and digits.
    const char *name;
    QString roomValue;
    QString platform;
    // Takes effect in the platform "3" row that sets it, where it replaces both the play and the
    // publish address.
    QString recordAddress;
    QString play;
    QString publish;
    QStringList lines;          // "title=rtmp" (rtmp "<null>" for a line without address)
    // The play addresses of a cluster joined by commas; empty for the rows without a cluster.
    QString videoArr;
    bool cluster;
};

// Flattens the line records to strings, so one comparison covers titles, addresses, order and
// length, and a failure prints the whole list. The null marker keeps a line without an address
// apart from a line whose address is an empty text.
QStringList linesOf(const qvlive::ListPtr &list)
{
    QStringList out;
    for (const platform::Value &line : list->items())
        out << line.get(QStringLiteral("title")).toString() + QLatin1Char('=')
                   + (line.get(QStringLiteral("rtmp")).isNull() ? QStringLiteral("<null>") : line.get(QStringLiteral("rtmp")).toString());
    return out;
}

// Joins the room fixture with the table. SetUp runs anew for every row, so an address the model
// remembered in one row can't reach the next.
class AddressGetterTest : public RoomLogicTest, public ::testing::WithParamInterface<AddressCase>
{
};

} // namespace

TEST_P(AddressGetterTest, ChoosesPlayAndPublishAddressesAndServerLines)
{
    const AddressCase &c = GetParam();
    // The fallback for a room without an address. It is set for all rows, so the rows with a room
    // value also show that the room wins over the configuration.
    config.insert(QStringLiteral("rtmptVideo"), QStringLiteral("rtmp://config.example/video"));
    room->setRtmptVideo(c.roomValue);
    room->setRtmptRecord(c.recordAddress);
    model->setCurrentPlatform(c.platform);

    // The play address is read before the line list and the cluster values, so those are checked
    // in the state that reading leaves behind.
    EXPECT_EQ(model->getRtmptVideo(), c.play);
    EXPECT_EQ(model->getRtmptPublishVideo(), c.publish);
    EXPECT_EQ(linesOf(model->lineList()), c.lines);
    EXPECT_EQ(model->rtmptVideoArr(), c.videoArr);
    EXPECT_EQ(model->isCluster(), c.cluster);
}

INSTANTIATE_TEST_SUITE_P(
    RoomVideoValues, AddressGetterTest,
    ::testing::Values(
        AddressCase{"Empty", "", "1", "", "rtmp://config.example/video/", "rtmp://config.example/video/",
                    {"<Public_Default>=rtmp://config.example/video"}, "", false},
        AddressCase{"Single", "rtmpt://media.example:80/live", "1", "", "rtmpt://media.example:80/live/",
                    "rtmpt://media.example:80/live/", {"<Public_Default>=rtmpt://media.example:80/live"}, "", false},
        AddressCase{"TrailingSlashKept", "rtmp://media.example/live/", "1", "", "rtmp://media.example/live/",
                    "rtmp://media.example/live/", {"<Public_Default>=rtmp://media.example/live/"}, "", false},
        AddressCase{"LineList", "North|rtmp://n.example/v@South|rtmp://s.example/v", "1", "", "rtmp://n.example/v/",
                    "rtmp://n.example/v/", {"North=rtmp://n.example/v", "South=rtmp://s.example/v"}, "", false},
        AddressCase{"LineListBareFirst", "rtmp://n.example/v@South|rtmp://s.example/v", "1", "", "rtmp://n.example/v/",
                    "rtmp://n.example/v/", {"rtmp://n.example/v=<null>", "South=rtmp://s.example/v"}, "", false},
        AddressCase{"ClusterDns", "publish_rtmp://p1.example/v|rtmp://p2.example/v,playDNS_rtmp://d1.example/v|rtmp://d2.example/v",
                    "1", "", "rtmp://d1.example/v/", "rtmp://p1.example/v/",
                    {"<Public_Server>01=rtmp://d1.example/v", "<Public_Server>02=rtmp://d2.example/v"},
                    "rtmp://d1.example/v,rtmp://d2.example/v", true},
        AddressCase{"ClusterAuto", "publish_rtmp://p1.example/v,playAUTO_rtmp://a1.example/v|rtmp://a2.example/v", "1", "",
                    "rtmp://a1.example/v/", "rtmp://p1.example/v/",
                    {"<Public_Server>01=playAUTO_rtmp://a1.example/v", "<Public_Server>02=rtmp://a2.example/v"},
                    "rtmp://a2.example/v", true},
        AddressCase{"IosConversion", "rtmpt://media.example:80/live", "3", "", "rtmp://media.example:1935/live/",
                    "rtmp://media.example:1935/live/", {"<Public_Default>=rtmpt://media.example:80/live"}, "", false},
        AddressCase{"IosRecordAddress", "rtmpt://media.example:80/live", "3", "rtmp://record.example/rec",
                    "rtmp://record.example/rec/", "rtmp://record.example/rec/",
                    {"<Public_Default>=rtmpt://media.example:80/live"}, "", false}),
    [](const ::testing::TestParamInfo<AddressCase> &info) { return std::string(info.param.name); });

TEST_F(RoomLogicTest, VideoAddressesAreReadOncePerEntry)
{
    room->setRtmptVideo(QStringLiteral("rtmp://first.example/v"));
    EXPECT_EQ(model->getRtmptVideo(), QStringLiteral("rtmp://first.example/v/"));
    // Changing the room after the first read has no effect yet: the model still answers with
    // first.example.
    room->setRtmptVideo(QStringLiteral("rtmp://second.example/v"));
    EXPECT_EQ(model->getRtmptVideo(), QStringLiteral("rtmp://first.example/v/"));
    // Resetting the stored address makes the next read go back to the room, which now gives
    // second.example. The line list is rebuilt at that point, not extended, hence its size of 1.
    model->setRtmptVideo(QString(QLatin1String("")));
    EXPECT_EQ(model->getRtmptVideo(), QStringLiteral("rtmp://second.example/v/"));
    EXPECT_EQ(model->lineList()->size(), 1);
}

TEST_F(RoomLogicTest, ChatAddressGetsOneSlash)
{
    // The spaces around the address are trimmed and the slash already there isn't doubled.
    room->setRtmptChat(QStringLiteral(" rtmp://chat.example/chat/ "));
    EXPECT_EQ(model->getRtmptChat(), QStringLiteral("rtmp://chat.example/chat/"));
    // Unlike the video address, the chat address isn't kept from the first read: with the room's
    // value gone, the next call answers from the configuration and adds the missing slash.
    room->setRtmptChat(QString());
    config.insert(QStringLiteral("rtmptChat"), QStringLiteral("rtmp://cfg.example/chat"));
    EXPECT_EQ(model->getRtmptChat(), QStringLiteral("rtmp://cfg.example/chat/"));
}

TEST_F(RoomLogicTest, AddressConversions)
{
    // An address that is already rtmp comes back unchanged, without a port being added.
    EXPECT_EQ(model->getRtmp(QStringLiteral("rtmp://h.example/app")), QStringLiteral("rtmp://h.example/app"));
    // Both scheme and port are replaced and the path is kept: rtmpt on port 80 with /app/x becomes
    // rtmp on port 1935 with /app/x.
    EXPECT_EQ(model->getRtmp(QStringLiteral("rtmpt://h.example:80/app/x")), QStringLiteral("rtmp://h.example:1935/app/x"));
    // An address without a port keeps its host.
    EXPECT_EQ(model->getRtmp(QStringLiteral("rtmpt://h.example/app")), QStringLiteral("rtmp://h.example:1935/app"));
    // The configured port takes the place of 1935. It is looked up at the conversion, so a value
    // inserted after earlier calls still counts.
    config.insert(QStringLiteral("rtmpRecordPort"), QStringLiteral("1936"));
    EXPECT_EQ(model->getRtmp(QStringLiteral("rtmpt://h.example:80/app")), QStringLiteral("rtmp://h.example:1936/app"));
    // The result is the last two dot-separated parts of the host, with port and path cut off:
    // a.b.c.d:1935/app gives c.d.
    EXPECT_EQ(QvliveModelLocator::getRtmpIP(QStringLiteral("rtmp://a.b.c.d:1935/app")), QStringLiteral("c.d"));
}

TEST_F(RoomLogicTest, SpeedGoesToTheMatchingLineOnly)
{
    room->setRtmptVideo(QStringLiteral("A|rtmp://a.example/v@B|rtmp://b.example/v"));
    // Called for its effect, not its result: the room's address text has been read before setSpeed
    // looks for a line by address.
    model->getRtmptVideo();
    model->setSpeed(QStringLiteral("rtmp://b.example/v"), QStringLiteral("120"), 4096);
    // An address that no line has must be ignored. Line A stays without a speed and line B keeps
    // 120 and 4096 instead of taking 1 and 1.
    model->setSpeed(QStringLiteral("rtmp://none.example/v"), QStringLiteral("1"), 1);
    const auto lines = model->lineList();
    EXPECT_EQ(lines->at(0).get(QStringLiteral("speed")).toString(), QString());
    EXPECT_EQ(lines->at(1).get(QStringLiteral("speed")).toString(), QStringLiteral("120"));
    EXPECT_EQ(lines->at(1).get(QStringLiteral("bytesLoaded")).toNumber(), 4096);
}

TEST_F(RoomLogicTest, ConnectVideoDispatchesOneKindAndKeepsOneTaskTick)
{
    const auto publish = capture(ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT);
    const auto p2p = capture(ConnectEvent::CONNECT_P2P_EVENT);
    // The type decides which event goes out: "1" asks for a publishing connection, "0" further
    // down for a peer-to-peer one.
    model->setRtmptVideoType(QStringLiteral("1"));
    model->connectVideo(true, QStringLiteral("rtmp://line.example/v"));
    ASSERT_EQ(publish->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<ConnectEvent>(publish->first())->rtmp, QStringLiteral("rtmp://line.example/v"));
    // Remembered to show that the second connect replaces the running task tick. A different
    // number with the tick still running means that the old one was exchanged, not merely stopped
    // or left alone.
    const quint32 firstTick = model->taskInt();
    model->setRtmptVideoType(QStringLiteral("0"));
    model->connectVideo(false, QString());
    EXPECT_EQ(p2p->size(), 1);
    EXPECT_NE(model->taskInt(), firstTick);
    EXPECT_TRUE(model->isTaskTickRunning());
    // The angle brackets come from the fixture's texts, so this shows that the label is looked up
    // by key and the version number is appended after a colon.
    EXPECT_EQ(model->currentVersion(), QStringLiteral("<Public_Version>:1.0"));
    EXPECT_TRUE(model->h264Settings());
}

TEST_F(RoomLogicTest, DisconnectClearsRoomStateAndHidesMenus)
{
    QWidget soundMenu;
    // A new top-level widget is hidden, so without this call the last expectation would hold even
    // if disconnect left the menu alone.
    soundMenu.show();
    model->setUiHSoundMenu(&soundMenu);
    // The flags and the server user are given values other than the expected ones first, so the
    // checks below can fail if disconnect skips one of them.
    model->setChatConnectOK(true);
    model->setShareScreenFlag(true);
    model->setCurrentServerUser(std::make_shared<User>());
    model->disconnect(QString());
    EXPECT_FALSE(model->chatConnectOK());
    EXPECT_FALSE(model->shareScreenFlag());
    EXPECT_FALSE(model->currentServerUser());
    EXPECT_FALSE(soundMenu.isVisible());
}

TEST_F(RoomLogicTest, ExitRoomInABrowserPageEncodesTheExitAddress)
{
    // Platform "0" is the browser page, where leaving the room also has to move the page on.
    model->setCurrentPlatform(QStringLiteral("0"));
    self->setAccount(QStringLiteral("a&b c"));
    config.insert(QStringLiteral("http_exit"), QStringLiteral("http://web.example/exit.jsp?roomID="));
    config.insert(QStringLiteral("http_exitParameter"), QStringLiteral("1"));
    model->exitRoom();
    ASSERT_EQ(opened.size(), 1);
    // The account is percent-encoded before it joins the address. Left raw, the "&" in "a&b c"
    // would end the parameter after "a". The part from "@" on is the target window, added by the
    // fixture's recorder.
    EXPECT_EQ(opened.first(), QStringLiteral("http://web.example/exit.jsp?roomID=42&account=a%26b%20c@_top"));
    EXPECT_EQ(exits, 1);

    // Without an exit address the page is asked to close instead. The client is ended in both
    // cases, so the count reaches 2.
    config.insert(QStringLiteral("http_exit"), QString());
    model->exitRoom();
    EXPECT_EQ(pageCalls, QStringList{QStringLiteral("closePage:")});
    EXPECT_EQ(exits, 2);
}

TEST_F(RoomLogicTest, ExitAddressTakesTheRoomWhereverTheConfiguredAddressEnds)
{
    model->setCurrentPlatform(QStringLiteral("0"));
    self->setAccount(QStringLiteral("acc"));
    config.insert(QStringLiteral("http_exitParameter"), QStringLiteral("1"));
    // The room number is appended to the configured text as it stands, even in the middle of a
    // name or value: "?room=R" becomes "?room=R42". The account then follows with "&" if the
    // address already has a "?", and with "?" if not, as in "exit/" to "exit/42?account=acc".
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("http://web.example/exit.jsp?lang=en&roomID="), QStringLiteral("http://web.example/exit.jsp?lang=en&roomID=42&account=acc")},
        {QStringLiteral("http://web.example/exit.jsp?room=R"), QStringLiteral("http://web.example/exit.jsp?room=R42&account=acc")},
        {QStringLiteral("http://web.example/exit.jsp?room"), QStringLiteral("http://web.example/exit.jsp?room42&account=acc")},
        {QStringLiteral("http://web.example/exit.jsp?"), QStringLiteral("http://web.example/exit.jsp?42&account=acc")},
        {QStringLiteral("http://web.example/exit/"), QStringLiteral("http://web.example/exit/42?account=acc")},
    };
    for (const auto &[configured, expected] : cases) {
        // The recorder keeps adding to the list, so it is emptied for the size and the first entry
        // to speak of the current address alone.
        opened.clear();
        config.insert(QStringLiteral("http_exit"), configured);
        model->exitRoom();
        ASSERT_EQ(opened.size(), 1) << configured.toStdString();
        EXPECT_EQ(opened.first(), expected + QStringLiteral("@_top")) << configured.toStdString();
    }
}

TEST_F(RoomLogicTest, ExitRoomOutsideABrowserOnlyLeavesAndEnds)
{
    model->setCurrentPlatform(QStringLiteral("1"));
    // An exit address is configured on purpose: outside a browser page it must be neither opened
    // nor handed to the page, and just the exit hook runs.
    config.insert(QStringLiteral("http_exit"), QStringLiteral("http://web.example/exit.jsp"));
    model->exitRoom();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(pageCalls.isEmpty());
    EXPECT_EQ(exits, 1);
}

TEST_F(RoomLogicTest, PolicyFileAddress)
{
    // The result is built from the second argument, the root. An address below the root adds its
    // last folder, here x; an address on another host adds nothing, so the file is looked for
    // directly under the root.
    EXPECT_EQ(QvliveModelLocator::policyFileAddress(QStringLiteral("http://f.example/fserver/run/x"), QStringLiteral("http://f.example")),
              QStringLiteral("http://f.example/x/crossdomain.xml"));
    EXPECT_EQ(QvliveModelLocator::policyFileAddress(QStringLiteral("http://other.example/x"), QStringLiteral("http://f.example/fserver")),
              QStringLiteral("http://f.example/fserver/crossdomain.xml"));
    // A file address must not reach the prefetch hook, even when it lies below its own root.
    model->loadPolicyFile(QStringLiteral("file:///etc"), QStringLiteral("file:///etc"));
    EXPECT_TRUE(prefetched.isEmpty());
}

TEST_F(RoomLogicTest, CaptureSizeTable)
{
    model->setDefaultVideoBandwidth(60000);
    model->setPi(0);
    // The base of 60000 is doubled for a width of 640, giving 120000, while 1024 yields 0.
    EXPECT_EQ(model->getDefaultVideoBandwidth(640), 120000);
    EXPECT_EQ(model->getDefaultVideoBandwidth(1024), 0);
    model->setPi(1);
    EXPECT_EQ(model->getDefaultVideoBandwidth(640), 0);
    EXPECT_EQ(QvliveModelLocator::getDownVideoModeWidth(160), 160);
    EXPECT_EQ(QvliveModelLocator::getUpVideoModeWidth(1920), 1920);
    // Widths are matched exactly, not rounded to the nearest entry: 1000 falls back to 320 and the
    // matching height to 240. In the same way 800 is kept while 801 becomes 320.
    EXPECT_EQ(QvliveModelLocator::getUpVideoModeWidth(1000), 320);
    EXPECT_EQ(QvliveModelLocator::getDownVideoModeWidth(1000), 320);
    EXPECT_EQ(QvliveModelLocator::getDefaultVideoModeHeight(1000), 240);
    EXPECT_EQ(QvliveModelLocator::getDefaultVideoModeWidth(800), 800);
    EXPECT_EQ(QvliveModelLocator::getDefaultVideoModeWidth(801), 320);
}

TEST_F(RoomLogicTest, OwnPublishingFollowsTheRoomMode)
{
    room->setRoomMode(0);
    EXPECT_FALSE(model->checkNeedPublishMySelf());
    // Mode 0 has two separate reasons to publish, holding the microphone and being the server
    // user. The microphone is taken away again before the type changes, so each reason is seen
    // working alone.
    model->setCurrentMicUser(self);
    EXPECT_TRUE(model->checkNeedPublishMySelf());
    model->setCurrentMicUser(nullptr);
    self->setUserType(QStringLiteral("isServer"));
    EXPECT_TRUE(model->checkNeedPublishMySelf());

    // The user is still "isServer" here, yet that no longer suffices: in this mode with layout "4"
    // the own id has to be on the stage.
    room->setRoomMode(1);
    room->setRoomLayout(QStringLiteral("4"));
    EXPECT_FALSE(model->checkNeedPublishMySelf());
    // The stage isn't passed to the model; constructing it is enough for the check to find its
    // users. It must therefore stay alive until the expectation below has run.
    UIVideoLayoutArea stage;
    platform::Value mine = platform::Value::object();
    mine.set(QStringLiteral("id"), QStringLiteral("u1"));
    mine.set(QStringLiteral("videoIndex"), 2);
    stage.addVideoUser(mine);
    EXPECT_TRUE(model->checkNeedPublishMySelf());

    // Mode 2 answers no although the user is still a server user and still on the stage.
    room->setRoomMode(2);
    EXPECT_FALSE(model->checkNeedPublishMySelf());
}

TEST_F(RoomLogicTest, ReplayReachesThePanelsThatShowTheUser)
{
    UIRight right;
    auto presenter = std::make_shared<User>();
    presenter->setId(QStringLiteral("t1"));
    right.serverVideoView()->setUser(presenter);
    // The microphone panel isn't given a user directly. It shows the model's current microphone
    // user, which is why it takes part in the replays below.
    model->setCurrentMicUser(self);
    room->setRoomMode(0);
    // A panel plays as soon as it is given its user; the replays count from there.
    const int serverPlays = right.serverVideoView()->minVideo()->playCount();
    const int micPlays = right.micVideoView()->minVideo()->playCount();

    // Replaying by id reaches the panel that shows t1 and leaves the microphone panel, which shows
    // u1, at its old count.
    model->rePlayVideo(QStringLiteral("t1"));
    EXPECT_EQ(right.serverVideoView()->minVideo()->playCount(), serverPlays + 1);
    // Tells a replay apart from the play that a panel starts by itself when it gets its user.
    EXPECT_FALSE(right.serverVideoView()->minVideo()->lastPlayWasFirst());
    EXPECT_EQ(right.micVideoView()->minVideo()->playCount(), micPlays);
    model->rePlayAllVideo();
    EXPECT_EQ(right.serverVideoView()->minVideo()->playCount(), serverPlays + 2);
    EXPECT_EQ(right.micVideoView()->minVideo()->playCount(), micPlays + 1);

    // Outside teaching mode the panels play nothing.
    room->setRoomMode(1);
    model->rePlayAllVideo();
    EXPECT_EQ(right.serverVideoView()->minVideo()->playCount(), serverPlays + 2);
}
