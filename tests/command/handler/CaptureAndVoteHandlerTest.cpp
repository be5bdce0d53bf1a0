// Screen sharing and handwriting with their timing on a fake clock, votes and roll calls.
#include "command/handler/RoomFlowFixture.h"

#include "command/handler/HandwriteHandlerCommand.h"
#include "command/handler/RollcallHandlerCommand.h"
#include "command/handler/ScreenCapHandlerCommand.h"
#include "command/handler/VoteHandlerCommand.h"
#include "event/RollcallEvent.h"
#include "video/UIVideo.h"
#include "video/VideoView.h"
#include "view/right/UIRight.h"
#include "view/rollcall/UIRollcallInfoWin.h"
#include "view/rollcall/UIRollcallWin.h"
#include "view/room/UIRoom.h"
#include "view/share/UIShareScreen.h"
#include "view/vote/UIVoteInfoWin.h"
#include "view/vote/UIVoteResultItem.h"
#include "view/vote/UIVoteResultWin.h"
#include "view/vote/UIVoteWin.h"
#include "vo/ShareFile.h"
#include "vo/Vote.h"

// Runs the screen sharing and handwriting handlers against real panels: a room view, a share
// viewer and the right-hand side with the presenter's video. The tests send a notification record
// through screen() or handwrite(), move the fake clock on, and read the outcome from the model,
// the shown panel, the chat lines and the play counts. User u1 is this client's own user, t1 the
// presenter and u5 somebody else.
class CaptureFlowTest : public RoomFlowTest
{
protected:
    void SetUp() override
    {
        RoomFlowTest::SetUp();
        config.insert(QStringLiteral("name"), QStringLiteral("web1"));
        roomView = std::make_unique<UIRoom>();
        viewer = std::make_unique<UIShareScreen>();
        right = std::make_unique<UIRight>();
        // The panels hold a chat of their own; the lines of these tests are read from the fixture's.
        model->setUiMessage(chat.get());
        auto presenter = std::make_shared<User>();
        presenter->setId(QStringLiteral("t1"));
        right->serverVideoView()->setUser(presenter);
        presenterPlays = right->serverVideoView()->minVideo()->playCount();    // the panel's own start
        // A file is on show from the start, so that tests can see a share or handwriting clear it,
        // and see other notifications leave it alone.
        model->setCurrentShareFile(std::make_shared<ShareFile>());
    }

    void TearDown() override
    {
        // The panels go in the reverse order of their making, while the base fixture still stands.
        right.reset();
        viewer.reset();
        roomView.reset();
        RoomFlowTest::TearDown();
    }

    static platform::Value sharer(const char *id, const char *type = "isUser")
    {
        return record({{"id", id}, {"name", QStringLiteral("Name of ") + QString::fromLatin1(id)}, {"userType", type},
                       {"videoID", "v7"}});
    }

    // An open of 1 starts the share and 0 ends it; type picks the event name. The record carries a
    // 1280 by 720 screen each time, also when a share ends.
    void screen(const platform::Value &user, int open, const char *type = "screenCapHandlerEvent")
    {
        runHandler<ScreenCapHandlerCommand>(QString::fromLatin1(type),
                                            record({{"user", user}, {"openScreenCap", open},
                                                    {"room", record({{"screenWidth", 1280}, {"screenHeight", 720}})}}));
    }

    void handwrite(const platform::Value &user, int open)
    {
        runHandler<HandwriteHandlerCommand>(QStringLiteral("handwriteHandlerEvent"), record({{"user", user}, {"openHandwrite", open}}));
    }

    std::unique_ptr<UIRoom> roomView;
    std::unique_ptr<UIShareScreen> viewer;
    std::unique_ptr<UIRight> right;
    // Replays are compared with this count and not with zero, so that only those caused by a
    // handler are measured.
    int presenterPlays = 0;
};

TEST_F(CaptureFlowTest, AnothersShareIsPlayedTwoSecondsLater)
{
    screen(sharer("u5"), 1);
    EXPECT_EQ(room->screenWidth(), 1280);
    EXPECT_EQ(roomView->shownPanel(), UIRoom::Panel::ShareScreen);
    EXPECT_FALSE(model->currentShareFile());
    ASSERT_TRUE(model->currentShareScreenUser());
    // Only the beginning is compared. Message keys stand in angle brackets, and their arguments
    // follow in square brackets, parted by bars.
    EXPECT_TRUE(chatLines().last().startsWith(QStringLiteral("<Public_System><ScreenCapHandlerCommand_SharingDesktop>[Name of u5|")));
    // The two steps pin the delay to exactly 2000 ms: nothing plays at 1999, and one more
    // millisecond starts it.
    clock.advance(1999);
    EXPECT_EQ(viewer->playCount(), 0);
    clock.advance(1);
    EXPECT_EQ(viewer->playCount(), 1);

    screen(sharer("u5"), 0);
    // Ending the share neither replays it nor resets the count.
    EXPECT_EQ(viewer->playCount(), 1);
    EXPECT_EQ(roomView->shownPanel(), UIRoom::Panel::WhiteBoard);
    EXPECT_FALSE(model->currentShareScreenUser());
}

TEST_F(CaptureFlowTest, AShareEndedWithinTheDelayPlaysNothing)
{
    screen(sharer("u5"), 1);
    clock.advance(500);
    screen(sharer("u5"), 0);
    // The clock now stands 2500 ms after the start, past the moment when playing was due, so a
    // start left pending would show up here.
    clock.advance(2000);
    EXPECT_EQ(viewer->playCount(), 0);
}

TEST_F(CaptureFlowTest, TheOwnShareEndingGivesTheCamerasBack)
{
    // The user holds the microphone, so the end of the own share has a camera to publish again.
    model->setCurrentMicUser(self);
    screen(sharer("u1"), 1);
    EXPECT_EQ(roomView->shownPanel(), UIRoom::Panel::ShareScreen);
    // The start of one's own share writes no chat line; only its end does, below.
    EXPECT_EQ(chat->lineCount(), 0);
    screen(sharer("u1"), 0);
    EXPECT_EQ(roomView->shownPanel(), UIRoom::Panel::WhiteBoard);
    EXPECT_EQ(published, QStringList{QStringLiteral("publish")});
    EXPECT_TRUE(chatLines().last().startsWith(QStringLiteral("<Public_System><ScreenCapHandlerCommand_YouCancelSharing>")));
    // The presenter's video is played once more when the share is over.
    EXPECT_EQ(right->serverVideoView()->minVideo()->playCount(), presenterPlays + 1);

    // The presenter gets no notice; with the room's videos kept during shares nothing replays.
    room->setSsVideoFlag(1);
    screen(sharer("u1", "isServer"), 0);
    EXPECT_EQ(chat->lineCount(), 1);
    EXPECT_EQ(right->serverVideoView()->minVideo()->playCount(), presenterPlays + 1);
}

TEST_F(CaptureFlowTest, PhotographSaveAndErrorChangeNothing)
{
    for (const char *type : {"photographScreenCapHandlerEvent", "saveScreenCapHandlerEvent", "errorScreenCapHandlerEvent"})
        screen(sharer("u5"), 1, type);
    for (const char *type : {"photographHandwriteHandlerEvent", "saveHandwriteHandlerEvent", "errorHandwriteHandlerEvent"})
        runHandler<HandwriteHandlerCommand>(QString::fromLatin1(type), record({{"user", sharer("u5")}, {"openHandwrite", 1}}));
    // A record whose user has an empty id starts no share either, even with the ordinary event
    // type and an open of 1.
    screen(record({{"id", ""}}), 1);
    // The width is the one that screen() sends, although no share has started.
    EXPECT_EQ(room->screenWidth(), 1280);
    EXPECT_FALSE(model->currentShareScreenUser());
    EXPECT_FALSE(model->currentMicHandwrite());
    EXPECT_TRUE(model->currentShareFile());
    EXPECT_EQ(roomView->shownPanel(), UIRoom::Panel::WhiteBoard);
    // Well beyond the two-second delay, so a wrongly scheduled start would have played by now.
    clock.advance(5000);
    EXPECT_EQ(viewer->playCount(), 0);
}

TEST_F(CaptureFlowTest, HandwritingPanelStaysUntilBothWritersEnd)
{
    // The presenter and the user on the microphone are kept apart in the model, as
    // currentServerHandwrite and currentMicHandwrite, so the two can write at the same time.
    handwrite(sharer("t1", "isServer"), 1);
    handwrite(sharer("u1"), 1);
    EXPECT_EQ(roomView->shownPanel(), UIRoom::Panel::Handwrite);
    EXPECT_FALSE(model->currentShareFile());
    handwrite(sharer("t1", "isServer"), 0);
    EXPECT_FALSE(model->currentServerHandwrite());
    EXPECT_EQ(roomView->shownPanel(), UIRoom::Panel::Handwrite);
    // Nothing replays while one writer is left; the replay and the publishing come with the last
    // ending below.
    EXPECT_EQ(right->serverVideoView()->minVideo()->playCount(), presenterPlays);

    model->setCurrentMicUser(self);
    handwrite(sharer("u1"), 0);
    EXPECT_EQ(roomView->shownPanel(), UIRoom::Panel::WhiteBoard);
    EXPECT_EQ(right->serverVideoView()->minVideo()->playCount(), presenterPlays + 1);
    EXPECT_EQ(published, QStringList{QStringLiteral("publish")});
}

// Runs the vote and roll call handlers and reads the outcome from the model, the windows and the
// captured events. The windows are reached through static functions, so they outlive a test unless
// they are deleted.
class VoteFlowTest : public RoomFlowTest
{
protected:
    void TearDown() override
    {
        // Several tests check that win() is null, meaning the window was never made, and a window
        // left by an earlier test would break that. Where a test opened none, the pointer is null
        // and delete does nothing.
        delete UIVoteWin::win();
        delete UIVoteResultWin::win();
        delete UIVoteInfoWin::win();
        delete UIRollcallWin::win();
        delete UIRollcallInfoWin::win();
        RoomFlowTest::TearDown();
    }

    static platform::Value options()
    {
        QList<platform::Value> entries;
        // Out of order on purpose, with the numbers as text: sorting them as text would give 1,
        // 10, 2, 9, while the model must end up with 1, 2, 9, 10. Each count is ten times the
        // number, so option 10 has 100.
        for (int no : {10, 2, 9, 1})
            entries << record({{"NO", QString::number(no)}, {"option", QStringLiteral("o%1").arg(no)}, {"count", no * 10}});
        return platform::Value::array(entries);
    }

    // Each vote event gets the same full record; only the event name and the voter's id differ.
    // The voter stays empty where no single person's vote is meant.
    void vote(const char *type, const char *voter = "")
    {
        runHandler<VoteHandlerCommand>(QString::fromLatin1(type),
                                       record({{"vote", record({{"id", "v1"}, {"voteTitle", "Lunch?"}})},
                                               {"voteOptions", options()}, {"user", record({{"id", voter}})}}));
    }

    // The fields are passed in by the caller because the roll call events carry different ones.
    void rollcall(const char *type, std::initializer_list<std::pair<const char *, platform::Value>> fields)
    {
        runHandler<RollcallHandlerCommand>(QString::fromLatin1(type), record(fields));
    }

    // Reads the order from the model's list and not from a window, so it works whether or not a
    // window is open.
    QStringList optionNumbers() const
    {
        QStringList out;
        for (const platform::Value &entry : model->voteOptionList()->items())
            out << entry.get(QStringLiteral("NO")).toString();
        return out;
    }
};

TEST_F(VoteFlowTest, AVoteRunsFromPutToEnd)
{
    vote("sendVoteHandlerEvent");
    ASSERT_TRUE(model->currentVote());
    EXPECT_EQ(model->currentVote()->voteTitle(), QStringLiteral("Lunch?"));
    EXPECT_EQ(optionNumbers(), (QStringList{"1", "2", "9", "10"}));
    EXPECT_TRUE(UIVoteWin::isShown());
    EXPECT_FALSE(UIVoteResultWin::win());

    // Another's vote redraws nothing that is not open; the own vote opens the results.
    vote("voteHandlerEvent", "u7");
    EXPECT_FALSE(UIVoteResultWin::win());
    vote("voteHandlerEvent", "u1");
    ASSERT_TRUE(UIVoteResultWin::isShown());
    EXPECT_EQ(UIVoteResultWin::win()->rows().first()->item()->option(), QStringLiteral("o1"));
    EXPECT_EQ(UIVoteResultWin::win()->rows().last()->item()->option(), QStringLiteral("o10"));
    EXPECT_EQ(UIVoteResultWin::win()->rows().last()->item()->count(), 100);

    // Closed first, so that the published results have to open the window again by themselves.
    UIVoteResultWin::close();
    vote("resultVoteHandlerEvent");
    EXPECT_FALSE(UIVoteWin::isShown());
    EXPECT_TRUE(UIVoteResultWin::isShown());

    // Opened by hand, so that the end of the vote has this window to close besides the results.
    UIVoteInfoWin::show();
    vote("endVoteHandlerEvent");
    EXPECT_FALSE(model->currentVote());
    // The list is emptied but stays in place, so code that reads it needs no null check after a
    // vote.
    EXPECT_TRUE(model->voteOptionList()->isEmpty());
    EXPECT_FALSE(UIVoteWin::isShown() || UIVoteResultWin::isShown() || UIVoteInfoWin::isShown());
}

TEST_F(VoteFlowTest, ThePresenterDoesNotGetTheResultsWindowWhenTheyArePublished)
{
    // Set before the first notification: the presenter still gets the voting window, but the
    // published results only close it.
    self->setUserType(QStringLiteral("isServer"));
    vote("sendVoteHandlerEvent");
    EXPECT_TRUE(UIVoteWin::isShown());
    vote("resultVoteHandlerEvent");
    EXPECT_FALSE(UIVoteWin::isShown());
    // A null window is a stronger check than a hidden one: the results window was not even made.
    EXPECT_FALSE(UIVoteResultWin::win());
}

TEST_F(VoteFlowTest, ARollCallOnTheStartersClientEndsWithTheSaveRequest)
{
    self->setUserType(QStringLiteral("isServer"));
    UIRollcallInfoWin::show();
    // The returned list fills as events are sent, so it has to be set up before the roll call
    // ends.
    const auto saves = capture(RollcallEvent::SAVE_ROLLCALL_EVENT);
    rollcall("sendRollcallHandlerEvent",
             {{"sendUserID", "u1"}, {"sendUserName", "Ann"}, {"sendSignTime", "10:00"}, {"countdown", 60}});
    EXPECT_EQ(room->rollcallID(), QStringLiteral("u1"));
    // The one who starts the roll call is not asked to sign.
    EXPECT_FALSE(UIRollcallWin::win());
    EXPECT_TRUE(chatLines().last().startsWith(QStringLiteral("<Public_System><RollcallHandlerCommand_SendSignTime>[Ann|10:00]")));
    // A signature leaves the roll call running, so its id stays.
    rollcall("rollcallHandlerEvent", {{"sendUserID", "u1"}});
    EXPECT_EQ(room->rollcallID(), QStringLiteral("u1"));

    rollcall("endRollcallHandlerEvent", {{"sendUserID", "u1"}, {"rollcallTotal", 30}, {"rollcallSignTotal", 27}});
    EXPECT_EQ(model->rollcallTotal(), 30);
    EXPECT_EQ(model->rollcallSignTotal(), 27);
    EXPECT_EQ(room->rollcallID(), QString());
    ASSERT_EQ(saves->size(), 1);
    const auto save = std::static_pointer_cast<RollcallEvent>(saves->first());
    EXPECT_EQ(save->sendUserID, QStringLiteral("u1"));
    // The second number is those who did not sign: 30 in all less 27 signed gives 3.
    EXPECT_EQ(save->result, QStringLiteral("<UIRollcallInfoWin_RollcallResult>[30|3]"));
    EXPECT_EQ(save->nameTitle, QStringLiteral("<UIRollcallInfoWin_NameTitle>"));

    rollcall("saveRollcallHandlerEvent", {{"sendUserID", "u1"}, {"fileName", "sheet.xls"}});
    EXPECT_EQ(model->rollcallFileName(), QStringLiteral("sheet.xls"));

    // Another manager's roll call from start to sheet leaves this caller's sheet as it was.
    rollcall("sendRollcallHandlerEvent", {{"sendUserID", "u2"}, {"sendUserName", "Bo"}, {"countdown", 60}});
    EXPECT_EQ(room->rollcallID(), QStringLiteral("u2"));
    rollcall("endRollcallHandlerEvent", {{"sendUserID", "u2"}, {"rollcallTotal", 5}, {"rollcallSignTotal", 1}});
    rollcall("saveRollcallHandlerEvent", {{"sendUserID", "u2"}, {"fileName", "other.xls"}});
    // The totals 5 and 1 and the other file name are ignored, since u2 started that roll call and
    // this client's user is u1.
    EXPECT_EQ(model->rollcallTotal(), 30);
    EXPECT_EQ(model->rollcallSignTotal(), 27);
    EXPECT_EQ(model->rollcallFileName(), QStringLiteral("sheet.xls"));
    // The id is cleared at the end of another's roll call too, even though its totals are not
    // taken.
    EXPECT_EQ(room->rollcallID(), QString());
    // Still the one request from the own roll call; another's ending asks for no save on this
    // client.
    EXPECT_EQ(saves->size(), 1);
    // The info window opened at the start has stayed open through both roll calls.
    EXPECT_FALSE(UIRollcallInfoWin::win()->isHidden());
}

TEST_F(VoteFlowTest, ParticipantsSignAndAnUnseenRollCallOnlyClosesWindows)
{
    rollcall("sendRollcallHandlerEvent", {{"sendUserID", "t1"}, {"sendUserName", "Teacher"}, {"countdown", 45}});
    ASSERT_TRUE(UIRollcallWin::isShown());
    // The window has its own closing planned, so it need not wait for the end notification.
    EXPECT_TRUE(UIRollcallWin::win()->closeScheduled());
    EXPECT_EQ(UIRollcallWin::win()->sendUserID(), QStringLiteral("t1"));
    rollcall("endRollcallHandlerEvent", {{"sendUserID", "t1"}, {"rollcallTotal", 3}});
    EXPECT_FALSE(UIRollcallWin::isShown());
    EXPECT_EQ(model->rollcallTotal(), 0);      // the caller's totals, not a participant's

    const auto saves = capture(RollcallEvent::SAVE_ROLLCALL_EVENT);
    UIRollcallInfoWin::show();
    // No start from t9 came before this end, as for somebody who entered during the roll call. It
    // closes the info window and sends no save request.
    rollcall("endRollcallHandlerEvent", {{"sendUserID", "t9"}, {"rollcallTotal", 8}});
    EXPECT_EQ(model->rollcallTotal(), 0);      // the window was reset, and another's totals stay out
    EXPECT_FALSE(UIRollcallInfoWin::isShown());
    EXPECT_TRUE(saves->isEmpty());
}
