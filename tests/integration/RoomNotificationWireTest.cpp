// Room notifications that arrive over the wire from the scriptable media server and run their
// handler through the client callback and the controller: mode change, polling, synchronised
// operation, whiteboard tab, shared file and vote.
#include "ClassroomLinkFixture.h"

#include "app/Lang.h"
#include "video/UIVideoListItem.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"
#include "vo/Room.h"
#include "view/vote/UIVoteWin.h"
#include "view/whiteboard/UITabNavigator.h"
#include "vo/Vote.h"

#include <QStackedWidget>

using platform::Value;

// Each test starts with an open chat link, changes the model or builds the views it needs, sends a
// notification and checks the result directly, because notify() returns only after the handler has
// run.
class RoomNotificationWireTest : public ClassroomLinkFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the connect event and the model used below rely on
        // what it prepares.
        ClassroomLinkFixture::SetUp();
        // Lang is one object for the whole process, so texts loaded by an earlier test would
        // otherwise carry over.
        Lang::getInstance()->clearForTesting();
        dispatch(ConnectEvent::CONNECT_EVENT);
        ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
        chat = connectionsTo(QStringLiteral("/chat/room_42")).last();
    }

    // The server calls the client with a notification of `red5Type`; the handler has run once
    // the call is answered.
    void notify(const QString &red5Type, Value record)
    {
        record.set(QStringLiteral("red5Type"), red5Type);
        bool answered = false;
        chat->callClient(QStringLiteral("onRed5EventListener"), {record}, [&](bool, const Value &) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    // The operation codes of the synchronised operations the server received.
    QStringList sentOperations() const
    {
        // Keeps the order in which the server received the calls and skips other calls and event
        // types, so an unwanted echo shows up as an extra entry.
        QStringList codes;
        for (const auto &call : chat->calls())
            if (call.name == QLatin1String("onAs3EventListener")
                && call.arguments.value(0)["red5Type"] == Value("synchOperateEvent"))
                codes << call.arguments.value(0)["operateCode"].toString();
        return codes;
    }

    serverlib::TestServerConnection *chat = nullptr;
};

TEST_F(RoomNotificationWireTest, AModeChangeBuildsTheStage)
{
    // The stage has to exist before the notification, because it is the listener that rebuilds
    // itself. User u2 must then be found at place 3, the videoIndex in the record.
    UIVideoLayoutArea stage;
    model->userList()->append(wireRecord({{"id", "t1"}, {"userType", "isServer"}}));
    notify(QStringLiteral("changeModeEvent"),
           wireRecord({{"operatorID", "t1"}, {"operatorType", "isServer"}, {"roomMode", 1}, {"layout", "4"},
                   {"users", Value::array({wireRecord({{"id", "u2"}, {"videoIndex", 3}})})}}));
    EXPECT_EQ(model->currentRoom()->roomMode(), 1);
    EXPECT_EQ(model->currentRoom()->roomLayout(), QStringLiteral("4"));
    ASSERT_TRUE(stage.getUIVideoListItem(3));
    EXPECT_EQ(stage.getUIVideoListItem(3)->userId(), QStringLiteral("u2"));
}

TEST_F(RoomNotificationWireTest, PollingStartsAndStepsThroughTheStage)
{
    // Mode and layout are set before the stage is built, so it already has places when polling
    // begins.
    model->currentRoom()->setRoomMode(1);
    model->currentRoom()->setRoomLayout(QStringLiteral("4"));
    UIVideoLayoutArea stage;
    notify(QStringLiteral("startPollingEvent"), wireRecord({{"pollingLength", 20}}));
    EXPECT_EQ(model->currentRoom()->pollingFlag(), 1);
    // One step puts u3 at place 2. Ending the polling must empty the stage again as well as clear
    // the flag.
    notify(QStringLiteral("pollingEvent"), wireRecord({{"users", Value::array({wireRecord({{"id", "u3"}, {"videoIndex", 2}, {"pollingTime", "5"}})})}}));
    EXPECT_EQ(stage.getUIVideoListItem(2)->userId(), QStringLiteral("u3"));
    notify(QStringLiteral("endPollingEvent"), Value::object());
    EXPECT_EQ(model->currentRoom()->pollingFlag(), 0);
    EXPECT_EQ(stage.countVideoUsers(), 0);
}

TEST_F(RoomNotificationWireTest, ThePresentersOperationIsFollowedWithoutAnEcho)
{
    // Whether an operation is followed depends on who sent it: t1 is listed as isServer and is
    // obeyed, while u2, added later as isUser, is not.
    model->userList()->append(wireRecord({{"id", "t1"}, {"userType", "isServer"}}));
    model->currentRoom()->setSynch(1);
    model->setCbSynchOperate(true);
    // Both views must be alive before the notifications, since the panel change is read back from
    // the room view.
    UIRoom room;
    UIRight right;
    notify(QStringLiteral("synchOperateEvent"),
           wireRecord({{"operateUserID", "t1"}, {"operateCode", "selectPlayer"}, {"operateObj", Value::null()}}));
    EXPECT_EQ(room.shownPanel(), UIRoom::Panel::Player);
    notify(QStringLiteral("synchOperateEvent"),
           wireRecord({{"operateUserID", "t1"}, {"operateCode", "setSwitchVideo"}, {"operateObj", wireRecord({{"switchVideoFlag", true}})}}));
    EXPECT_TRUE(model->switchVideoFlag());

    // The swap applied above sent nothing back; the client's own next operation goes out.
    model->dispatcherSynchOperateEvent(QStringLiteral("u1"), QStringLiteral("changeScale"), wireRecord({{"wbScale", 2}}));
    // Waiting for a later, known operation avoids waiting a fixed time for nothing. An echo of
    // setSwitchVideo would have been sent earlier and would stand before changeScale, so a list
    // with only changeScale proves there was none.
    ASSERT_TRUE(waitUntil([&] { return !sentOperations().isEmpty(); }));
    EXPECT_EQ(sentOperations(), QStringList{QStringLiteral("changeScale")});

    // A participant's operation is not followed.
    model->userList()->append(wireRecord({{"id", "u2"}, {"userType", "isUser"}}));
    notify(QStringLiteral("synchOperateEvent"),
           wireRecord({{"operateUserID", "u2"}, {"operateCode", "selectWhiteBoard"}, {"operateObj", Value::null()}}));
    // The panel chosen by the presenter stays, although u2 asked for the whiteboard.
    EXPECT_EQ(room.shownPanel(), UIRoom::Panel::Player);
}

TEST_F(RoomNotificationWireTest, AnAddedTabIsShown)
{
    UITabNavigator workspace;
    // The workspace starts with tab 1, so a notification with a total of 2 has one tab to add. The
    // new tab is recognised by its object name "2", which is its number as text.
    workspace.addWhiteBoard(QStringLiteral("1"));
    notify(QStringLiteral("addTabEvent"), wireRecord({{"wbCurrentTab", 2}, {"wbTotalTab", 2}}));
    EXPECT_EQ(model->currentRoom()->wbCurrentTab(), 2);
    ASSERT_EQ(workspace.qvRichTabNavigator()->count(), 2);
    EXPECT_EQ(workspace.qvRichTabNavigator()->currentWidget()->objectName(), QStringLiteral("2"));
    EXPECT_TRUE(model->tabFileBoard(2));
}

TEST_F(RoomNotificationWireTest, SharedFilesReachTheListByTheirVisibility)
{
    // The file server address is stored on the room, so there has to be one before it can be set.
    if (!model->currentRoom())
        model->setCurrentRoom(std::make_shared<Room>());
    model->currentRoom()->setFileServer(QStringLiteral("http://files.example/run/"));
    // Both files belong to u9, who is not the client's own user, so only publicFile differs
    // between them.
    const auto file = [](const char *id, int isPublic) {
        return wireRecord({{"shareFile", wireRecord({{"id", id}, {"userID", "u9"}, {"publicFile", isPublic}, {"fileType", "pdf"},
                                                     {"url", "http://files.example/f/a.pdf"}})}});
    };
    notify(QStringLiteral("addShareFileEvent"), file("f1", 1));
    notify(QStringLiteral("addShareFileEvent"), file("f2", 0));
    // Two files are announced but only the public f1 is listed; f2 with publicFile 0 is held back.
    ASSERT_EQ(model->shareFileList()->size(), 1);
    EXPECT_EQ(model->shareFileList()->at(0)["id"], Value("f1"));
}

TEST_F(RoomNotificationWireTest, APutVoteOpensTheAnsweringWindow)
{
    notify(QStringLiteral("sendVoteEvent"),
           wireRecord({{"vote", wireRecord({{"id", "v1"}, {"voteTitle", "Lunch?"}})},
                   {"voteOptions", Value::array({wireRecord({{"NO", 10}}), wireRecord({{"NO", 9}}), wireRecord({{"NO", 1}})})}}));
    ASSERT_TRUE(model->currentVote());
    EXPECT_EQ(model->currentVote()->voteTitle(), QStringLiteral("Lunch?"));
    ASSERT_EQ(model->voteOptionList()->size(), 3);
    // The options arrive as 10, 9, 1 and are sorted as numbers to 1, 9, 10, so 10 is last. Text
    // order would be 1, 10, 9 and leave 9 here.
    EXPECT_EQ(model->voteOptionList()->at(2)["NO"], Value(10));
    EXPECT_TRUE(UIVoteWin::isShown());
    // The window is reached through a static accessor and belongs to no object of this test, so it
    // would stay open for the tests that follow.
    delete UIVoteWin::win();
}
