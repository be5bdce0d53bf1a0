// Who the development server lets back into a room: a locked room takes its own members back
// after a lost connection and keeps newcomers out; a second login of one account ends the first
// one's stay, and the same login coming back over a new connection replaces its old one.
#include "ClassroomFixture.h"
#include "support/NothingHappens.h"

#include "event/LockEvent.h"
#include "platform/events/EventDispatcher.h"

#include <QSignalSpy>

using platform::Value;

namespace {

const QString kRoom = QStringLiteral("1001");

QString statusAfterJoin(ScriptedPeer &who, const std::function<bool(const std::function<bool()> &)> &pump,
                        const QString &mediaAddress)
{
    who.join(mediaAddress);
    pump([&] { return !who.lastStatus().isEmpty(); });
    const QString application = who.lastStatusInfo().get(QStringLiteral("application")).stringOr();
    return application.isEmpty() ? who.lastStatus() : application;
}

int entriesOf(const QList<Value> &members, const QString &id)
{
    return int(std::count_if(members.cbegin(), members.cend(),
                             [&](const Value &m) { return m.get(QStringLiteral("id")).stringOr() == id; }));
}

} // namespace

using RoomLockTest = InBothRelays<ClassroomFixture>;
INSTANTIATE_IN_BOTH_RELAYS(RoomLockTest);

TEST_P(RoomLockTest, ALockKeepsNewcomersOutAndLetsItsMembersBackAfterALostConnection)
{
    const auto pumpFor = [this](const std::function<bool()> &done) { return pump(done); };
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto lock = std::make_shared<LockEvent>(LockEvent::LOCK_EVENT);
    lock->lock = 1;
    platform::events::EventDispatcher::instance().dispatchEvent(lock);
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("lockEvent")).isEmpty(); }));

    // Both connections break; the presenter's client comes back by itself on its tick, Alice
    // over a new connection with her login's key.
    QSignalSpy joined(server.rooms(), &devserver::RoomApplication::joined);
    EXPECT_GT(server.dropConnections(QStringLiteral("teacher")), 0);
    EXPECT_EQ(server.dropConnections(QStringLiteral("alice")), 1);
    ASSERT_TRUE(pump([&] { return !model->chatConnectOK() && alice->lastStatus() == QLatin1String("NetConnection.Connect.Closed"); }));
    EXPECT_EQ(statusAfterJoin(*alice, pumpFor, server.mediaAddress()), QStringLiteral("NetConnection.Connect.Success"));
    clock.advance(12000);
    ASSERT_TRUE(pump([&] { return inRoom() && joined.size() == 2; }, 15000));
    EXPECT_EQ(RootViewStack::lastRequested(), kRoomView);
    EXPECT_EQ(model->currentRoom()->lock(), 1);

    // Newcomers: a participant is refused, an assistant (who manages the room) comes in.
    auto carol = peer(kRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    EXPECT_EQ(statusAfterJoin(*carol, pumpFor, server.mediaAddress()), QStringLiteral("error_room_locked"));
    auto bob = peer(kRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    EXPECT_EQ(statusAfterJoin(*bob, pumpFor, server.mediaAddress()), QStringLiteral("NetConnection.Connect.Success"));

    // A member removed from the locked room does not come back; once it is unlocked, anybody does.
    bob->send(ClassroomFixture::eventRecord("kickEvent", {{"operatorType", QStringLiteral("isUser")}, {"userID", QStringLiteral("11")}}));
    ASSERT_TRUE(pump([&] { return alice->lastStatus() == QLatin1String("NetConnection.Connect.Closed"); }));
    EXPECT_EQ(statusAfterJoin(*alice, pumpFor, server.mediaAddress()), QStringLiteral("error_room_locked"));
    lock = std::make_shared<LockEvent>(LockEvent::LOCK_EVENT);
    lock->lock = 0;
    platform::events::EventDispatcher::instance().dispatchEvent(lock);
    ASSERT_TRUE(pump([&] { return !bob->receivedOf(QStringLiteral("lockEvent")).isEmpty() && bob->receivedOf(QStringLiteral("lockEvent")).size() == 1; }));
    EXPECT_EQ(statusAfterJoin(*carol, pumpFor, server.mediaAddress()), QStringLiteral("NetConnection.Connect.Success"));
    EXPECT_EQ(statusAfterJoin(*alice, pumpFor, server.mediaAddress()), QStringLiteral("NetConnection.Connect.Success"));
}

using RepeatLoginTest = ClassroomFixture;

// The presenter logs in again from another program: his first client hears the repeated login,
// shows its text and stays out; its media connections end with it; the room lists him once.
TEST_F(RepeatLoginTest, ALoginElsewhereEndsTheEarlierStayWithTheRepeatedLoginNotice)
{
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom() && model->videoConnectOK() && model->publishVideoConnectOK(); }));
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const QString firstClient = model->currentUser()->clientID();
    QSignalSpy joined(server.rooms(), &devserver::RoomApplication::joined);

    auto elsewhere = joinedPeer(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    ASSERT_TRUE(pump([&] { return RootViewStack::lastRequested() == kConnectErrorView; }));
    EXPECT_FALSE(model->reconnectFlag());
    EXPECT_EQ(model->red5ConnectError(), QStringLiteral("text:DisconnectHandlerCommand_AccountRepeatLogin"));
    ASSERT_TRUE(pump([&] { return !model->chatConnectOK() && !model->videoConnectOK() && !model->publishVideoConnectOK(); }));
    EXPECT_TRUE(elsewhere->receivedOf(QStringLiteral("disconnectEvent")).isEmpty());
    EXPECT_TRUE(elsewhere->chat().isConnected());

    // Alice heard the first stay leave, then the second arrive.
    const QList<Value> left = alice->receivedOf(QStringLiteral("leaveNotifyEvent"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().get(QStringLiteral("user")).get(QStringLiteral("clientID")).stringOr(), firstClient);
    EXPECT_EQ(entriesOf(server.rooms()->members(kRoom), QStringLiteral("1")), 1);

    // The first client does not come back on its reconnection ticks.
    clock.advance(12000);
    clock.advance(12000);
    pump(testsupport::windowPassed(300));
    EXPECT_EQ(joined.size(), 1);
    EXPECT_TRUE(elsewhere->chat().isConnected());
    EXPECT_EQ(entriesOf(server.rooms()->members(kRoom), QStringLiteral("1")), 1);
}

// A login whose connection broke without the server noticing comes back over a new one: the old
// one gives way without a notice, and the room lists her once.
TEST_F(RepeatLoginTest, TheSameLoginComingBackReplacesItsOldConnectionQuietly)
{
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto carol = joinedPeer(kRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    // Another connection with her login's key (a new login of its own would be another key).
    auto again = peer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    for (const auto &[name, value] : alice->userRecord().fields())
        again->setUserField(name, value);
    again->join(server.mediaAddress());
    ASSERT_TRUE(pump([&] { return !again->receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty(); }));
    ASSERT_TRUE(pump([&] { return alice->lastStatus() == QLatin1String("NetConnection.Connect.Closed"); }));
    EXPECT_TRUE(alice->receivedOf(QStringLiteral("disconnectEvent")).isEmpty());
    EXPECT_EQ(entriesOf(server.rooms()->members(kRoom), QStringLiteral("11")), 1);
    const Value listed = again->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomUserList"));
    EXPECT_EQ(entriesOf(listed.items(), QStringLiteral("11")), 1);
    EXPECT_TRUE(carol->chat().isConnected());
}

// Clients that say nothing but are alive answer the server's pings and stay, over RTMP and over
// the tunnel (whose pings wait for its next poll), while the server pings after a short silence.
class QuietClientTest : public ClassroomFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        server.setLiveness({200, 1500});
        startServer(GetParam());
    }
};
INSTANTIATE_TEST_SUITE_P(Transport, QuietClientTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Rtmpt" : "Rtmp"; });

TEST_P(QuietClientTest, ALiveClientAnswersThePingsOfASilentConnectionAndStays)
{
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    QSignalSpy silent(server.media(), &serverlib::RtmpTestServer::connectionSilent);
    QSignalSpy left(server.rooms(), &devserver::RoomApplication::left);
    pump(testsupport::windowPassed(3000));      // several rounds of pings
    EXPECT_EQ(silent.size(), 0);
    EXPECT_EQ(left.size(), 0);
    EXPECT_TRUE(inRoom());
    EXPECT_TRUE(alice->chat().isConnected());
    EXPECT_EQ(server.rooms()->members(kRoom).size(), 2);
}
