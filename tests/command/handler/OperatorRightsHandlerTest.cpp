// Management notifications change the room only when the operator the server stamped on them
// holds the management right as this client knows it: a participant's forged or relayed
// request changes nothing.

#include "command/handler/HandlerTestSupport.h"

#include "command/handler/ChangeLayoutHandlerCommand.h"
#include "command/handler/ChangeModeHandlerCommand.h"
#include "command/handler/ForbidPrivateChatHandlerCommand.h"
#include "command/handler/KickHandlerCommand.h"
#include "command/handler/LimitDeviceHandlerCommand.h"
#include "command/handler/LimitManageHandlerCommand.h"
#include "command/handler/LimitMessageHandlerCommand.h"
#include "command/handler/LockHandlerCommand.h"
#include "command/handler/RoomEditHandlerCommand.h"
#include "vo/Room.h"

#include <functional>

using platform::Value;

namespace {

struct Operator
{
    const char *role;
    const char *id;           // empty: the notification names nobody
    const char *stampedType;  // the role the server stamped beside the identifier
    bool manages;
};

// The user list holds the presenter t1, the assistants a1 (with the right) and a2 (whose right
// was taken away), and the participants u2 and u3; administrators are in no list.
const Operator kOperators[] = {
    {"presenter", "t1", "isServer", true},
    {"administrator", "adm", "isAdmin", true},
    {"assistant", "a1", "isUser", true},
    {"assistant without the right", "a2", "isUser", false},
    {"participant", "u2", "isUser", false},
    {"unknown user claiming to present", "x9", "isServer", false},
    {"participant claiming to administer", "u2", "isAdmin", false},
    {"nobody", "", "isServer", false},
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

} // namespace

class OperatorRightsHandlerTest : public RoomLogicTest
{
};

TEST_F(OperatorRightsHandlerTest, OnlyAnOperatorWithTheManagementRightChangesTheRoom)
{
    const Notification notifications[] = {
        {"editRoomHandlerEvent", &runHandler<RoomEditHandlerCommand>, record({{"editType", "roomName"}, {"editData", "Renamed"}}),
         [](QvliveModelLocator *, const Room &r) { return r.roomName() == QLatin1String("Renamed"); }},
        {"editRoomHandlerEvent", &runHandler<RoomEditHandlerCommand>, record({{"editType", "approvalChatFlag"}, {"editData", "1"}}),
         [](QvliveModelLocator *, const Room &r) { return r.approvalChatFlag() == 1; }},
        {"sysLockHandlerEvent", &runHandler<RoomEditHandlerCommand>, record({{"sysLock", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.sysLock() == 1; }},
        {"monitorHandlerEvent", &runHandler<RoomEditHandlerCommand>, record({{"monitoringFlag", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.monitoringFlag() == 1; }},
        {"lockHandlerEvent", &runHandler<LockHandlerCommand>, record({{"lock", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.lock() == 1; }},
        {"limitAllVideoHandlerEvent", &runHandler<LimitDeviceHandlerCommand>, record({{"limit", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.limitAllVideoFlag() == 1; }},
        {"limitAllMessageHandlerEvent", &runHandler<LimitMessageHandlerCommand>, record({{"limit", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.limitAllMessageFlag() == 1; }},
        {"limitMessageHandlerEvent", &runHandler<LimitMessageHandlerCommand>, record({{"userID", "u3"}, {"limit", 1}}),
         [](QvliveModelLocator *m, const Room &) { return listed(m, "u3").get(QStringLiteral("limitMessageFlag")).toNumber() == 1; }},
        {"limitManageHandlerEvent", &runHandler<LimitManageHandlerCommand>, record({{"userID", "u3"}, {"limit", 0}}),
         [](QvliveModelLocator *m, const Room &) { return listed(m, "u3").get(QStringLiteral("roomAdmin")).toNumber() == 1; }},
        {"forbidPrivateChatHandlerEvent", &runHandler<ForbidPrivateChatHandlerCommand>, record({{"forbidPrivateChat", 1}}),
         [](QvliveModelLocator *, const Room &r) { return r.forbidPrivateChatFlag() == 1; }},
        {"changeLayoutHandlerEvent", &runHandler<ChangeLayoutHandlerCommand>, record({{"layout", "9"}}),
         [](QvliveModelLocator *, const Room &r) { return r.roomLayout() == QLatin1String("9"); }},
        {"changeModeHandlerEvent", &runHandler<ChangeModeHandlerCommand>, record({{"roomMode", 2}, {"layout", "6"}}),
         [](QvliveModelLocator *, const Room &r) { return r.roomMode() == 2; }},
        {"kickHandlerEvent", &runHandler<KickHandlerCommand>, record({{"userID", "u3"}}),
         [](QvliveModelLocator *m, const Room &) { return listed(m, "u3").isUndefined(); }},
    };
    for (const Operator &op : kOperators) {
        for (const Notification &n : notifications) {
            SCOPED_TRACE(testing::Message() << op.role << " sends " << n.type);
            auto fresh = std::make_shared<Room>();
            fresh->setId(QStringLiteral("42"));
            fresh->setRoomMode(1);
            fresh->setRoomLayout(QStringLiteral("4"));
            model->setCurrentRoom(fresh);
            Value withdrawn = assistantRecord(QStringLiteral("a2"), QStringLiteral("c5"));
            withdrawn.set(QStringLiteral("roomAdmin"), 0);
            withdrawn.set(QStringLiteral("limitManageFlag"), 1);
            model->userList()->setItems({userRecord(QStringLiteral("t1"), QStringLiteral("c0"), QStringLiteral("isServer")),
                                         assistantRecord(QStringLiteral("a1"), QStringLiteral("c4")), withdrawn,
                                         userRecord(QStringLiteral("u2"), QStringLiteral("c2")),
                                         userRecord(QStringLiteral("u3"), QStringLiteral("c3"))});

            Value notification = n.record;
            notification.set(QStringLiteral("operatorType"), QString::fromLatin1(op.stampedType));
            if (*op.id)
                notification = stamped(notification, QString::fromLatin1(op.id));
            n.run(QString::fromLatin1(n.type), notification);
            EXPECT_EQ(n.applied(model, *fresh), op.manages);
        }
    }
}
