// Management notifications and the operator they name. One that names no operator is the
// server's word and is applied; one that names an operator is applied only when this client's
// user list gives that user the management right (an administrator, in no list, is vouched for
// by the role beside the name). Before the room data of a connection brings the list, such a
// notification waits for it, and every management notification after it waits behind it.

#include "command/handler/HandlerTestSupport.h"

#include "command/DisconnectHandlerCommand.h"
#include "command/handler/ChangeLayoutHandlerCommand.h"
#include "command/handler/ChangeModeHandlerCommand.h"
#include "command/handler/ForbidPrivateChatHandlerCommand.h"
#include "command/handler/KickHandlerCommand.h"
#include "command/handler/LimitDeviceHandlerCommand.h"
#include "command/handler/LimitManageHandlerCommand.h"
#include "command/handler/LimitMessageHandlerCommand.h"
#include "command/handler/LoadRoomDataHanderCommand.h"
#include "command/handler/LockHandlerCommand.h"
#include "command/handler/RoomEditHandlerCommand.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/FrontController.h"
#include "vo/Room.h"

#include <functional>

using platform::Value;

namespace {

// Who a notification names as its operator, and the role stamped beside the name.
struct Operator
{
    const char *role;
    const char *id;           // null: the record as its sender fills it; empty: it names nobody
    const char *stampedType;
    bool manages;
};

// The user list holds the presenter t1, the assistants a1 (with the right) and a2 (whose right
// was taken away), and the participants u2 and u3; administrators are in no list.
const Operator kOperators[] = {
    {"as sent", nullptr, nullptr, true},
    {"nobody", "", "isUser", true},
    {"presenter", "t1", "isServer", true},
    {"assistant", "a1", "isUser", true},
    {"administrator outside the list", "adm", "isAdmin", true},
    {"participant", "u2", "isUser", false},
    {"assistant without the right", "a2", "isUser", false},
    {"unknown user claiming to present", "x9", "isServer", false},
    {"participant claiming to administer", "u2", "isAdmin", false},
};

struct Notification
{
    const char *type;
    void (*run)(const QString &type, const Value &record);
    Value record;
    std::function<bool(QvliveModelLocator *, const Room &)> applied;
};

Value listed(QvliveModelLocator *model, const char *id)
{
    const auto list = model->userList();
    const int index = list->indexWhere(
        [id](const Value &entry) { return entry.get(QStringLiteral("id")).toString() == QLatin1String(id); });
    return index >= 0 ? list->at(index) : Value();
}

QList<Value> roomUsers()
{
    Value withdrawn = assistantRecord(QStringLiteral("a2"), QStringLiteral("c5"));
    withdrawn.set(QStringLiteral("roomAdmin"), 0);
    withdrawn.set(QStringLiteral("limitManageFlag"), 1);
    return {userRecord(QStringLiteral("t1"), QStringLiteral("c0"), QStringLiteral("isServer")),
            assistantRecord(QStringLiteral("a1"), QStringLiteral("c4")), withdrawn,
            userRecord(QStringLiteral("u2"), QStringLiteral("c2")), userRecord(QStringLiteral("u3"), QStringLiteral("c3"))};
}

void notify(const char *type, const Value &record)
{
    platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<BaseRed5Event>(QString::fromLatin1(type), record));
}

// Room data for a room in discussion mode with the given user list.
Value roomDataInDiscussion(const QList<Value> &users)
{
    return record({{"room", record({{"id", "42"}, {"roomMode", 1}})}, {"roomUserList", Value::array(users)}});
}

// The records of the mode changes as their senders fill them in: the way into the wall names its
// sender, the way back to teaching mode names nobody.
Value intoTheWallBy(const char *sender)
{
    return record({{"roomMode", 2}, {"layout", "6"}, {"operatorID", sender}, {"operatorType", "isUser"}, {"users", Value::array({})}});
}

Value backToTeaching()
{
    return record({{"operatorType", "isUser"}, {"roomMode", 0}, {"users", Value::array({})}});
}

// The room's notifications of the mode and the room data, run as the controller runs them.
struct ModeAndRoomDataController : platform::events::FrontController
{
    ModeAndRoomDataController()
    {
        addCommand<ChangeModeHandlerCommand>(QStringLiteral("changeModeHandlerEvent"));
        addCommand<LoadRoomDataHanderCommand>(QStringLiteral("loadRoomDataHandlerEvent"));
        addCommand<DisconnectHandlerCommand>(QStringLiteral("disconnectHandlerEvent"));
    }
};

} // namespace

class OperatorRightsHandlerTest : public RoomLogicTest
{
};

TEST_F(OperatorRightsHandlerTest, ARecordIsAppliedAsSentOrWhenTheOperatorItNamesManages)
{
    // Each record with the fields its sender fills in: most name only the operator's role; a
    // room-wide ban names its operator as `userID`; the way back to teaching mode names nobody,
    // the way into the wall and the system lock name their sender.
    const Notification notifications[] = {
        {"kickHandlerEvent", &runHandler<KickHandlerCommand>, record({{"operatorType", "isServer"}, {"userID", "u3"}}),
         [](QvliveModelLocator *m, const Room &) { return listed(m, "u3").isUndefined(); }},
        {"lockHandlerEvent", &runHandler<LockHandlerCommand>, record({{"operatorType", "isUser"}, {"lock", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.lock() == 1; }},
        {"forbidPrivateChatHandlerEvent", &runHandler<ForbidPrivateChatHandlerCommand>,
         record({{"operatorType", "isServer"}, {"forbidPrivateChat", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.forbidPrivateChatFlag() == 1; }},
        {"limitMessageHandlerEvent", &runHandler<LimitMessageHandlerCommand>,
         record({{"userID", "u3"}, {"operatorType", "isServer"}, {"limit", 1}}),
         [](QvliveModelLocator *m, const Room &) { return listed(m, "u3").get(QStringLiteral("limitMessageFlag")).toNumber() == 1; }},
        {"limitAllMessageHandlerEvent", &runHandler<LimitMessageHandlerCommand>,
         record({{"userID", "t1"}, {"operatorType", "isServer"}, {"limit", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.limitAllMessageFlag() == 1; }},
        {"limitManageHandlerEvent", &runHandler<LimitManageHandlerCommand>,
         record({{"operatorType", "isServer"}, {"userID", "u3"}, {"limit", 0}}),
         [](QvliveModelLocator *m, const Room &) { return listed(m, "u3").get(QStringLiteral("roomAdmin")).toNumber() == 1; }},
        {"limitAllVideoHandlerEvent", &runHandler<LimitDeviceHandlerCommand>,
         record({{"userID", "t1"}, {"operatorType", "isServer"}, {"limit", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.limitAllVideoFlag() == 1; }},
        {"limitAllAudioHandlerEvent", &runHandler<LimitDeviceHandlerCommand>,
         record({{"userID", "t1"}, {"operatorType", "isServer"}, {"limit", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.limitAllAudioFlag() == 1; }},
        {"changeModeHandlerEvent", &runHandler<ChangeModeHandlerCommand>,
         record({{"operatorType", "isUser"}, {"roomMode", 0}, {"users", Value::array({})}}),
         [](QvliveModelLocator *, const Room &r) { return r.roomMode() == 0; }},
        {"changeModeHandlerEvent", &runHandler<ChangeModeHandlerCommand>,
         record({{"roomMode", 2}, {"layout", "6"}, {"operatorID", "a1"}, {"operatorType", "isUser"}, {"users", Value::array({})}}),
         [](QvliveModelLocator *, const Room &r) { return r.roomMode() == 2; }},
        {"changeLayoutHandlerEvent", &runHandler<ChangeLayoutHandlerCommand>, record({{"layout", "9"}, {"users", Value::array({})}}),
         [](QvliveModelLocator *, const Room &r) { return r.roomLayout() == QLatin1String("9"); }},
        {"changeVideosLayoutHandlerEvent", &runHandler<ChangeLayoutHandlerCommand>, record({{"layout", "9"}, {"users", Value::array({})}}),
         [](QvliveModelLocator *, const Room &r) { return r.roomLayout() == QLatin1String("9"); }},
        {"editRoomHandlerEvent", &runHandler<RoomEditHandlerCommand>, record({{"editType", "roomName"}, {"editData", "Renamed"}}),
         [](QvliveModelLocator *, const Room &r) { return r.roomName() == QLatin1String("Renamed"); }},
        {"editRoomHandlerEvent", &runHandler<RoomEditHandlerCommand>, record({{"editType", "approvalChatFlag"}, {"editData", "1"}}),
         [](QvliveModelLocator *, const Room &r) { return r.approvalChatFlag() == 1; }},
        {"sysLockHandlerEvent", &runHandler<RoomEditHandlerCommand>,
         record({{"operatorType", "isServer"}, {"operatorID", "t1"}, {"operatorName", "t1"}, {"sysLock", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.sysLock() == 1; }},
        {"monitorHandlerEvent", &runHandler<RoomEditHandlerCommand>, record({{"operatorType", "isServer"}, {"monitoringFlag", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.monitoringFlag() == 1; }},
    };
    model->setLoadRoomDataFlag(true);
    for (const Operator &op : kOperators) {
        for (const Notification &n : notifications) {
            SCOPED_TRACE(testing::Message() << n.type << " naming " << op.role);
            auto fresh = std::make_shared<Room>();
            fresh->setId(QStringLiteral("42"));
            fresh->setRoomMode(1);
            fresh->setRoomLayout(QStringLiteral("4"));
            model->setCurrentRoom(fresh);
            model->userList()->setItems(roomUsers());

            Value notification = n.record;
            if (op.id) {
                notification.set(QStringLiteral("operatorID"), QString::fromLatin1(op.id));
                notification.set(QStringLiteral("operatorType"), QString::fromLatin1(op.stampedType));
            }
            n.run(QString::fromLatin1(n.type), notification);
            EXPECT_EQ(n.applied(model, *fresh), op.manages);
            EXPECT_EQ(model->recordsAwaitingRoomData().size(), 0);
        }
    }
}

TEST_F(OperatorRightsHandlerTest, AnOperatorNamedBeforeTheRoomDataIsJudgedByItsUserList)
{
    platform::events::FrontController controller;
    controller.addCommand<LockHandlerCommand>(QStringLiteral("lockHandlerEvent"));
    controller.addCommand<KickHandlerCommand>(QStringLiteral("kickHandlerEvent"));
    controller.addCommand<RoomEditHandlerCommand>(QStringLiteral("sysLockHandlerEvent"));
    controller.addCommand<LoadRoomDataHanderCommand>(QStringLiteral("loadRoomDataHandlerEvent"));

    // An administrator is in no list: the role beside the name vouches for him at once.
    notify("sysLockHandlerEvent", fromAdministrator(record({{"sysLock", 1}})));
    EXPECT_EQ(model->currentRoom()->sysLock(), 1);
    EXPECT_EQ(model->recordsAwaitingRoomData().size(), 0);
    // An assistant's lock and a participant's removal of another user, before the list.
    notify("lockHandlerEvent", stamped(record({{"operatorType", "isUser"}, {"lock", 1}}), QStringLiteral("a1")));
    notify("kickHandlerEvent", stamped(record({{"operatorType", "isUser"}, {"userID", "u3"}}), QStringLiteral("u2")));
    EXPECT_NE(model->currentRoom()->lock(), 1);
    EXPECT_EQ(model->recordsAwaitingRoomData().size(), 2);

    Value roomData = record({{"room", record({{"id", "42"}, {"lock", 0}})}, {"roomUserList", Value::array(roomUsers())}});
    notify("loadRoomDataHandlerEvent", roomData);
    EXPECT_EQ(model->currentRoom()->lock(), 1);
    EXPECT_FALSE(listed(model, "u3").isUndefined());
    EXPECT_EQ(model->recordsAwaitingRoomData().size(), 0);

    // With the list in, a participant's notification is refused at once and waits no more.
    notify("lockHandlerEvent", stamped(record({{"operatorType", "isUser"}, {"lock", 0}}), QStringLiteral("u2")));
    EXPECT_EQ(model->currentRoom()->lock(), 1);
    EXPECT_EQ(model->recordsAwaitingRoomData().size(), 0);
}

TEST_F(OperatorRightsHandlerTest, RecordsBeforeTheRoomDataAreAppliedInTheirOrderOfArrival)
{
    ModeAndRoomDataController controller;
    // The assistant a1 is not in a list yet: his way into the wall waits, and so does the
    // later way back to teaching mode, which names nobody.
    notify("changeModeHandlerEvent", intoTheWallBy("a1"));
    notify("changeModeHandlerEvent", backToTeaching());
    EXPECT_EQ(model->recordsAwaitingRoomData().size(), 2);

    notify("loadRoomDataHandlerEvent", roomDataInDiscussion(roomUsers()));
    EXPECT_EQ(model->currentRoom()->roomMode(), 0);
    EXPECT_EQ(model->recordsAwaitingRoomData().size(), 0);
}

TEST_F(OperatorRightsHandlerTest, AfterAReconnectionARecordWaitsForTheNewRoomData)
{
    ModeAndRoomDataController controller;
    model->setChatConnectOK(true);
    notify("loadRoomDataHandlerEvent", roomDataInDiscussion(roomUsers()));
    model->setChatConnectOK(false);
    model->setChatConnectOK(true);

    // While this client was away the participant u2 became an assistant: the old list cannot
    // judge his record, the new room data can.
    notify("changeModeHandlerEvent", intoTheWallBy("u2"));
    EXPECT_EQ(model->currentRoom()->roomMode(), 1);
    QList<Value> users = roomUsers();
    users.append(assistantRecord(QStringLiteral("u2"), QStringLiteral("c6")));
    users.removeAt(3);
    notify("loadRoomDataHandlerEvent", roomDataInDiscussion(users));
    EXPECT_EQ(model->currentRoom()->roomMode(), 2);
    EXPECT_EQ(model->recordsAwaitingRoomData().size(), 0);
}

TEST_F(OperatorRightsHandlerTest, ALostConnectionDropsTheRecordsItHeld)
{
    const struct
    {
        const char *how;
        std::function<void(QvliveModelLocator *)> disconnect;
    } losses[] = {
        {"the network", [](QvliveModelLocator *m) { m->setChatConnectOK(false); }},
        {"the server's removal", [](QvliveModelLocator *) { notify("disconnectHandlerEvent", record({{"errorClass", "killUser"}})); }},
    };
    ModeAndRoomDataController controller;
    for (const auto &loss : losses) {
        SCOPED_TRACE(loss.how);
        // A new connection, before its room data; nobody listed yet.
        model->setChatConnectOK(false);
        model->setChatConnectOK(true);
        model->userList()->setItems({});
        notify("changeModeHandlerEvent", intoTheWallBy("a1"));
        EXPECT_EQ(model->recordsAwaitingRoomData().size(), 1);

        loss.disconnect(model);
        EXPECT_EQ(model->recordsAwaitingRoomData().size(), 0);
        // The room data of the next connection tells the room as it is now.
        model->setChatConnectOK(true);
        notify("loadRoomDataHandlerEvent", roomDataInDiscussion(roomUsers()));
        EXPECT_EQ(model->currentRoom()->roomMode(), 1);
    }
}
