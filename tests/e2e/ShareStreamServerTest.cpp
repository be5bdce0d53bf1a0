// Screen shares and handwriting pads through the development server: the sharer and writer it
// vouches for, what a late arrival finds in the room's data, and the end of a share whose sharer
// leaves.
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"

using platform::Value;

namespace {

// Drives several scripted peers through one room and checks what the server relays and what it
// stores. Three peers join and send share, pad and zoom events, some carrying a false sender id,
// and the test waits until the relayed copies have arrived. A fourth peer then joins to read the
// stored room data. Dropping the sharer's peer and joining once more shows which entries end with
// that connection and which stay. Received events accumulate per peer, so later waits count on
// from earlier ones.
const QString kShareRoom = QStringLiteral("1001");

Value claimedUser(const char *id)
{
    return Value::object().set(QStringLiteral("id"), QString::fromLatin1(id));
}

QString idOfField(const Value &record, const char *field)
{
    return record.get(QString::fromLatin1(field)).get(QStringLiteral("id")).stringOr();
}

} // namespace

using ShareStreamServerTest = ClassroomFixture;

TEST_F(ShareStreamServerTest, TheSharerAndTheWritersAreTheSendersAndLateArrivalsFindThem)
{
    auto teacher = joinedPeer(kShareRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kShareRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto carol = joinedPeer(kShareRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));

    // Alice claims to be the teacher; the share is hers. A screen no screen has is not kept.
    const Value room = Value::object().set(QStringLiteral("screenWidth"), 1e9).set(QStringLiteral("screenHeight"), 720);
    // The false id "1" is the teacher's, while Alice's own is "11", so the later checks can tell a
    // claimed identity from the sender's.
    alice->send(eventRecord("screenCapEvent", {{"user", claimedUser("1")}, {"openScreenCap", 1}, {"room", room}}));
    alice->send(eventRecord("handwriteEvent", {{"user", claimedUser("1")}, {"openHandwrite", 1}}));
    teacher->send(eventRecord("handwriteEvent", {{"openHandwrite", 1}}));
    carol->send(eventRecord("photographHandwriteEvent", {{"sendUserID", "1"}, {"acceptUserID", "11"}}));
    // The scale goes out as text, yet the late arrival's check reads it from the room record as
    // the number -2.
    Value zoom = Value::object().set(QStringLiteral("ssScale"), QStringLiteral("-2"));
    teacher->send(eventRecord("synchOperateEvent", {{"operateCode", "changeSSScale"}, {"operateObj", zoom}}));
    // The senders use separate connections, so nothing orders their events against each other.
    // Waiting for all of them here keeps Bob's join below from racing the changes he should find.
    ASSERT_TRUE(pump([&] {
        return carol->receivedOf(QStringLiteral("synchOperateEvent")).size() == 1
               && carol->receivedOf(QStringLiteral("screenCapEvent")).size() == 1
               && carol->receivedOf(QStringLiteral("handwriteEvent")).size() == 2
               && alice->receivedOf(QStringLiteral("photographHandwriteEvent")).size() == 1;
    }));

    const Value share = carol->receivedOf(QStringLiteral("screenCapEvent")).value(0);
    EXPECT_EQ(idOfField(share, "user"), "11");
    EXPECT_EQ(share.get(QStringLiteral("user")).get(QStringLiteral("name")).stringOr(), "Alice");
    const QList<Value> pads = carol->receivedOf(QStringLiteral("handwriteEvent"));
    // Stops the test before pads[0] and pads[1] are indexed in a shorter list.
    ASSERT_EQ(pads.size(), 2);
    QStringList writers{idOfField(pads[0], "user"), idOfField(pads[1], "user")};
    writers.sort();
    EXPECT_EQ(writers, (QStringList{"1", "11"}));      // two connections: either may come first
    const QList<Value> asked = alice->receivedOf(QStringLiteral("photographHandwriteEvent"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].get(QStringLiteral("sendUserID")).stringOr(), "13");

    auto bob = joinedPeer(kShareRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    // first() needs a non-empty list, so this relies on joinedPeer returning only once the room
    // data has arrived.
    const Value data = bob->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_EQ(idOfField(data, "shareScreenUser"), "11");
    EXPECT_EQ(idOfField(data, "micHandwrite"), "11");
    EXPECT_EQ(idOfField(data, "serverHandwrite"), "1");
    const Value record = data.get(QStringLiteral("room"));
    EXPECT_EQ(record.get(QStringLiteral("ssScale")).toNumber(), -2);
    EXPECT_EQ(record.get(QStringLiteral("screenHeight")).toNumber(), 720);
    EXPECT_NE(record.get(QStringLiteral("screenWidth")).toNumber(), 1e9);

    // Alice leaves: her share and her pad end for the others and for later arrivals.
    alice.reset();
    ASSERT_TRUE(pump([&] { return carol->receivedOf(QStringLiteral("screenCapEvent")).size() == 2; }));
    const Value ended = carol->receivedOf(QStringLiteral("screenCapEvent")).last();
    EXPECT_EQ(idOfField(ended, "user"), "11");
    EXPECT_EQ(ended.get(QStringLiteral("openScreenCap")).toNumber(), 0);
    // Two pad openings came before, so the third event is the end of Alice's pad; waiting for it
    // keeps the next join from reading the data too early.
    ASSERT_TRUE(pump([&] { return carol->receivedOf(QStringLiteral("handwriteEvent")).size() == 3; }));
    auto dave = joinedPeer(kShareRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    const Value later = dave->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_FALSE(later.get(QStringLiteral("shareScreenUser")).isObject());
    EXPECT_FALSE(later.get(QStringLiteral("micHandwrite")).isObject());
    // The teacher is still connected, so that pad must outlast Alice's departure.
    EXPECT_EQ(idOfField(later, "serverHandwrite"), "1");
}
