// Videos in cells: hug and hold requests with their capacity and "already there" rules, the
// single and whole-set notifications on both sides, dragging and the video control switch.
#include "command/handler/RoomLogicViewsFixture.h"

#include "command/handler/ControlVideoHandlerCommand.h"
#include "command/handler/DragVideoHandlerCommand.h"
#include "command/handler/HoldVideoHandlerCommand.h"
#include "command/handler/HoldVideosHandlerCommand.h"
#include "command/handler/HugVideoHandlerCommand.h"
#include "command/handler/HugVideosHandlerCommand.h"
#include "command/handler/LoadRoomDataHanderCommand.h"
#include "command/handler/OnlineNotifyHanderCommand.h"
#include "command/handler/PublishHandlerCommand.h"
#include "event/HoldVideoEvent.h"
#include "event/HugVideoEvent.h"
#include "event/PublishEvent.h"
#include "video/UIVideo.h"
#include "video/UIVideoWin.h"
#include "video/VideoView.h"
#include "view/picker/UIPollingWin.h"
#include "view/picker/UIUserListWin.h"
#include "view/picker/UIUsersListWin.h"
#include "view/picker/UserPickerItem.h"

#include <QCheckBox>

using platform::Value;

namespace {

// Builds the record of a user placed in a cell, with the name equal to the id. The pollingTime is
// text, not a number: "0" marks a video fixed in its cell, while a value such as "30" marks one
// shown by polling. Tests that need the second kind pass it explicitly.
Value cellUser(const char *id, double videoIndex, const char *pollingTime = "0")
{
    return record({{"id", id}, {"name", id}, {"videoIndex", videoIndex}, {"pollingTime", pollingTime}, {"userType", "isUser"}});
}

} // namespace

// Shared ground for the tests of both sides: the stage, used in room mode 1 through the hug calls,
// and the wall, used in room mode 2 through the hold calls. Each test sets the mode and layout
// itself before creating the view it needs.
class VideoCellsTest : public RoomViewsTest
{
protected:
    void SetUp() override
    {
        RoomViewsTest::SetUp();
        // The own participant is u1, which is why notifications about u1 move `self` and the
        // publisher while those about u2 leave them alone. The user "p" has the presenter's type,
        // which the audio limit treats differently.
        setUsers({userRecord("u1", "c1"), userRecord("u2", "c2"), userRecord("u3", "c3"), userRecord("u4", "c4"),
                  userRecord("u5", "c5"), userRecord("p", "cp", "isServer")});
    }

    void TearDown() override
    {
        // These windows are reached through static accessors, so one opened by a test would still
        // be there for the next. They go before the base class takes down what the fixture built.
        // Deleting a null pointer does nothing, so a window that is already gone needs no check.
        delete UIUserListWin::win();
        delete UIUsersListWin::win();
        delete UIPollingWin::win();
        delete UIVideoWin::win();
        RoomViewsTest::TearDown();
    }

    // The handler type appears in no parameter, so it cannot be deduced and each call has to name
    // it. The event name is converted as Latin-1, so it must stay plain text of that range.
    template <typename Handler>
    void notify(const char *type, const Value &data)
    {
        runHandler<Handler>(QString::fromLatin1(type), data);
    }
};

TEST_F(VideoCellsTest, HugRequestsRespectTheStageCapacityAndFixedVideos)
{
    room->setRoomMode(1);
    // Layout "4" gives the stage four cells. Three fixed users and one polled user fill it, so
    // every case below meets a full stage.
    room->setRoomLayout(QStringLiteral("4"));
    withStage();
    for (int i = 1; i <= 3; ++i)
        stage->addVideoUser(cellUser(qPrintable(QStringLiteral("u%1").arg(i)), i));
    stage->addVideoUser(cellUser("u4", 4, "30"));
    // Capturing starts before the first request, and the list keeps growing over the whole test.
    // All later sizes are therefore running totals.
    const auto sent = capture(HugVideoEvent::HUG_UP_VIDEO_EVENT);

    // `sent` is the total after the case, not the number the case adds: the rows run 0, 0, 1, 1,
    // so u4 alone adds a request and "zz" adds none. `refused` says whether an alert is up.
    struct Case { const char *id; int sent; bool refused; };
    const Case cases[] = {
        {"u5", 0, true},   // a fifth video does not fit
        {"u1", 0, false},  // already fixed in its cell: nothing to ask
        {"u4", 1, false},  // shown by polling: asked to stay fixed
        {"zz", 1, true},   // not in the room, and no room for it either
    };
    for (const Case &c : cases) {
        // The alert is dropped before each case, otherwise the one raised for u5 would still be
        // showing when u1 is checked and would look like a second refusal.
        UIAlert::destroyForTesting();
        model->hugUpVideoHandle(QString::fromLatin1(c.id), QStringLiteral("1"));
        EXPECT_EQ(sent->size(), c.sent) << c.id;
        EXPECT_EQ(UIAlert::isShowing(), c.refused) << c.id;
    }
    // This is the alert of the last row, "zz", with the capacity of 4 filled into its text.
    EXPECT_EQ(UIAlert::msg(), QStringLiteral("<UIUserListWin_OverMaxVideos>4"));
    // The last request is the one for u4. Her cell held "30", yet the request carries "0", which
    // is how it asks for her to stay fixed.
    const auto request = std::static_pointer_cast<HugVideoEvent>(sent->last());
    EXPECT_EQ(request->user.get(QStringLiteral("pollingTime")).toString(), QStringLiteral("0"));
    EXPECT_EQ(request->limitPublishAudio, QStringLiteral("1"));
    EXPECT_EQ(request->operatorType, QStringLiteral("isUser"));
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<UIUserListItem_YouHoldOnDiscuss>u4")));

    // The presenter's audio is never limited; outside discussion mode nothing is asked.
    stage->removeVideoUser(QStringLiteral("u4"));
    // With u4 gone three of four cells are taken, so the presenter fits and a request goes out.
    // The "1" passed here comes out as empty text.
    model->hugUpVideoHandle(QStringLiteral("p"), QStringLiteral("1"));
    EXPECT_EQ(std::static_pointer_cast<HugVideoEvent>(sent->last())->limitPublishAudio, QString());
    room->setRoomMode(2);
    model->hugUpVideoHandle(QStringLiteral("u5"), QString());
    // The two requests are those for u4 and p; the call in mode 2 added nothing.
    EXPECT_EQ(sent->size(), 2);
}

TEST_F(VideoCellsTest, HoldRequestsUseTheWallLayout)
{
    room->setRoomMode(2);
    // The wall takes its capacity from the videos layout, not from the room layout the stage uses.
    // With "2", u1 and u2 fill it.
    room->setVideosLayout(QStringLiteral("2"));
    withWall();
    wall->addVideosUser(cellUser("u1", 1));
    wall->addVideosUser(cellUser("u2", 2));
    const auto sent = capture(HoldVideoEvent::HOLD_UP_VIDEO_EVENT);
    model->holdUpVideosHandle(QStringLiteral("u3"), QStringLiteral("1"));
    EXPECT_EQ(UIAlert::msg(), QStringLiteral("<UIUsersListWin_OverMaxVideos>2"));
    wall->removeVideosUser(QStringLiteral("u2"));
    model->holdUpVideosHandle(QStringLiteral("u3"), QString());
    // One event after two calls: the first met 2 of 2 cells taken and was refused, the second met
    // 1 of 2 and went out. The assertion stops the test here if the count differs.
    ASSERT_EQ(sent->size(), 1);
    EXPECT_EQ(chat->lineCount(), 0);

    const auto downs = capture(HoldVideoEvent::HOLD_DOWN_VIDEO_EVENT);
    model->holdDownVideosHandle(QStringLiteral("u1"), QStringLiteral("Ann"));
    // Must stop the test on an empty list, since `first()` below needs an element.
    ASSERT_EQ(downs->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<HoldVideoEvent>(downs->first())->userName, QStringLiteral("Ann"));
}

TEST_F(VideoCellsTest, OwnVideoGoesUpWithItsAudioLimitedAndComesDownWithItBack)
{
    room->setRoomMode(1);
    withRoomView();
    withStage();
    UIUserListWin::show();
    model->setHugMicLimitAudio(1);
    // Set beforehand so that the notification can be seen clearing it; going up with the own video
    // ends the screen share flag.
    model->setShareScreenFlag(true);
    const auto announced = capture(PublishEvent::PUBLISH_AUDIO_EVENT);

    // The user is to go into cell 2 with her audio limited. That turns the own audio flag to 1 and
    // announces it once, beside starting the publishing once. The user list, the row's check box
    // and the stage's cell must all follow from this one notification.
    notify<HugVideoHandlerCommand>("hugUpVideoHandlerEvent", record({{"user", cellUser("u1", 2)}, {"limitPublishAudio", "1"}}));
    EXPECT_FALSE(model->shareScreenFlag());
    EXPECT_EQ(self->publishAudioFlag(), 1);
    EXPECT_EQ(announced->size(), 1);
    EXPECT_EQ(publisher.published, 1);
    EXPECT_EQ(self->videoFlag(), 1);
    EXPECT_EQ(self->onMic(), 2);
    EXPECT_EQ(listed("u1").get(QStringLiteral("videoFlag")).toNumber(), 1);
    EXPECT_EQ(listed("u1").get(QStringLiteral("pollingTime")).toString(), QStringLiteral("0"));
    EXPECT_EQ(shownIds(*stage).value(2), QStringLiteral("u1"));
    EXPECT_TRUE(UIUserListWin::win()->rowOf(QStringLiteral("u1"))->cbID()->isChecked());
    EXPECT_TRUE(model->checkNeedPublishMySelf());

    // The way down needs just the id and name, no cell. Everything set on the way up is undone,
    // including the audio flag, which goes back from 1 to 0 and is announced again, making two
    // announcements in total.
    notify<HugVideoHandlerCommand>("hugDownVideoHandlerEvent", record({{"userID", "u1"}, {"userName", "u1"}}));
    EXPECT_FALSE(stage->checkExistVideoUser(QStringLiteral("u1")));
    EXPECT_EQ(publisher.stopped, 1);
    EXPECT_EQ(self->videoFlag(), 0);
    EXPECT_EQ(self->onMic(), 0);
    EXPECT_EQ(self->publishAudioFlag(), 0);
    EXPECT_EQ(announced->size(), 2);
    // Back to empty text, not "0", because "0" would still mark her as fixed in a cell.
    EXPECT_EQ(FieldSource::toText(listed("u1").get(QStringLiteral("pollingTime"))), QString());
    EXPECT_FALSE(UIUserListWin::win()->rowOf(QStringLiteral("u1"))->cbID()->isChecked());
}

TEST_F(VideoCellsTest, SingleNotificationsOutsideTheirModeOrWithoutAUserChangeNothing)
{
    room->setRoomMode(2);
    // The stage exists although the mode is 2, so an empty stage afterwards is due to the mode
    // check and not to a missing view.
    withStage();
    notify<HugVideoHandlerCommand>("hugUpVideoHandlerEvent", record({{"user", cellUser("u2", 1)}}));
    EXPECT_EQ(stage->countVideoUsers(), 0);
    room->setRoomMode(1);
    notify<HugVideoHandlerCommand>("hugUpVideoHandlerEvent", record({{"user", Value::null()}}));
    EXPECT_EQ(stage->countVideoUsers(), 0);
    // A user already shown by polling becomes fixed in place.
    stage->addVideoUser(cellUser("u2", 3, "30"));
    // Same user and same cell as the polled entry: the pollingTime goes from "30" to "0".
    notify<HugVideoHandlerCommand>("hugUpVideoHandlerEvent", record({{"user", cellUser("u2", 3)}}));
    EXPECT_EQ(stage->getVideoUser(QStringLiteral("u2"))->pollingTime(), QStringLiteral("0"));
    // Neither u2's notifications nor the one with a null user may start the own camera, since none
    // of them concerns u1.
    EXPECT_EQ(publisher.published, 0);
}

TEST_F(VideoCellsTest, HoldNotificationsTellThePresentersPollingWindow)
{
    room->setRoomMode(2);
    room->setVideosLayout(QStringLiteral("4"));
    // The own participant becomes the presenter, whose polling window has to be kept in step with
    // the wall.
    self->setUserType(QStringLiteral("isServer"));
    withWall();
    UIPollingWin::show();
    UIUsersListWin::show();
    // One notification has to reach three places: the wall's cell 4, the pollingTime in the
    // polling window's row and the check box in the users window.
    notify<HoldVideoHandlerCommand>("holdUpVideoHandlerEvent", record({{"user", cellUser("u2", 4)}}));
    EXPECT_EQ(shownIds(*wall).value(4), QStringLiteral("u2"));
    EXPECT_EQ(UIPollingWin::win()->row(QStringLiteral("u2")).pollingTime, QStringLiteral("0"));
    EXPECT_TRUE(UIUsersListWin::win()->rowOf(QStringLiteral("u2"))->cbID()->isChecked());

    // A separate video window for u2 is opened first, so that the notification taking her down can
    // be seen hiding it.
    UIVideoWin::show(userOf(cellUser("u2", 4)));
    notify<HoldVideoHandlerCommand>("holdDownVideoHandlerEvent", record({{"userID", "u2"}}));
    EXPECT_EQ(wall->countVideosUsers(), 0);
    // Empty text again, as distinct from the "0" of a held user.
    EXPECT_EQ(UIPollingWin::win()->row(QStringLiteral("u2")).pollingTime, QString());
    EXPECT_FALSE(UIVideoWin::win()->isVisible());
}

TEST_F(VideoCellsTest, TheStagesWholeSetRenewsCellsMarksAndOwnPublishing)
{
    room->setRoomMode(1);
    withRoomView();
    withStage();
    // The list starts with non-zero microphone values for u1 and u2, so that the reset by the
    // whole set is visible. u2 starts as shown and is absent from the coming set.
    setUsers({userRecord("u1", "c1", "isUser", 2, 1), userRecord("u2", "c2", "isUser", 1, 2), userRecord("u3", "c3")});
    self->setOnMic(2);

    notify<HugVideosHandlerCommand>("hugVideosHandlerEvent",
                                    record({{"users", Value::array({cellUser("u1", 1), cellUser("u3", 2)})}}));
    EXPECT_EQ(publisher.published, 1);
    // The own participant's state and her entry in the user list part ways here: `self` has onMic
    // 2, while the list entry for the same u1 is reset to 0 below.
    EXPECT_EQ(self->onMic(), 2);
    EXPECT_EQ(shownIds(*stage), (QMap<int, QString>{{1, QStringLiteral("u1")}, {2, QStringLiteral("u3")}}));
    // The reset covers users inside the set (u1, u3) and outside it (u2) alike.
    for (const char *id : {"u1", "u2", "u3"}) {
        EXPECT_EQ(listed(id).get(QStringLiteral("onMic")).toNumber(), 0) << id;
        EXPECT_EQ(listed(id).get(QStringLiteral("micNO")).toNumber(), 999999999) << id;
    }
    // videoFlag, unlike onMic, follows membership of the set: u1 is in it and gets 1, u2 is not
    // and gets 0.
    EXPECT_EQ(listed("u1").get(QStringLiteral("videoFlag")).toNumber(), 1);
    EXPECT_EQ(listed("u2").get(QStringLiteral("videoFlag")).toNumber(), 0);

    // A set without the own participant stops its publishing.
    notify<HugVideosHandlerCommand>("hugVideosHandlerEvent", record({{"users", Value::array({cellUser("u2", 1)})}}));
    EXPECT_EQ(publisher.stopped, 1);
    EXPECT_EQ(self->onMic(), 0);
    // The new set replaces the old one and is not merged into it: two entries before, one now.
    EXPECT_EQ(model->videoList()->size(), 1);
}

TEST_F(VideoCellsTest, TheWallsWholeSetLeavesTheUserList)
{
    room->setRoomMode(2);
    room->setVideosLayout(QStringLiteral("4"));
    withRoomView();
    withWall();
    setUsers({userRecord("u1", "c1"), userRecord("u2", "c2", "isUser", 1, 2)});
    // The cell comes from videoIndex, not from the position in the array: u1 is listed first but
    // goes to cell 3, and u2 to cell 1.
    notify<HoldVideosHandlerCommand>("holdVideosHandlerEvent",
                                     record({{"users", Value::array({cellUser("u1", 3), cellUser("u2", 1)})}}));
    EXPECT_EQ(publisher.published, 1);
    EXPECT_EQ(self->onMic(), 2);
    EXPECT_EQ(shownIds(*wall), (QMap<int, QString>{{1, QStringLiteral("u2")}, {3, QStringLiteral("u1")}}));
    // The stage's whole set would have reset this to 0; the wall's leaves the value 1 that u2
    // started with, although the own onMic did change to 2.
    EXPECT_EQ(listed("u2").get(QStringLiteral("onMic")).toNumber(), 1);
}

TEST_F(VideoCellsTest, DraggedVideosSwapCells)
{
    room->setRoomMode(1);
    room->setRoomLayout(QStringLiteral("6"));
    withStage();
    stage->addVideoUser(cellUser("u1", 2));
    stage->addVideoUser(cellUser("u2", 5));
    // Both records carry the cell the user is to end in, not the one she comes from: u1 goes from
    // 2 to 5 and u2 from 5 to 2. Both moves have to be applied together, as each target cell is
    // still occupied by the other.
    notify<DragVideoHandlerCommand>("dragVideoHandlerEvent",
                                    record({{"dragUser", cellUser("u1", 5)}, {"targetUser", cellUser("u2", 2)}}));
    EXPECT_EQ(shownIds(*stage), (QMap<int, QString>{{2, QStringLiteral("u2")}, {5, QStringLiteral("u1")}}));

    // A null target means that the destination is empty: u1 moves from 5 to 6 and u2 stays in 2.
    notify<DragVideoHandlerCommand>("dragVideoHandlerEvent", record({{"dragUser", cellUser("u1", 6)}, {"targetUser", Value::null()}}));
    EXPECT_EQ(shownIds(*stage), (QMap<int, QString>{{2, QStringLiteral("u2")}, {6, QStringLiteral("u1")}}));

    // Teaching mode has no cells to move.
    room->setRoomMode(0);
    notify<DragVideoHandlerCommand>("dragVideoHandlerEvent", record({{"dragUser", cellUser("u1", 1)}}));
    // u1 was asked into cell 1 but is still in 6, where the previous drag left her.
    EXPECT_EQ(shownIds(*stage).value(6), QStringLiteral("u1"));
}

TEST_F(VideoCellsTest, VideoControlStoresTheFlagAndRestartsWhileAShareIsShown)
{
    room->setRoomMode(0);
    withRoomView();
    withRight();
    // No screen share is shown yet, so the flag is stored and a chat line written, but the
    // publishing is not stopped.
    notify<ControlVideoHandlerCommand>("controlVideoHandlerEvent", record({{"controlType", "hw"}, {"videoFlag", 0}}));
    EXPECT_EQ(room->hwVideoFlag(), 0);
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<ControlVideoHandlerCommand_CancelHandwriteVideo>")));
    EXPECT_EQ(publisher.stopped, 0);

    // While a screen share is shown the own publishing restarts and the two panels play again.
    self->setUserType(QStringLiteral("isServer"));
    model->setCurrentShareScreenUser(userOf(cellUser("u2", 0)));
    const auto presenter = userOf(cellUser("u1", 0));
    right->serverVideoView()->setUser(presenter);
    // Giving the panel a user already starts its video, so the count is taken after that. The
    // final check then sees just the start made by the handler, which must be exactly one.
    const int panelPlays = right->serverVideoView()->minVideo()->playCount();    // the panel's own start
    notify<ControlVideoHandlerCommand>("controlVideoHandlerEvent", record({{"controlType", "ss"}, {"videoFlag", 1}}));
    EXPECT_EQ(room->ssVideoFlag(), 1);
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<ControlVideoHandlerCommand_OpenShareScreenVideo>")));
    EXPECT_EQ(publisher.stopped, 1);
    EXPECT_EQ(publisher.published, 1);
    EXPECT_EQ(right->serverVideoView()->minVideo()->playCount(), panelPlays + 1);
}

// The server keeps its cells through a restart, so the room data may hand a cell whose occupant
// is not in the room: its record is from her earlier login (another stream name) with the
// switches of when she was put in. A present occupant's cell takes her connection's fields from
// the user list; the absent one's keeps its record until her arrival, whose record (as a server
// writes it, nothing of the cell in it) gives her cell her new stream, played afresh, and her
// switches. The same login arriving again (a lost connection) changes switches in place; a
// publishing record of another login than the cell's plays that one; the own cell shows the
// own camera and never restarts for the own arrival.
TEST_F(VideoCellsTest, ACellKeptForAnAbsentParticipantPlaysHerNewLoginWhenSheArrives)
{
    room->setRoomMode(2);
    room->setVideosLayout(QStringLiteral("4"));
    withWall();
    // Makes a cell record of an earlier login with all three switches at 1, so that a change to 0
    // proves the value came from elsewhere. The first pair is written with its type because the
    // list takes its element type from it; the braced ones convert to that.
    const auto kept = [](const char *id, double cell, const char *videoID) {
        Value entry = cellUser(id, cell);
        for (const auto &[name, value] : {std::pair<const char *, Value>{"videoID", videoID}, {"clientID", "old"},
                                          {"publishVideoFlag", 1}, {"publishAudioFlag", 1}, {"limitVideoFlag", 1}})
            entry.set(QString::fromLatin1(name), value);
        return entry;
    };
    // Makes the record of a present user's login: the stream name and the limit switches at 0,
    // with no cell or pollingTime set here.
    const auto ofLogin = [](const char *id, const char *clientID, const char *videoID) {
        Value user = userRecord(QString::fromLatin1(id), QString::fromLatin1(clientID));
        user.set(QStringLiteral("videoID"), videoID);
        user.set(QStringLiteral("limitVideoFlag"), 0);
        user.set(QStringLiteral("limitAudioFlag"), 0);
        return user;
    };
    // Three cells are kept, but the user list holds just u2, u1 and the presenter. So u3 is the
    // absent occupant, u2 a present one and u1 the own participant.
    runHandler<LoadRoomDataHanderCommand>(
        QStringLiteral("loadRoomDataHandlerEvent"),
        record({{"roomVideoList", Value::array({kept("u3", 1, "v3-old"), kept("u2", 2, "v2-old"), kept("u1", 3, "v1-old")})},
                {"roomUserList", Value::array({ofLogin("u2", "c2", "v2-new"), ofLogin("u1", "c1", "v1-new"),
                                               userRecord("p", "cp", "isServer")})}}));
    // The wall is laid out once the room data is loaded, and before any cell is read.
    wall->changeVideosLayout();
    ASSERT_EQ(shownIds(*wall), (QMap<int, QString>{{1, "u3"}, {2, "u2"}, {3, "u1"}}));
    EXPECT_EQ(cellRecord(*wall, 2)->videoID(), "v2-new");
    EXPECT_EQ(cellRecord(*wall, 2)->publishVideoFlag(), 0);
    EXPECT_EQ(cellRecord(*wall, 1)->videoID(), "v3-old") << "nothing to take for somebody not in the room";
    EXPECT_EQ(cellRecord(*wall, 1)->publishVideoFlag(), 1);

    // Looks the cell up anew at each call, so the count belongs to the video the wall shows at
    // that moment.
    const auto playsOf = [&](int cell) { return wall->selectedLayout()->getUIVideoListItem(cell)->minVideo()->playCount(); };
    const auto arrives = [](const Value &user) {
        runHandler<OnlineNotifyHanderCommand>(
            QStringLiteral("onlineNotifyHandlerEvent"),
            record({{"user", user}, {"note", ""}, {"roomMaxUsers", 20}, {"discussFlag", 0}, {"videosFlag", 0},
                    {"dibbling", 0}, {"callFlag", 0}, {"roomMode", 2}}));
    };
    // Taken after loading, so starts made while the wall was filled do not count as a replay.
    int plays = playsOf(1);
    arrives(ofLogin("u3", "c9", "v3-new"));
    auto shown = cellRecord(*wall, 1);
    EXPECT_EQ(shown->id(), "u3");
    EXPECT_EQ(shown->videoID(), "v3-new");
    EXPECT_EQ(shown->clientID(), "c9");
    EXPECT_EQ(shown->publishVideoFlag(), 0);
    EXPECT_EQ(shown->publishAudioFlag(), 0);
    EXPECT_EQ(shown->limitVideoFlag(), 0);
    // The arriving record brings no cell, so the index 1 and the pollingTime "0" must survive from
    // the kept record while the other fields are replaced.
    EXPECT_EQ(shown->videoIndex(), 1);
    EXPECT_EQ(shown->pollingTime(), "0");
    EXPECT_GT(playsOf(1), plays) << "her cell still plays the stream of her earlier login";
    EXPECT_EQ(wall->selectedLayout()->getUIVideoListItem(1)->bgVideoStack()->currentIndex(), 0) << "her picture shows";
    // u3 was first in the loaded video list, so her entry is at position 0. The list is checked
    // beside the cell because both have to carry the new stream.
    const Value listedCell = model->videoList()->at(0);
    EXPECT_EQ(listedCell.get(QStringLiteral("videoID")).toString(), "v3-new") << "a rebuilt wall would play the old stream";
    EXPECT_EQ(listedCell.get(QStringLiteral("videoIndex")).toNumber(), 1);

    // The same login again, her camera off now: the switch in place, no new start.
    plays = playsOf(1);
    // The connection differs (c10 after c9) but the stream name is still "v3-new", and it is the
    // stream name that makes this the same login.
    Value again = ofLogin("u3", "c10", "v3-new");
    again.set(QStringLiteral("publishVideoFlag"), 1);
    arrives(again);
    // Compares the record object itself, not its contents: the switch has to be written into the
    // existing record, which is why `shown` sees the new value below.
    EXPECT_EQ(cellRecord(*wall, 1), shown);
    EXPECT_EQ(shown->publishVideoFlag(), 1);
    EXPECT_EQ(playsOf(1), plays);

    // Her publishing record of yet another login.
    runHandler<PublishHandlerCommand>(QStringLiteral("publishVideoHandlerEvent"),
                                      record({{"user", ofLogin("u3", "c11", "v3-newest")}}));
    // The stream goes from "v3-new" to "v3-newest", so the cell plays again and the switch set to
    // 1 a moment ago returns to the 0 of the new record.
    EXPECT_EQ(cellRecord(*wall, 1)->videoID(), "v3-newest");
    EXPECT_EQ(cellRecord(*wall, 1)->publishVideoFlag(), 0);
    EXPECT_GT(playsOf(1), plays);

    // The own arrival report leaves the own cell alone.
    plays = playsOf(3);
    const auto own = cellRecord(*wall, 3);
    // The stream name differs from the one in the own cell, which for u3 led to a new record and a
    // restart. For u1 both the record object and the play count must stay as they were.
    arrives(ofLogin("u1", "c1", "v1-newest"));
    EXPECT_EQ(cellRecord(*wall, 3), own);
    EXPECT_EQ(playsOf(3), plays);
}
