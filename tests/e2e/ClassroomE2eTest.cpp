// Several participants in one room of the development server: the classroom client's room
// logic as one of them, scripted participants as the others.
#include "ClassroomFixture.h"

#include "event/DissolveEvent.h"
#include "event/KickEvent.h"
#include "event/MessageEvent.h"
#include "platform/net/NetStream.h"
#include "platform/net/SharedObject.h"
#include "serverlib/StreamRelay.h"
#include "view/message/UIMessage.h"
#include "view/message/UIMessageItem.h"
#include "vo/Message.h"

#include <QSignalSpy>

using platform::Value;

namespace {

// Room 1001 lets the scripted peers in with their account passwords alone; joinedPeer() passes no
// room password, so it suits this room and not the next.
const QString kRoom = QStringLiteral("1001");
const QString kProtectedRoom = QStringLiteral("1002");

// Builds the object records the scripted peers send. A field's value is itself a Value, so calls
// nest, as with the message inside a messageEvent. Unlike the fixture's eventRecord(), it adds no
// type, so the caller has to supply red5Type.
Value record(std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value value = Value::object();
    for (const auto &[name, field] : fields)
        value.set(QString::fromLatin1(name), field);
    return value;
}

// Searches depth first for a field named exactly "password"; the text of a value does not count.
// With {"user": {"password": "k"}} the name "user" does not match, the recursion into its value
// finds "password", and true comes back up through both calls.
bool mentionsPassword(const Value &value)
{
    if (value.isObject()) {
        for (const auto &[name, field] : value.fields())
            if (name == QLatin1String("password") || mentionsPassword(field))
                return true;
    }
    // An object without a matching field falls through to this loop as well, so lists and objects
    // may be nested in one another in either order. A value with neither fields nor items ends the
    // recursion with false.
    for (const Value &item : value.items())
        if (mentionsPassword(item))
            return true;
    return false;
}

// Hands an event to the process-wide dispatcher, so the teacher acts through the client's own
// event handling. ScriptedPeer::send() instead puts a record straight on a peer's connection.
void dispatch(const platform::events::EventPtr &event)
{
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

} // namespace

// Entry, over RTMP and over RTMPT: the client reaches the room view with the room's data, and
// the others learn of each other.
class RoomEntryTest : public ClassroomFixture, public ::testing::WithParamInterface<bool>
{
protected:
    // Replaces the fixture's SetUp(), which would start the server without the tunnel. The
    // transport has to be chosen here because startServer() sets it before the server starts. A
    // fatal failure inside startServer() keeps the test body from running.
    void SetUp() override { startServer(GetParam()); }
};

// The teacher enters first on purpose: Alice's room data then has to describe someone already
// present, and the teacher's list has to grow through a later notification.
TEST_P(RoomEntryTest, PresenterEntersAndParticipantsSeeEachOther)
{
    // enter() returns once the web requests have succeeded and the media connections have been
    // started; being in the room comes later, which is why a pump on inRoom() follows.
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); })) << "chat " << model->chatConnectOK();
    EXPECT_EQ(RootViewStack::lastRequested(), kRoomView);
    // The scheme of the live connection shows that the requested transport is really in use, so
    // that the RTMPT run cannot pass over plain RTMP.
    EXPECT_TRUE(model->red5NetConnection()->uri().startsWith(GetParam() ? QStringLiteral("rtmpt://") : QStringLiteral("rtmp://")));
    EXPECT_TRUE(listedIds().contains(QStringLiteral("1")));
    EXPECT_FALSE(model->currentUser()->clientID().isEmpty());
    EXPECT_EQ(model->currentRoom()->roomName(), QStringLiteral("Demo classroom"));

    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    // value(0) yields an empty Value if nothing was received. joinedPeer() reports a missed
    // arrival with a non-fatal check, so the test can get here without room data.
    const Value data = alice->receivedOf(QStringLiteral("loadRoomDataEvent")).value(0);
    EXPECT_EQ(data.get(QStringLiteral("serverUser")).get(QStringLiteral("id")).toString(), QStringLiteral("1"));
    // The list Alice receives already includes herself: the teacher and Alice make 2.
    EXPECT_EQ(data.get(QStringLiteral("roomUserList")).size(), 2);
    // Alice having her room data does not mean the teacher's client has heard of her yet, so its
    // list needs a wait of its own.
    ASSERT_TRUE(pump([&] { return listedIds().contains(QStringLiteral("11")); }));
    // The teacher's session key and Alice's never reach another client.
    for (const Value &notification : alice->received())
        EXPECT_FALSE(mentionsPassword(notification)) << qPrintable(notification.debugString());
    // Alice's entry is in the list by now, thanks to the wait above, so this loop covers the
    // record the server sent about her.
    for (const Value &entry : model->userList()->items())
        EXPECT_FALSE(mentionsPassword(entry));
}

// The parameter is the tunnel flag: false runs as Rtmp and true as Rtmpt. The generator gives
// readable suffixes in place of the default ones.
INSTANTIATE_TEST_SUITE_P(Transports, RoomEntryTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? std::string("Rtmpt") : std::string("Rtmp"); });

using RoomPasswordTest = ClassroomFixture;

TEST_F(RoomPasswordTest, ProtectedRoomAdmitsOnlyAfterTheRoomPassword)
{
    // Signing in without the room password succeeds, as peer() itself expects; the refusal comes
    // when the media server is asked for the room.
    auto bob = peer(kProtectedRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    bob->join(server.mediaAddress());
    ASSERT_TRUE(pump([&] { return !bob->lastStatus().isEmpty(); }));
    EXPECT_EQ(bob->lastStatus(), QStringLiteral("NetConnection.Connect.Rejected"));
    // The status code says only that the connection was rejected; the application field carries
    // the reason.
    EXPECT_EQ(bob->lastStatusInfo().get(QStringLiteral("application")).toString(), QStringLiteral("error_room_password"));

    // Carol's peer is made directly because peer() would report a failed sign-in as a test
    // failure, and here failure is the expected result.
    auto carol = std::make_unique<ScriptedPeer>(server.webUrl());
    // The first attempt has the right account password and a wrong room password, the second the
    // reverse, so each of the two passwords is shown to be checked by itself.
    EXPECT_FALSE(carol->signIn(kProtectedRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"), QStringLiteral("guess")));
    EXPECT_FALSE(carol->signIn(kProtectedRoom, QStringLiteral("carol"), QStringLiteral("wrong"), QStringLiteral("open-sesame")));

    ASSERT_TRUE(enter(kProtectedRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"), QStringLiteral("open-sesame")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));

    // Administrators need no room password.
    auto admin = peer(kProtectedRoom, QStringLiteral("admin"), QStringLiteral("admin-pass"));
    admin->join(server.mediaAddress());
    ASSERT_TRUE(pump([&] { return !admin->lastStatus().isEmpty(); }));
    EXPECT_EQ(admin->lastStatus(), QStringLiteral("NetConnection.Connect.Success"));
}

TEST_F(RoomPasswordTest, ProtectedRoomWithoutTheRoomPasswordShowsTheRejection)
{
    // enter() skips the room password check when given none and returns true, so this covers a
    // client that goes on to the media server and is turned away there.
    ASSERT_TRUE(enter(kProtectedRoom, QStringLiteral("alice"), QStringLiteral("alice-pass")));
    ASSERT_TRUE(pump([&] { return RootViewStack::lastRequested() == kConnectErrorView; }));
    // enter() had set this flag to true; the rejection must clear it, or the client would go on
    // retrying a room that refuses it.
    EXPECT_FALSE(model->reconnectFlag());
    // The fixture's language lookup returns "text:" plus the key, so the comparison pins down
    // which message was chosen, independent of any translation.
    EXPECT_EQ(model->red5ConnectError(), QStringLiteral("text:ConnectCommand_ErrorConnectingReject"));
}

using PresenceTest = ClassroomFixture;

TEST_F(PresenceTest, ArrivalLeaveAndLoginAgainWithANewClient)
{
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    auto first = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    ASSERT_TRUE(pump([&] { return listedClients(QStringLiteral("11")).size() == 1; }));
    // Both of Alice's stays have the user id 11; the client id is what tells them apart.
    const QString firstClient = listedClients(QStringLiteral("11")).value(0);

    // Alice logs in again elsewhere: the server ends the first stay, and the list holds one
    // entry, the new connection's, also once the first connection has closed.
    QSignalSpy left(server.rooms(), &devserver::RoomApplication::left);
    auto second = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    // The size alone would hold at once with the old entry still listed. Asking for a different
    // client id as well makes the wait last until the new stay has replaced it.
    ASSERT_TRUE(pump([&] {
        const QStringList clients = listedClients(QStringLiteral("11"));
        return clients.size() == 1 && clients.first() != firstClient;
    }));
    const QString secondClient = listedClients(QStringLiteral("11")).value(0);
    // The old connection's close can arrive after the list has changed. Waiting for it makes the
    // next two checks cover the state after that late close.
    ASSERT_TRUE(pump([&] { return first->lastStatus() == QLatin1String("NetConnection.Connect.Closed"); }));
    // Being replaced and then closed must count as one departure, not two.
    EXPECT_EQ(left.size(), 1);
    // The closing connection shares user id 11 with the new one, so a removal by user id alone
    // would wrongly take out the new entry.
    EXPECT_EQ(listedClients(QStringLiteral("11")), QStringList{secondClient});

    second->chat().close();
    ASSERT_TRUE(pump([&] { return !listedIds().contains(QStringLiteral("11")); }));
    EXPECT_TRUE(listedIds().contains(QStringLiteral("1")));
}

using ChatTest = ClassroomFixture;

TEST_F(ChatTest, ChatLinesAreRelayedWithReceiptsAndTheServerNamesTheSender)
{
    // The panel is made before entry and gets no line from the test directly; its line count shows
    // what the client chose to display. As a local it is destroyed before TearDown() resets the
    // model and the other singletons.
    UIMessage panel;
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    QList<Value> receipts;
    // Connected before the line is sent, so that no receipt is missed. The first argument is
    // ignored, since a single room is in use.
    QObject::connect(server.rooms(), &devserver::RoomApplication::receipt, &context,
            [&](const QString &, const Value &messageSID) { receipts << messageSID; });

    Message line;
    line.sendUserID = model->currentUser()->id();
    line.sendUserName = model->currentUser()->name();
    line.content = QStringLiteral("good morning");
    // Sent as an event so that the client's own sending path is tested, not just the server's
    // relay.
    dispatch(std::make_shared<MessageEvent>(MessageEvent::MESSAGE_EVENT, line));
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("messageEvent")).isEmpty(); }));
    const Value relayed = alice->receivedOf(QStringLiteral("messageEvent")).first().get(QStringLiteral("message"));
    EXPECT_EQ(relayed.get(QStringLiteral("content")).toString(), QStringLiteral("good morning"));
    EXPECT_EQ(relayed.get(QStringLiteral("sendUserID")).toString(), QStringLiteral("1"));
    // Both clients answer with the line's number: Alice's peer and the teacher's own client.
    ASSERT_TRUE(pump([&] { return receipts.size() == 2; }));
    // Both receipts must carry the messageSID found in the copy relayed to Alice, which ties them
    // to this very line.
    for (const Value &answer : receipts)
        EXPECT_EQ(answer, relayed.get(QStringLiteral("messageSID")));
    EXPECT_EQ(panel.lineCount(), 0);    // the own echo is not shown twice

    // A line that claims to come from the system is shown as Alice's.
    alice->send(record({{"red5Type", "messageEvent"},
                        {"message", record({{"sendUserID", "sendUserIDSys"}, {"sendUserName", "System"},
                                            {"sendUserType", "isServer"}, {"content", "class is cancelled"}})}}));
    // The count goes from 0 to 1, so lineAt(0) below is Alice's line and not the teacher's earlier
    // one.
    ASSERT_TRUE(pump([&] { return panel.lineCount() == 1; }));
    // The cast gives null for any other kind of widget, and the assertion then stops the test
    // before the pointer is used.
    auto *shown = qobject_cast<UIMessageItem *>(panel.lineAt(0));
    ASSERT_TRUE(shown);
    // Alice claimed "sendUserIDSys" and "System"; what is shown is 11 and "Alice". Of the fields
    // checked here, the content alone survives as she sent it.
    EXPECT_EQ(shown->message().sendUserID, QStringLiteral("11"));
    EXPECT_EQ(shown->message().sendUserName, QStringLiteral("Alice"));
    EXPECT_EQ(shown->message().content, QStringLiteral("class is cancelled"));
}

using ManagementTest = InBothRelays<ClassroomFixture>;
// Runs each ManagementTest under both relay settings. The setting must be in the fixture's relay
// member before startServer() passes it to the server.
INSTANTIATE_IN_BOTH_RELAYS(ManagementTest);

TEST_P(ManagementTest, RemovalNeedsTheRightAndEndsTheRemovedStay)
{
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto admin = joinedPeer(kRoom, QStringLiteral("admin"), QStringLiteral("admin-pass"));
    ASSERT_TRUE(pump([&] { return listedIds().contains(QStringLiteral("11")); }));
    EXPECT_FALSE(listedIds().contains(QStringLiteral("2")));    // administrators are not listed

    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    // Alice claims to be the server and names the teacher, id 1, as the one to remove. The claim
    // must not give her the right.
    alice->send(record({{"red5Type", "kickEvent"}, {"operatorType", "isServer"}, {"userID", "1"}}));
    // Waiting for the refusal matters: without it the two checks below could pass merely because
    // the server had not read the record yet.
    ASSERT_TRUE(pump([&] { return refused.size() == 1; }));
    EXPECT_TRUE(model->chatConnectOK());
    EXPECT_TRUE(admin->receivedOf(QStringLiteral("kickEvent")).isEmpty());

    // The administrator's record claims the lesser "isUser" and still works, so the right comes
    // from who is connected and not from operatorType.
    admin->send(record({{"red5Type", "kickEvent"}, {"operatorType", "isUser"}, {"userID", "11"}}));
    ASSERT_TRUE(pump([&] { return alice->lastStatus() == QLatin1String("NetConnection.Connect.Closed"); }));
    // The server vouches for the operator, or relays the removal as the administrator sent it.
    const Value kick = alice->receivedOf(QStringLiteral("kickEvent")).value(0);
    // With Stamped, "isUser" arrives at Alice as "isAdmin" together with an operatorID; with
    // AsSent it stays "isUser" and no operatorID is added.
    EXPECT_EQ(kick.get(QStringLiteral("operatorType")).toString(),
              relay == ManagementRelay::Stamped ? QStringLiteral("isAdmin") : QStringLiteral("isUser"));
    EXPECT_EQ(kick.has(QStringLiteral("operatorID")), relay == ManagementRelay::Stamped);
    ASSERT_TRUE(pump([&] { return !listedIds().contains(QStringLiteral("11")); }));
    EXPECT_TRUE(model->chatConnectOK());
}

TEST_P(ManagementTest, DissolutionEndsEveryStayButTheAdministratorsAndLocksTheRoom)
{
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto admin = joinedPeer(kRoom, QStringLiteral("admin"), QStringLiteral("admin-pass"));

    // The teacher's client dissolves the room it is in, so the test follows the effect on the
    // sender as well as on the others.
    auto dissolve = std::make_shared<DissolveEvent>(DissolveEvent::DISSOLVE_EVENT);
    dissolve->lock = 1;
    dissolve->msg = QStringLiteral("class is over");
    dispatch(dissolve);
    ASSERT_TRUE(pump([&] { return RootViewStack::lastRequested() == kConnectErrorView; }));
    // The text stands without the "text:" prefix, so it is the message given with the dissolution
    // and not one looked up by key.
    EXPECT_EQ(model->red5ConnectError(), QStringLiteral("class is over"));
    EXPECT_FALSE(model->reconnectFlag());
    ASSERT_TRUE(pump([&] { return alice->lastStatus() == QLatin1String("NetConnection.Connect.Closed"); }));
    // The administrator hears of the dissolution like the others but keeps the connection, as the
    // next check shows.
    ASSERT_FALSE(admin->receivedOf(QStringLiteral("dissolveEvent")).isEmpty());
    EXPECT_TRUE(admin->chat().isConnected());

    // Carol's web sign-in still succeeds after the dissolution; the lock takes effect when she
    // joins through the media server.
    auto late = peer(kRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    late->join(server.mediaAddress());
    ASSERT_TRUE(pump([&] { return !late->lastStatus().isEmpty(); }));
    EXPECT_EQ(late->lastStatusInfo().get(QStringLiteral("application")).toString(), QStringLiteral("error_room_dissolved"));
}

using SharingTest = ClassroomFixture;

TEST_F(SharingTest, WhiteboardWriteAndStrokeReachTheOtherClient)
{
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const QString name = QStringLiteral("soWhiteBoard_0");
    // Each side opens the same named object over its own connection, so data passes through the
    // server although both clients live in one process.
    auto *board = platform::net::SharedObject::getRemote(name, model->red5NetConnection()->uri(), false, &context);
    ASSERT_TRUE(board->connect(model->red5NetConnection().get()));
    auto *aliceBoard = platform::net::SharedObject::getRemote(name, alice->chat().uri(), false, alice.get());
    ASSERT_TRUE(aliceBoard->connect(&alice->chat()));
    // Both sides must be connected before anything is written, so that the teacher's side is there
    // to receive the stroke.
    ASSERT_TRUE(pump([&] { return board->isConnected() && aliceBoard->isConnected(); }));

    QList<QString> strokes;
    QObject::connect(board, &platform::net::SharedObject::messageReceived, &context,
            [&](const QString &handler, const QList<Value> &) { strokes << handler; });
    // A property is shared state that each side can read back later, while send() calls a handler
    // once. The whiteboard needs both, so each is exercised.
    aliceBoard->setProperty(QStringLiteral("shareFileData_0"), record({{"id", "7"}, {"currentCount", 2}}));
    aliceBoard->send(QStringLiteral("onDrawDown"), Value("wbPen"), Value("11"), Value("isUser"), Value(10.0), Value(20.0));
    // The property and the stroke are awaited together, and nothing here depends on which arrives
    // first.
    ASSERT_TRUE(pump([&] { return !board->data(QStringLiteral("shareFileData_0")).isUndefined() && !strokes.isEmpty(); }));
    EXPECT_EQ(board->data(QStringLiteral("shareFileData_0")).get(QStringLiteral("currentCount")).toInt(), 2);
    EXPECT_EQ(strokes.first(), QStringLiteral("onDrawDown"));
}

// Neither user joins the room's chat here: signing in and opening a media connection are enough to
// publish and play.
TEST_F(SharingTest, OwnStreamIsPlayedByOthersAndAnotherUsersNameIsRefused)
{
    auto alice = peer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto bob = peer(kRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    auto *aliceVideo = mediaConnection(*alice);
    auto *bobVideo = mediaConnection(*bob);
    ASSERT_TRUE(pump([&] { return aliceVideo->isConnected() && bobVideo->isConnected(); }));

    // After the server's prefix the name starts with the owner's user id: 11 is Alice, and the 12
    // used below is Bob.
    const QString own = server.streamPrefix() + QStringLiteral("11_valice");
    platform::net::NetStream forged(aliceVideo);
    QString forgedStatus;
    // Connected before publish(), so that the server's answer cannot be missed.
    QObject::connect(&forged, &platform::net::NetStream::netStatus, &context,
            [&](const Value &info) { forgedStatus = info.get(QStringLiteral("code")).toString(); });
    forged.publish(server.streamPrefix() + QStringLiteral("12_vbob"));
    ASSERT_TRUE(pump([&] { return !forgedStatus.isEmpty(); }));
    EXPECT_EQ(forgedStatus, QStringLiteral("NetStream.Publish.BadName"));

    // A separate stream on the same connection, which also shows that the refused name did not
    // cost Alice the right to publish her own.
    platform::net::NetStream published(aliceVideo);
    published.publish(own);
    ASSERT_TRUE(pump([&] { return server.streams()->isPublished(own); }));
    platform::net::NetStream played(bobVideo);
    QList<Value> levels;
    QObject::connect(&played, &platform::net::NetStream::dataReceived, &context, [&](const QString &handler, const QList<Value> &args) {
        if (handler == QLatin1String("onMetaData"))
            levels << args.value(0).get(QStringLiteral("micActivityLevel"));
    });
    played.play(own);
    // Data sent before Bob counts as a player might pass him by, so the test waits until the
    // server lists him.
    ASSERT_TRUE(pump([&] { return server.streams()->players().size() == 1; }));
    // "@setDataFrame" tells the server to pass on the handler named next. Bob therefore receives
    // "onMetaData" with the record as its first argument, and 18.5 ends up in levels.
    published.send(QStringLiteral("@setDataFrame"), Value("onMetaData"), record({{"micActivityLevel", 18.5}}));
    ASSERT_TRUE(pump([&] { return !levels.isEmpty(); }));
    EXPECT_EQ(levels.first().toNumber(), 18.5);
}

using RestartTest = ClassroomFixture;

TEST_F(RestartTest, ClientsReconnectAndEnterAgainAfterAServerRestart)
{
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    // All three connections have to be up first, so that the stop below really breaks each of
    // them.
    ASSERT_TRUE(pump([&] { return inRoom() && model->videoConnectOK() && model->publishVideoConnectOK(); }));
    // The server was started on port 0, which lets the system pick a free one. The clients go on
    // using the address they were given, so the restart must take the same port.
    const quint16 port = server.mediaPort();

    server.stopMedia();
    // The client has to notice the loss before the server returns; otherwise the wait after the
    // restart could be met by flags still set from the old connections.
    ASSERT_TRUE(pump([&] { return !model->chatConnectOK() && !model->videoConnectOK(); }));
    EXPECT_TRUE(model->reconnectFlag());
    EXPECT_EQ(RootViewStack::lastRequested(), kRoomView);      // no error view: it waits and retries

    ASSERT_TRUE(server.startMedia(port));
    QSignalSpy joined(server.rooms(), &devserver::RoomApplication::joined);
    // The chat connection retries on its 12-second tick, the video connections on 6 seconds.
    clock.advance(12000);
    // Exactly one join is expected although several connections come back: the video connections
    // must not count as further arrivals.
    ASSERT_TRUE(pump([&] { return model->chatConnectOK() && model->videoConnectOK() && joined.size() == 1; }, 15000));
    // One member means that the stay from before the restart is not kept beside the new one.
    EXPECT_EQ(server.rooms()->members(kRoom).size(), 1);
    // The comparison is with the whole list, so a second entry for the teacher left from the first
    // stay would fail it.
    EXPECT_TRUE(pump([&] { return listedIds() == QStringList{QStringLiteral("1")}; }));
    EXPECT_EQ(RootViewStack::lastRequested(), kRoomView);
}

// A server that comes back with another secret (rotated, or its state folder lost) refuses the
// old key: the client says so and stays out, and never logs in again by itself.
TEST_F(RestartTest, AKeyTheRestartedServerNoLongerAcceptsEndsTheStayWithTheRejection)
{
    ASSERT_TRUE(enter(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    const quint16 port = server.mediaPort();
    server.stopMedia();
    ASSERT_TRUE(pump([&] { return !model->chatConnectOK(); }));
    // Fresh session keys are put in place while the media server is down, so the key the teacher
    // still holds was issued under the old ones.
    server.directory().sessionKeys() = devserver::SessionKeys();
    ASSERT_TRUE(server.startMedia(port));
    QSignalSpy joined(server.rooms(), &devserver::RoomApplication::joined);

    // Jumps to the chat connection's retry tick, where the old key is presented and refused.
    clock.advance(12000);
    ASSERT_TRUE(pump([&] { return RootViewStack::lastRequested() == kConnectErrorView; }, 15000));
    // With the flag cleared, the client no longer treats this as an outage to wait out, unlike in
    // the previous test.
    EXPECT_FALSE(model->reconnectFlag());
    EXPECT_EQ(model->red5ConnectError(), QStringLiteral("text:ConnectCommand_ErrorConnectingReject"));
    // A second jump of the same length brings due any retry still pending, and the event loop then
    // gets a chance to run it. The spy was made before the first retry, so its 0 covers both
    // jumps.
    clock.advance(12000);
    QCoreApplication::processEvents();
    EXPECT_EQ(joined.size(), 0);
    EXPECT_EQ(server.rooms()->members(kRoom).size(), 0);
}

using FileSharingTest = ClassroomFixture;

// An announced file belongs to whoever announces it, whatever the record claims; a private one
// reaches its owner and the administrators only.
TEST_F(FileSharingTest, AnnouncedFilesAreStampedWithTheirOwnerAndPrivateOnesStayWithThem)
{
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto carol = joinedPeer(kRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    auto admin = joinedPeer(kRoom, QStringLiteral("admin"), QStringLiteral("admin-pass"));
    // Each record claims user 13, who is Carol, although Alice sends it. If the claim were
    // believed, Carol would count as the owner and would receive the private file too.
    const auto announce = [&](const char *id, int isPublic) {
        alice->send(record({{"red5Type", "addShareFileEvent"},
                            {"shareFile", record({{"id", id}, {"userID", "13"}, {"publicFile", isPublic}})}}));
    };
    const QString added = QStringLiteral("addShareFileEvent");
    announce("f1", 1);
    ASSERT_TRUE(pump([&] { return carol->receivedOf(added).size() == 1 && admin->receivedOf(added).size() == 1; }));
    // The claimed 13 has become 11, the id of the connection the record came from.
    EXPECT_EQ(carol->receivedOf(added).first().get(QStringLiteral("shareFile")).get(QStringLiteral("userID")).toString(),
              QStringLiteral("11"));
    announce("f2", 0);
    // Alice's own count reaches 2 because the announcer hears both of her files back, f1 and f2.
    ASSERT_TRUE(pump([&] { return admin->receivedOf(added).size() == 2 && alice->receivedOf(added).size() == 2; }));
    // Carol got only the public one, also after the private one reached everyone it may reach.
    EXPECT_EQ(carol->receivedOf(added).size(), 1);
}
