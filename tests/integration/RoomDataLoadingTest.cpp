// The room's data and leaving against the scriptable media server: the room-data notification
// fills the room model and meets the room view, and leaving with the `webkit` flag tells the
// server first.
#include "ClassroomLinkFixture.h"

#include "serverlib/ServerExtension.h"

#include "event/OnMicEvent.h"
#include "model/ModelNeighbours.h"
#include "view/message/UIMessage.h"
#include "view/message/UIMessageItem.h"
#include "view/room/UIRoom.h"
#include "vo/ShareFile.h"

using platform::Value;

namespace {

// Takes name and value pairs so that nested records can be written as one expression; numbers,
// strings and other records all convert to Value at the call.
Value object(std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value value = Value::object();
    for (const auto &[name, field] : fields)
        value.set(QString::fromLatin1(name), field);
    return value;
}

// The four numbers are positional and share one type, so swapping two of them still compiles.
// Their order is onMic, micNO, roomAdmin, visitor.
Value listedUser(const char *id, const char *clientID, const char *type, double onMic, double micNO, double roomAdmin, double visitor)
{
    return object({{"id", id}, {"clientID", clientID}, {"userType", type}, {"onMic", onMic}, {"micNO", micNO},
                   {"roomAdmin", roomAdmin}, {"visitor", visitor}});
}

// Reduces a list of records to one field as text, so that a single comparison checks both content
// and order. Numbers come out as text too: a messageSID of 9 reads "9".
QStringList field(const qvlive::ListPtr &list, const char *name)
{
    QStringList out;
    for (const Value &entry : list->items())
        out << entry.get(QString::fromLatin1(name)).toString();
    return out;
}

// A server that takes "manualDisconnect" and never answers it.
class SilentLeave : public serverlib::ServerExtension
{
public:
    // Returning true claims the command without a reply, which leaves the client waiting; other
    // commands return false and are left to the server.
    bool handleCommand(serverlib::TestServerConnection &, const platform::rtmp::Command &command, quint32) override
    {
        if (command.name != QLatin1String("manualDisconnect"))
            return false;
        ++taken;
        return true;
    }
    // Lets a test see that the leave request has reached the server, since no reply will show it.
    int taken = 0;
};

} // namespace

class RoomDataLoadingTest : public ClassroomLinkFixture
{
protected:
    // Can be called again in one test: last() then picks the newest connection, so `chat` follows
    // the client to its new link. A failed assertion here returns only from this helper, not from
    // the test.
    void enterChat()
    {
        dispatch(ConnectEvent::CONNECT_EVENT);
        ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
        chat = connectionsTo(QStringLiteral("/chat/room_42")).last();
    }

    // The server sends the room's data and the client's handler has run once the call is
    // answered.
    void sendRoomData(const Value &data)
    {
        // The event type travels inside the record itself, so it is added to a copy and the
        // caller's data stays usable for a second send.
        Value record = data;
        record.set(QStringLiteral("red5Type"), QStringLiteral("loadRoomDataEvent"));
        bool answered = false;
        chat->callClient(QStringLiteral("onRed5EventListener"), {record}, [&](bool, const Value &) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    // Users, vote options and messages are listed out of the order the tests expect, so a model
    // that merely copied the lists would fail.
    static Value roomData()
    {
        // Given as micNO to the users whose onMic is 0; the two with onMic 1 have the real places
        // 2 and 1.
        const Value maxInt(999999999.0);
        return object({
            {"room", object({{"id", "42"}, {"roomName", "Physics"}, {"bufferTime", 15}, {"bandwidthMode", 1}, {"videosTile", 1}})},
            {"user", object({{"roomAdmin", 1}, {"limitVideoFlag", 1}, {"clientID", "c-own"}, {"videoID", "v-own"}})},
            {"roomVideoList", Value::array({object({{"id", "u2"}, {"videoIndex", 1}})})},
            {"serverUser", object({{"id", "t1"}, {"name", "Teacher"}, {"userType", "isServer"}})},
            {"onMicUser", object({{"id", "u1"}, {"account", "ann"}})},
            {"currentShareFile", object({{"id", "f1"}, {"fileName", "notes.pdf"}})},
            {"currentVote", object({{"id", ""}})},
            {"voteOptions", Value::array({object({{"NO", 2}}), object({{"NO", 10}}), object({{"NO", 1}})})},
            {"roomUserList", Value::array({
                 listedUser("u5", "c5", "isUser", 0, maxInt.toNumber(), 0, 1),
                 listedUser("u4", "c4", "isUser", 0, maxInt.toNumber(), 0, 0),
                 listedUser("u3", "c3", "isUser", 0, maxInt.toNumber(), 1, 0),
                 listedUser("u2", "c2", "isUser", 1, 2, 0, 0),
                 listedUser("u6", "c6", "isUser", 1, 1, 0, 0),
                 listedUser("t1", "c1", "isServer", 0, maxInt.toNumber(), 1, 0),
                 listedUser("a1", "c0", "isAdmin", 0, maxInt.toNumber(), 1, 0),
             })},
            {"roomMessageList", Value::array({object({{"messageSID", 10}}), object({{"messageSID", 9}})})},
            {"roomWbPageList", Value::array({object({{"wbID", "2"}}), object({{"wbID", "1"}})})},
        });
    }

    // Server side of the chat link, not owned here. It is null until enterChat() has run, so
    // sendRoomData() must come after it.
    serverlib::TestServerConnection *chat = nullptr;
};

TEST_F(RoomDataLoadingTest, RoomDataFillsTheModel)
{
    enterChat();
    // Taken before the data is sent, so that the search for the microphone confirmation below
    // skips calls made while connecting.
    const int callsBefore = chat->calls().size();
    sendRoomData(roomData());

    ASSERT_TRUE(model->currentRoom());
    EXPECT_EQ(model->currentRoom()->roomName(), QStringLiteral("Physics"));
    EXPECT_EQ(model->bufferTime(), 15);
    EXPECT_TRUE(model->cbBandwidthMode());
    EXPECT_EQ(model->videosTile(), 1);
    const auto self = model->currentUser();
    EXPECT_EQ(self->roomAdmin(), 1);
    EXPECT_EQ(self->limitVideoFlag(), 1);
    // The record carries no audio limit, so the flag is expected to be 0 while limitVideoFlag next
    // to it is 1.
    EXPECT_EQ(self->limitAudioFlag(), 0);
    EXPECT_EQ(self->clientID(), QStringLiteral("c-own"));
    EXPECT_EQ(self->videoID(), QStringLiteral("v-own"));

    // The expected order is administrator a1, presenter t1, speakers by micNO (u6 with 1, u2 with
    // 2), then u3 with roomAdmin 1, the plain user u4 and last the visitor u5. The data lists them
    // almost in reverse.
    EXPECT_EQ(field(model->userList(), "id"),
              (QStringList{"a1", "t1", "u6", "u2", "u3", "u4", "u5"}));
    EXPECT_EQ(field(model->videoList(), "id"), QStringList{"u2"});
    // Sorted as numbers: sorted as text, "10" would come before "9". The vote options check the
    // same with 1, 2, 10, where text order would give 1, 10, 2.
    EXPECT_EQ(field(model->messageList(), "messageSID"), (QStringList{"9", "10"}));
    EXPECT_EQ(field(model->voteOptionList(), "NO"), (QStringList{"1", "2", "10"}));
    // Unlike the messages and vote options, the pages keep the order in which they were sent.
    EXPECT_EQ(field(model->wbPageList(), "wbID"), (QStringList{"2", "1"}));
    ASSERT_TRUE(model->currentServerUser());
    EXPECT_EQ(model->currentServerUser()->name(), QStringLiteral("Teacher"));
    ASSERT_TRUE(model->currentMicUser());
    EXPECT_EQ(model->currentMicUser()->id(), QStringLiteral("u1"));
    ASSERT_TRUE(model->currentShareFile());
    EXPECT_EQ(model->currentShareFile()->fileName(), QStringLiteral("notes.pdf"));
    EXPECT_FALSE(model->currentVote());
    EXPECT_TRUE(model->loadRoomDataFlag());

    // The user holds the microphone in the room's data: the client confirms it to the server.
    ASSERT_TRUE(waitUntil([&] {
        for (int i = callsBefore; i < chat->calls().size(); ++i)
            if (chat->calls()[i].arguments.value(0).get(QStringLiteral("red5Type")).toString() == OnMicEvent::ON_MIC_UP_EVENT)
                return true;
        return false;
    }));

    // Room data without a speaker or presenter takes both away.
    Value later = roomData();
    later.remove(QStringLiteral("onMicUser"));
    later.remove(QStringLiteral("serverUser"));
    // Puts the own user in the speaker's place with a nonzero state first, so that the fall to 0
    // checked below can only come from the second load.
    model->currentUser()->setOnMic(2);
    model->setCurrentMicUser(model->currentUser());
    sendRoomData(later);
    EXPECT_FALSE(model->currentMicUser());
    EXPECT_FALSE(model->currentServerUser());
    EXPECT_EQ(model->currentUser()->onMic(), 0);
}

// With the view waiting before any data exists, initRoomData() sets nothing up. Each later load
// then raises the count by one: 0, 1, 2.
TEST_F(RoomDataLoadingTest, RoomViewFirstIsSetUpByTheRoomDataAndAgainByLaterData)
{
    UIRoom room;
    room.initRoomData();
    EXPECT_EQ(room.reInitCount(), 0);
    enterChat();
    sendRoomData(roomData());
    EXPECT_EQ(room.reInitCount(), 1);
    sendRoomData(roomData());
    EXPECT_EQ(room.reInitCount(), 2);
}

// The opposite order: constructing the view does nothing even though the data is loaded, and
// initRoomData() finds it and sets the view up once.
TEST_F(RoomDataLoadingTest, RoomDataFirstIsSetUpByTheRoomView)
{
    enterChat();
    sendRoomData(roomData());
    UIRoom room;
    EXPECT_EQ(room.reInitCount(), 0);
    room.initRoomData();
    EXPECT_EQ(room.reInitCount(), 1);
}

// The room with id 42 stays, and the own user keeps roomAdmin 0 although the user record says 1.
// The seven listed users are still taken, and the data counts as loaded.
TEST_F(RoomDataLoadingTest, RoomDataWithoutARoomKeepsTheRoomButTakesTheRest)
{
    enterChat();
    Value data = roomData();
    data.set(QStringLiteral("room"), object({{"id", ""}, {"roomName", "Other"}}));
    sendRoomData(data);
    EXPECT_EQ(model->currentRoom()->id(), QStringLiteral("42"));
    EXPECT_EQ(model->currentUser()->roomAdmin(), 0);
    EXPECT_EQ(model->userList()->size(), 7);
    EXPECT_TRUE(model->loadRoomDataFlag());
}

TEST_F(RoomDataLoadingTest, LeavingWithWebkitClosesTheChatWhenTheServerAnswers)
{
    // The server's answer is what ends the wait in this test; its clock is not advanced.
    server.onCall(QStringLiteral("manualDisconnect"), [](serverlib::TestServerConnection &, const serverlib::ServerCall &) {
        return serverlib::CallReply{true, Value::null()};
    });
    enterChat();
    model->setWebkit(true);
    model->disconnect(QString());
    // The chat counts as left at once, but the connection object has to stay until the answer
    // comes, or the request could not be completed.
    EXPECT_FALSE(model->chatConnectOK());
    EXPECT_TRUE(model->red5NetConnection());
    ASSERT_TRUE(waitUntil([&] { return !model->red5NetConnection(); }));
    // The server's record of the link can still be read after the client has dropped it; its last
    // call must be the leave request with the user's own id.
    EXPECT_EQ(chat->calls().last().name, QStringLiteral("manualDisconnect"));
    EXPECT_EQ(chat->calls().last().arguments.value(0), Value("u1"));
}

TEST_F(RoomDataLoadingTest, LeavingWithWebkitStopsWaitingForASilentServer)
{
    // Outlives the server, which asks its extensions about every connection until it goes.
    static SilentLeave silent;
    server.addExtension(&silent);
    enterChat();
    model->setWebkit(true);
    model->disconnect(QString());
    ASSERT_TRUE(waitUntil([&] { return silent.taken == 1; }));
    EXPECT_TRUE(model->red5NetConnection());
    // Moves the test's clock instead of sleeping; until then the connection is held open for the
    // answer.
    clock.advance(5000);
    EXPECT_FALSE(model->red5NetConnection());
}

TEST_F(RoomDataLoadingTest, AChatConnectionMadeAgainWhileLeavingWaitsIsNotClosedByTheWait)
{
    static SilentLeave silent;
    server.addExtension(&silent);
    enterChat();
    model->setWebkit(true);
    // The extension is static and its count is not reset, so the test compares against the count
    // at its start.
    const int taken = silent.taken;
    model->disconnect(QString());
    ASSERT_TRUE(waitUntil([&] { return silent.taken == taken + 1; }));

    // The connection object is reused for the next chat connection.
    enterChat();
    // Passes the moment at which the first leave would give up. If that wait were still pending,
    // it would act on the reused object and drop the new connection.
    clock.advance(5000);
    ASSERT_TRUE(model->red5NetConnection());
    EXPECT_TRUE(model->red5NetConnection()->isConnected());
    EXPECT_TRUE(model->chatConnectOK());
}

TEST_F(RoomDataLoadingTest, ChatMessagesFromTheServerReachTheChatPanelExceptTheOwnEcho)
{
    UIMessage panel;
    enterChat();
    // Returns once the client has answered, so the three messages are handled strictly in the
    // order sent.
    const auto relay = [&](const char *sender, const char *content) {
        Value record = object({{"red5Type", "messageEvent"},
                               {"message", object({{"sendUserID", sender}, {"sendUserName", sender}, {"content", content}})}});
        bool answered = false;
        chat->callClient(QStringLiteral("onRed5EventListener"), {record}, [&](bool, const Value &) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    };
    relay("u1", "my own words");
    relay("u2", "hello <b>all</b>");
    relay("sendUserIDSys", "class starts");
    // Of three messages two become lines: the one from u1, the client's own id, is left out, and
    // the system sender counts like another user.
    ASSERT_EQ(panel.lineCount(), 2);
    auto *line = qobject_cast<UIMessageItem *>(panel.lineAt(0));
    ASSERT_TRUE(line);
    // The markup must reach the line's message unchanged, neither stripped nor escaped.
    EXPECT_EQ(line->message().content, QStringLiteral("hello <b>all</b>"));
    EXPECT_EQ(model->cntMessage(), 2);
}
