// Rights and limits: the requests and the notifications of chat bans, management rights,
// device limits and private chat, on the operator's client and on everybody else's.
#include "command/handler/RoomLogicViewsFixture.h"

#include "command/handler/ForbidPrivateChatHandlerCommand.h"
#include "command/handler/LimitDeviceHandlerCommand.h"
#include "command/handler/LimitManageHandlerCommand.h"
#include "command/handler/LimitMessageHandlerCommand.h"
#include "event/LimitDeviceEvent.h"
#include "event/LimitManageEvent.h"
#include "event/LimitMessageEvent.h"
#include "view/picker/UIPollingWin.h"
#include "view/room/UITop.h"
#include "skins/AppStyleSheet.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include <QApplication>
#include <QLabel>

using platform::Value;

// Fixture for the rights tests: the user list holds the client's own user u1, a participant u2 and
// the presenter p. The helpers feed notifications through the handlers as if they had been
// relayed, and the tests compare the own user, the list entries, the room and the video cells,
// which can hold separate copies of the same flag.
class RightsTest : public RoomViewsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the user list filled next belongs to the model it
        // sets up.
        RoomViewsTest::SetUp();
        setUsers({userRecord("u1", "c1"), userRecord("u2", "c2"), userRecord("p", "cp", "isServer")});
    }
    void TearDown() override
    {
        // The polling window is static, so it is removed here, while the base fixture's objects
        // still exist, and does not stay open for the next test.
        delete UIPollingWin::win();
        RoomViewsTest::TearDown();
    }

    // Bans as the room settings relay them: a room-wide ban names its operator as `userID`,
    // one participant's names the participant.
    void limitMessage(const char *type, const char *userID, double limit, const char *operatorType = "isServer")
    {
        runHandler<LimitMessageHandlerCommand>(QString::fromLatin1(type),
                                               record({{"userID", userID}, {"operatorType", operatorType}, {"limit", limit}}));
    }
    void limitManage(const char *userID, double limit)
    {
        // A limit of 1 takes the management rights away and 0 gives them back. The operator is an
        // administrator in each of these calls.
        runHandler<LimitManageHandlerCommand>(QStringLiteral("limitManageHandlerEvent"),
                                              record({{"userID", userID}, {"operatorType", "isAdmin"}, {"limit", limit}}));
    }
    void makeAssistant(const char *id)
    {
        // Changes the right through the user list entry and not on the own user object, so it
        // works for any listed id.
        model->updateUserListEntry(QString::fromLatin1(id), [](User &user) { user.setRoomAdmin(1); });
    }
    QList<double> listedFlags(const char *field) const
    {
        // The flags come in list order, one per entry, so a comparison with a filled list also
        // checks the number of users.
        QList<double> flags;
        for (const Value &entry : model->userList()->items())
            flags << entry.get(QString::fromLatin1(field)).toNumber();
        return flags;
    }
};

TEST_F(RightsTest, RoomWideRequestsCarryTheOperator)
{
    // Forbidding and allowing share one event type and differ only in the limit, so each case
    // pairs the model's request method with both.
    struct Case { void (QvliveModelLocator::*request)(); QString type; double limit; };
    const Case cases[] = {
        {&QvliveModelLocator::forbidAllMessageHandle, LimitMessageEvent::LIMIT_ALL_MESSAGE_EVENT, 1},
        {&QvliveModelLocator::allowAllMessageHandle, LimitMessageEvent::LIMIT_ALL_MESSAGE_EVENT, 0},
        {&QvliveModelLocator::forbidAllAudioHandle, LimitDeviceEvent::LIMIT_ALL_AUDIO_EVENT, 1},
        {&QvliveModelLocator::allowAllAudioHandle, LimitDeviceEvent::LIMIT_ALL_AUDIO_EVENT, 0},
        {&QvliveModelLocator::forbidAllVideoHandle, LimitDeviceEvent::LIMIT_ALL_VIDEO_EVENT, 1},
        {&QvliveModelLocator::allowAllVideoHandle, LimitDeviceEvent::LIMIT_ALL_VIDEO_EVENT, 0},
    };
    for (const Case &c : cases) {
        // Capturing has to start before the request is made. Each pass gets a list of its own,
        // which is why its size is 1 even though every event type occurs twice in the table.
        const auto sent = capture(c.type);
        (model->*c.request)();
        ASSERT_EQ(sent->size(), 1) << c.type.toStdString();
        // The cast goes to the common base class because the table mixes message and device
        // events. The checks then read the wire form, which is what the other side receives.
        const Value wire = std::static_pointer_cast<ActionEvent>(sent->first())->toWire();
        EXPECT_EQ(wire.get(QStringLiteral("userID")).toString(), QStringLiteral("u1")) << c.type.toStdString();
        EXPECT_EQ(wire.get(QStringLiteral("operatorType")).toString(), QStringLiteral("isUser")) << c.type.toStdString();
        EXPECT_EQ(wire.get(QStringLiteral("limit")).toNumber(), c.limit) << c.type.toStdString();
    }
    // A room-wide request posts nothing by itself; the notices are expected from the handlers when
    // the notification arrives.
    EXPECT_EQ(chat->lineCount(), 0);
}

TEST_F(RightsTest, ManagementRequestsNameTheTargetAndPostANotice)
{
    const auto sent = capture(LimitManageEvent::LIMIT_MANAGE_EVENT);
    // Unlike the room-wide requests, a management request posts its notice at once on the
    // operator's client.
    model->banManageHandle(QStringLiteral("u2"));
    ASSERT_EQ(sent->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<LimitManageEvent>(sent->first())->userID, QStringLiteral("u2"));
    EXPECT_EQ(std::static_pointer_cast<LimitManageEvent>(sent->first())->limit, 1);
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<UIUserListItem_YouBanManage>u2")));
    model->allowManageHandle(QStringLiteral("u2"));
    EXPECT_EQ(std::static_pointer_cast<LimitManageEvent>(sent->last())->limit, 0);
    // An id that is not in the list sends no event and posts no line, so both counts stay at 2.
    model->banManageHandle(QStringLiteral("nobody"));
    EXPECT_EQ(sent->size(), 2);
    EXPECT_EQ(chat->lineCount(), 2);
}

TEST_F(RightsTest, RoomWideChatBanOnTheOperatorsAndOthersClients)
{
    withStage();
    withWall();
    makeAssistant("u1");
    struct Case { const char *operatorID; double limit; QString notice; };
    // The order goes 1, 1, 0, 0 with changing operators, so the second ban and the second release
    // find the flag already set and must still post their own notice. The operator reads it in his
    // own words, and others read it with the operator's title.
    const Case cases[] = {
        {"u1", 1, QStringLiteral("<LimitMessageHandlerCommand_YouBanAllMessage>")},
        {"p", 1, QStringLiteral("<LimitMessageHandlerCommand_BanAllMessage><Public_ServerTitle>")},
        {"p", 0, QStringLiteral("<LimitMessageHandlerCommand_AllowAllMessage><Public_ServerTitle>")},
        {"u1", 0, QStringLiteral("<LimitMessageHandlerCommand_YouAllowAllMessage>")},
    };
    for (const Case &c : cases) {
        // The user is put in the cell before the notification, so the check at the end of the pass
        // shows the room-wide change reaching a cell that is already filled.
        stage->addVideoUser(record({{"id", "u2"}, {"videoIndex", 1}}));
        limitMessage("limitAllMessageHandlerEvent", c.operatorID, c.limit);
        EXPECT_TRUE(lastLine().contains(c.notice)) << c.notice.toStdString();
        EXPECT_EQ(self->limitMessageFlag(), c.limit);
        // The three entries are the users from SetUp. The presenter and the operator carry the
        // flag in the list like everybody else.
        EXPECT_EQ(listedFlags("limitMessageFlag"), QList<double>(3, c.limit));
        EXPECT_EQ(room->limitAllMessageFlag(), c.limit);
        EXPECT_EQ(cellRecord(*stage, 1)->limitMessageFlag(), c.limit);
    }
}

TEST_F(RightsTest, OneParticipantsChatBan)
{
    withStage();
    withWall();
    stage->addVideoUser(record({{"id", "u2"}, {"videoIndex", 1}}));
    wall->addVideosUser(record({{"id", "u2"}, {"videoIndex", 1}}));
    // The ban of another participant changes that list entry and the stage cell, but neither the
    // own user nor the chat.
    limitMessage("limitMessageHandlerEvent", "u2", 1);
    EXPECT_EQ(chat->lineCount(), 0);
    EXPECT_EQ(listed("u2").get(QStringLiteral("limitMessageFlag")).toNumber(), 1);
    EXPECT_EQ(listed("p").get(QStringLiteral("limitMessageFlag")).toNumber(), 0);
    EXPECT_EQ(self->limitMessageFlag(), 0);
    // Only the stage hears of one participant's ban.
    EXPECT_EQ(cellRecord(*stage, 1)->limitMessageFlag(), 1);
    EXPECT_NE(cellRecord(*wall, 1)->limitMessageFlag(), 1);

    // Only a ban on the own user posts a line, with the title that belongs to the operator type;
    // isUser gives the manager title.
    limitMessage("limitMessageHandlerEvent", "u1", 1, "isUser");
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<LimitMessageHandlerCommand_YouBanMessage><Public_ManagerTitle>")));
    EXPECT_EQ(self->limitMessageFlag(), 1);

    // An empty id names nobody and must not be read as the own user, so no second line appears.
    limitMessage("limitMessageHandlerEvent", "", 1);
    EXPECT_EQ(chat->lineCount(), 1);
}

TEST_F(RightsTest, ThePresentersPollingListFollowsChatBans)
{
    self->setUserType(QStringLiteral("isServer"));
    // u3 is in the polling list but not in the user list, so its row shows the polling list being
    // handled on its own.
    model->tmpPollingList()->setItems({userRecord("u2", "c2"), userRecord("u3", "c3")});
    UIPollingWin::show();
    limitMessage("limitMessageHandlerEvent", "u2", 1);
    EXPECT_EQ(model->tmpPollingList()->at(0).get(QStringLiteral("limitMessageFlag")).toNumber(), 1);
    EXPECT_EQ(model->tmpPollingList()->at(1).get(QStringLiteral("limitMessageFlag")).toNumber(), 0);
    EXPECT_EQ(UIPollingWin::win()->row(QStringLiteral("u2")).limitMessageFlag, 1);
    // The release is room-wide, so u2 goes from 1 back to 0 without being named, and u3 stays at
    // 0.
    limitMessage("limitAllMessageHandlerEvent", "p", 0);
    EXPECT_EQ(model->tmpPollingList()->at(0).get(QStringLiteral("limitMessageFlag")).toNumber(), 0);
    EXPECT_EQ(UIPollingWin::win()->row(QStringLiteral("u3")).limitMessageFlag, 0);
}

TEST_F(RightsTest, ManagementRightsGoWithDrawing)
{
    withRoomView();
    self->setRoomAdmin(1);
    // Drawing is switched on beforehand; otherwise the check that it goes with the rights would
    // pass without the handler doing anything.
    model->setWbControlEnabled(true);
    // The current speaker is a separate object with the own id, so the handler has to change it as
    // well as the own user and the list entry.
    model->setCurrentMicUser(userOf(userRecord("u1", "c1")));
    const auto presenter = userOf(userRecord("p", "cp", "isServer"));
    model->setCurrentServerUser(presenter);

    limitManage("u1", 1);
    // The two fields run opposite to each other: limit 1 leaves roomAdmin at 0 and limitManageFlag
    // at 1.
    EXPECT_EQ(self->roomAdmin(), 0);
    EXPECT_EQ(self->limitManageFlag(), 1);
    // Losing the management rights never grants drawing.
    EXPECT_FALSE(model->wbControlEnabled());
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<LimitManageHandlerCommand_YouBanManage><Public_AdminTitle>")));
    EXPECT_EQ(roomView->uiTop()->lblTitle()->text(), model->getSelfTitle());
    EXPECT_EQ(model->currentMicUser()->roomAdmin(), 0);
    EXPECT_EQ(listed("u1").get(QStringLiteral("limitManageFlag")).toNumber(), 1);

    limitManage("u1", 0);
    EXPECT_EQ(self->roomAdmin(), 1);
    // Giving the rights back also brings drawing back, which is the only change that turns it on
    // in this test.
    EXPECT_TRUE(model->wbControlEnabled());
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<LimitManageHandlerCommand_YouAllowManage>")));

    // Another participant's rights: the list changes, the own drawing and the presenter do not.
    limitManage("p", 1);
    EXPECT_TRUE(model->wbControlEnabled());
    EXPECT_EQ(listed("p").get(QStringLiteral("roomAdmin")).toNumber(), 0);
    // The list entry of p loses the right, but the presenter object held by the model stays as it
    // was.
    EXPECT_EQ(presenter->limitManageFlag(), 0);
}

TEST_F(RightsTest, RoomWideDeviceBansAreKeptInTheRoomAndPrivateChatTurnsToPublic)
{
    // The room keeps a room-wide ban (the server stops the publishing); a participant's own
    // limit changes nothing here, and nothing is posted for it.
    const Value before = listed("u2");
    // The event names without "All" concern one participant. The room's own flags must stay 0 for
    // them.
    for (const char *type : {"limitVideoHandlerEvent", "limitAudioHandlerEvent"})
        runHandler<LimitDeviceHandlerCommand>(QString::fromLatin1(type), record({{"userID", "u2"}, {"limit", 1}}));
    EXPECT_EQ(room->limitAllVideoFlag(), 0);
    EXPECT_EQ(room->limitAllAudioFlag(), 0);
    EXPECT_EQ(chat->lineCount(), 0);
    // A room-wide ban stops cameras or microphones: the room says so, set and lifted, to the
    // operator in his own words and to everyone else with the operator's title.
    struct Ban { const char *type; double (Room::*flag)() const; const char *operatorID; double limit; QString notice; };
    const Ban bans[] = {
        {"limitAllVideoHandlerEvent", &Room::limitAllVideoFlag, "p", 1, "<LimitDeviceHandlerCommand_BanAllVideo><Public_ServerTitle>"},
        {"limitAllVideoHandlerEvent", &Room::limitAllVideoFlag, "p", 0, "<LimitDeviceHandlerCommand_AllowAllVideo><Public_ServerTitle>"},
        {"limitAllAudioHandlerEvent", &Room::limitAllAudioFlag, "p", 1, "<LimitDeviceHandlerCommand_BanAllAudio><Public_ServerTitle>"},
        {"limitAllAudioHandlerEvent", &Room::limitAllAudioFlag, "p", 0, "<LimitDeviceHandlerCommand_AllowAllAudio><Public_ServerTitle>"},
        {"limitAllVideoHandlerEvent", &Room::limitAllVideoFlag, "u1", 1, "<LimitDeviceHandlerCommand_YouBanAllVideo>"},
        {"limitAllAudioHandlerEvent", &Room::limitAllAudioFlag, "u1", 0, "<LimitDeviceHandlerCommand_YouAllowAllAudio>"},
    };
    makeAssistant("u1"); // the own client bans as an assistant
    for (const Ban &ban : bans) {
        SCOPED_TRACE(ban.notice.toStdString());
        // Counting before each ban proves that it adds exactly one line; the text check alone
        // would not notice a duplicate.
        const int lines = chat->lineCount();
        runHandler<LimitDeviceHandlerCommand>(QString::fromLatin1(ban.type),
                                              record({{"userID", ban.operatorID}, {"operatorType", "isServer"}, {"limit", ban.limit}}));
        // The member pointer is applied to the raw pointer because a standard smart pointer offers
        // no ->* operator.
        EXPECT_EQ((room.get()->*ban.flag)(), ban.limit);
        EXPECT_EQ(chat->lineCount(), lines + 1);
        EXPECT_TRUE(lastLine().contains(ban.notice)) << lastLine().toStdString();
    }
    // The whole record is compared, so neither the single limits nor the room-wide bans may have
    // touched any field of u2.
    EXPECT_EQ(listed("u2"), before);
    struct Case { Value flag; QString text; };
    // A missing flag counts as 0: only the first case forbids private chat, and the other two
    // announce that it is allowed.
    for (const Case &c : {Case{1, QStringLiteral("<ForbidPrivateChatHandlerCommand_ForbidPrivateChat>")},
                          Case{0, QStringLiteral("<ForbidPrivateChatHandlerCommand_AllowPrivateChat>")},
                          Case{Value(), QStringLiteral("<ForbidPrivateChatHandlerCommand_AllowPrivateChat>")}}) {
        // Set again in each pass because the handler switches private chat off in all three cases,
        // even when the notice says it is allowed.
        model->setPrivateChatFlag(true);
        runHandler<ForbidPrivateChatHandlerCommand>(QStringLiteral("forbidPrivateChatHandlerEvent"),
                                                    record({{"operatorType", "isServer"}, {"forbidPrivateChat", c.flag}}));
        EXPECT_FALSE(model->privateChatFlag());
        EXPECT_TRUE(lastLine().contains(QStringLiteral("<Public_ServerTitle>"))) << lastLine().toStdString();
        EXPECT_TRUE(lastLine().contains(c.text)) << lastLine().toStdString();
    }
    // The notices as a participant reads them.
    AppStyleSheet::registerOnce(*qApp);
    chat->resize(322, 300);
    chat->setMessageHeight(300);
    chat->show();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        // The language has to be in place before the bans are replayed, so that the new notices
        // are worded in it.
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        for (const Ban &ban : bans)
            runHandler<LimitDeviceHandlerCommand>(QString::fromLatin1(ban.type),
                                                  stamped(record({{"userID", ban.operatorID}, {"operatorType", "isServer"}, {"limit", ban.limit}}),
                                                          QString::fromLatin1(ban.operatorID)));
        // Pending layout and paint events are handled first, so that the picture shows the lines
        // just posted. The picture is saved for a person to look at and no check compares it.
        QCoreApplication::processEvents();
        testsupport::savePicture(chat.get(), QStringLiteral("chat_device_ban_notices_%1").arg(language));
    }
}

TEST_F(RightsTest, ARoomWideBanSpeaksForTheOperatorItWasCheckedFor)
{
    // The own user needs the management right for the cases in which his ban is accepted; u2 has
    // none and serves as the operator who is ignored.
    makeAssistant("u1");
    // The applied value is the room's flag after the case, not the limit sent: the last two cases
    // send 0 and expect the flag to stay 1.
    struct Case { const char *what; Value ban; double applied; QString notice; };
    // The cases build on each other, with the flag going 1, 0, 1 and then staying 1. The refused
    // releases must follow a ban, or an ignored 0 would look the same as an applied one.
    const Case cases[] = {
        // The presenter's ban with this user's identifier put in `userID`: the stamped operator
        // is the presenter, so this client does not claim the ban as its own.
        {"stamped operator beside another userID", stamped(record({{"userID", "u1"}, {"operatorType", "isServer"}, {"limit", 1}}), "p"), 1,
         QStringLiteral("<LimitDeviceHandlerCommand_BanAllVideo><Public_ServerTitle>")},
        // As the room settings send it and a server relays it: `userID` is the operator.
        {"own ban as relayed", record({{"userID", "u1"}, {"operatorType", "isUser"}, {"limit", 0}}), 0,
         QStringLiteral("<LimitDeviceHandlerCommand_YouAllowAllVideo>")},
        {"stamped own ban", stamped(record({{"userID", "u1"}, {"operatorType", "isUser"}, {"limit", 1}}), "u1"), 1,
         QStringLiteral("<LimitDeviceHandlerCommand_YouBanAllVideo>")},
        // A participant named as the operator, in either field, changes nothing and says nothing.
        {"participant in userID", record({{"userID", "u2"}, {"operatorType", "isServer"}, {"limit", 0}}), 1, QString()},
        {"participant stamped", stamped(record({{"userID", "p"}, {"operatorType", "isServer"}, {"limit", 0}}), "u2"), 1, QString()},
    };
    model->setLoadRoomDataFlag(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int lines = chat->lineCount();
        runHandler<LimitDeviceHandlerCommand>(QStringLiteral("limitAllVideoHandlerEvent"), c.ban);
        EXPECT_EQ(room->limitAllVideoFlag(), c.applied);
        // An empty expected notice means that no line may be added; otherwise it is exactly one.
        EXPECT_EQ(chat->lineCount(), lines + (c.notice.isEmpty() ? 0 : 1));
        if (!c.notice.isEmpty()) {
            EXPECT_TRUE(lastLine().contains(c.notice)) << lastLine().toStdString();
        }
    }
}
