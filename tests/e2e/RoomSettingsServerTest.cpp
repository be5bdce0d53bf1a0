// Room settings through the development server: who may change them, the sender it vouches
// for, the room fields a late arrival finds, and a room password that never reaches the room.
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"

#include <QSignalSpy>

using platform::Value;

namespace {

const QString kSettingsRoom = QStringLiteral("1001");

Value event(const char *type, std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value value = Value::object();
    value.set(QStringLiteral("red5Type"), QString::fromLatin1(type));
    for (const auto &[name, field] : fields)
        value.set(QString::fromLatin1(name), field);
    return value;
}

} // namespace

using RoomSettingsServerTest = ClassroomFixture;

TEST_F(RoomSettingsServerTest, ManagersChangeTheRoomForEverybodyAndLateArrivalsFindIt)
{
    auto teacher = joinedPeer(kSettingsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kSettingsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));

    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    alice->send(event("sysLockEvent", {{"sysLock", 1}}));
    alice->send(event("monitorEvent", {{"monitoringFlag", 1}}));
    alice->send(event("editRoomEvent", {{"editType", "approvalChatFlag"}, {"editData", "1"}}));
    ASSERT_TRUE(pump([&] { return refused.size() == 3; }));

    teacher->send(event("sysLockEvent", {{"operatorType", "isUser"}, {"operatorID", "13"}, {"operatorName", "Carol"}, {"sysLock", 1}}));
    teacher->send(event("monitorEvent", {{"operatorType", "isUser"}, {"monitoringFlag", 1}}));
    teacher->send(event("editRoomEvent", {{"editType", "roomPassword"}, {"editData", "new-secret"}}));
    teacher->send(event("editRoomEvent", {{"editType", "approvalChatFlag"}, {"editData", "1"}}));
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("editRoomEvent")).isEmpty(); }));
    ASSERT_EQ(alice->receivedOf(QStringLiteral("sysLockEvent")).size(), 1);
    const Value lock = alice->receivedOf(QStringLiteral("sysLockEvent")).first();
    // The operator is the connection's account, whatever the record claimed.
    EXPECT_EQ(lock.get(QStringLiteral("operatorName")).stringOr(), QStringLiteral("Teacher"));
    EXPECT_EQ(lock.get(QStringLiteral("operatorID")).stringOr(), QStringLiteral("1"));
    EXPECT_EQ(alice->receivedOf(QStringLiteral("monitorEvent")).first().get(QStringLiteral("operatorType")).stringOr(),
              QStringLiteral("isServer"));
    // The new room password went to nobody.
    const auto edits = alice->receivedOf(QStringLiteral("editRoomEvent"));
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.first().get(QStringLiteral("editType")).stringOr(), QStringLiteral("approvalChatFlag"));

    auto late = joinedPeer(kSettingsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    const Value room = late->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("room"));
    EXPECT_EQ(room.get(QStringLiteral("sysLock")).toNumber(), 1);
    EXPECT_EQ(room.get(QStringLiteral("monitoringFlag")).toNumber(), 1);
    EXPECT_EQ(room.get(QStringLiteral("approvalChatFlag")).toNumber(), 1);
    EXPECT_TRUE(room.get(QStringLiteral("roomPassword")).isUndefined());
}

TEST_F(RoomSettingsServerTest, APublishingSwitchIsTheSendersOwnAndLateArrivalsFindIt)
{
    auto alice = joinedPeer(kSettingsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto bob = joinedPeer(kSettingsRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    const Value aliceRecord = alice->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("user"));

    // Bob claims to switch Alice's video off: the switch is Bob's own.
    Value claimed = aliceRecord;
    claimed.set(QStringLiteral("publishVideoFlag"), 1);
    bob->send(event("publishVideoEvent", {{"user", claimed}}));
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("publishVideoEvent")).isEmpty(); }));
    const Value relayed = alice->receivedOf(QStringLiteral("publishVideoEvent")).first().get(QStringLiteral("user"));
    EXPECT_NE(relayed.get(QStringLiteral("id")).stringOr(), aliceRecord.get(QStringLiteral("id")).stringOr());
    EXPECT_EQ(relayed.get(QStringLiteral("account")).stringOr(), QStringLiteral("bob"));
    EXPECT_EQ(relayed.get(QStringLiteral("publishVideoFlag")).toNumber(), 1);
    // The sender hears its own switch back.
    ASSERT_TRUE(pump([&] { return !bob->receivedOf(QStringLiteral("publishVideoEvent")).isEmpty(); }));

    auto late = joinedPeer(kSettingsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    const Value listed = late->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomUserList"));
    bool found = false;
    for (const Value &user : listed.items())
        if (user.get(QStringLiteral("account")).stringOr() == QLatin1String("bob")) {
            found = true;
            EXPECT_EQ(user.get(QStringLiteral("publishVideoFlag")).toNumber(), 1);
        }
    EXPECT_TRUE(found);
}
