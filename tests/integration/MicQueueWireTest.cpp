// The microphone queue and remote settings over the wire: the server's notifications reach
// their handlers through the client callback, and the client's requests reach the server.
#include "ClassroomLinkFixture.h"

#include "event/QueueMicEvent.h"
#include "event/RemoteSettingEvent.h"
#include "model/QvliveListSorts.h"
#include "support/CountingPublisher.h"
#include "view/room/UIRoom.h"

using platform::Value;

// Runs both directions of the classroom link over a real connection to the test server. Before
// each test the fixture enters the chat, keeps the server's end of that connection in `chat` and
// fills the model with two users. Server to client goes through notify(), which waits for the
// client's answer, so model checks can follow it directly. Client to server is read back with
// sent(), and because those calls arrive later, the tests poll it with waitUntil.
class MicQueueWireTest : public ClassroomLinkFixture
{
protected:
    void SetUp() override
    {
        ClassroomLinkFixture::SetUp();
        // Registered before the connect, so a classroom call made while entering the room already
        // finds a handler.
        server.onCall(QStringLiteral("onAs3EventListener"),
                      [](serverlib::TestServerConnection &, const serverlib::ServerCall &) { return serverlib::CallReply{}; });
        dispatch(ConnectEvent::CONNECT_EVENT);
        ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
        chat = connectionsTo(QStringLiteral("/chat/room_42")).last();
        model->currentUser()->setUserType(QStringLiteral("isUser"));
        model->currentUser()->setName(QStringLiteral("Ann"));
        // Ann has the current user's id, u1, so notifications about u1 concern this client; t1 is
        // the isServer user.
        auto users = std::make_shared<qvlive::ValueList>(QList<Value>{
            wireRecord({{"id", "u1"}, {"name", "Ann"}, {"userType", "isUser"}, {"onMic", 0}, {"micNO", 999999999.0}}),
            wireRecord({{"id", "t1"}, {"name", "Teacher"}, {"userType", "isServer"}, {"onMic", 0}, {"micNO", 999999999.0}})});
        users->setSort(QvliveListSorts::userList());
        model->setUserList(users);
        model->currentRoom()->setRoomMode(0);
    }

    // The server sends a notification; the client's handler has run once the call is answered.
    void notify(const char *red5Type, Value record)
    {
        record.set(QStringLiteral("red5Type"), QString::fromLatin1(red5Type));
        bool answered = false;
        chat->callClient(QStringLiteral("onRed5EventListener"), {record}, [&](bool, const Value &) { answered = true; });
        // A timeout here is a fatal failure that leaves notify() only; the calling test still runs
        // its next lines.
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    // The classroom calls of one type the client made so far.
    QList<Value> sent(const QString &type) const
    {
        QList<Value> found;
        // Matches keep the order in which they were received, so first() is the oldest. value(0)
        // yields a default Value for a call without arguments.
        for (const serverlib::ServerCall &call : chat->calls())
            if (call.name == QLatin1String("onAs3EventListener") && call.arguments.value(0)["red5Type"] == Value(type))
                found << call.arguments.value(0);
        return found;
    }

    serverlib::TestServerConnection *chat = nullptr;
};

TEST_F(MicQueueWireTest, HandsUpTravelsAndTheServersAnswersGiveTheFloor)
{
    UIRoom roomView;
    CountingPublisher publisher;
    model->queueMic();
    ASSERT_TRUE(waitUntil([&] { return sent(QueueMicEvent::QUEUE_MIC_EVENT).size() == 1; }));
    EXPECT_EQ(sent(QueueMicEvent::QUEUE_MIC_EVENT).first()["user"]["id"], Value("u1"));
    EXPECT_FALSE(sent(QueueMicEvent::QUEUE_MIC_EVENT).first()["user"].has(QStringLiteral("password")));

    notify("queueMicEvent", wireRecord({{"user", wireRecord({{"id", "u1"}, {"name", "Ann"}, {"onMic", 1}, {"micNO", 1}})}}));
    EXPECT_EQ(model->currentUser()->micNO(), 1);

    // The floor goes to u1, who is this client, so onMic moves from 1 to 3 and publishing starts
    // once.
    notify("onMicUpEvent", wireRecord({{"onMicUser", wireRecord({{"id", "u1"}, {"name", "Ann"}, {"onMic", 3}})}}));
    ASSERT_TRUE(model->currentMicUser());
    EXPECT_EQ(model->currentMicUser()->id(), QStringLiteral("u1"));
    EXPECT_EQ(model->currentUser()->onMic(), 3);
    EXPECT_EQ(publisher.published, 1);

    // The id alone is enough to take the floor back: onMic returns from 3 to 0 and publishing
    // stops once.
    notify("onMicDownEvent", wireRecord({{"userID", "u1"}}));
    EXPECT_FALSE(model->currentMicUser());
    EXPECT_EQ(model->currentUser()->onMic(), 0);
    EXPECT_EQ(publisher.stopped, 1);
}

TEST_F(MicQueueWireTest, RemoteSettingsAreAnsweredOnlyForThePresenter)
{
    // u9 is not in the user list and asks first. Had that request been answered too, u9's reply
    // would come first in sent(), and the userID check below would fail.
    notify("remoteSettingEvent", wireRecord({{"settingCode", "getSetting"}, {"settingUserID", "u9"}, {"userID", "u1"}}));
    notify("remoteSettingEvent", wireRecord({{"settingCode", "getSetting"}, {"settingUserID", "t1"}, {"userID", "u1"}}));
    ASSERT_TRUE(waitUntil([&] { return sent(RemoteSettingEvent::REMOTE_SETTING_EVENT).size() == 1; }));
    const Value answer = sent(RemoteSettingEvent::REMOTE_SETTING_EVENT).first();
    EXPECT_EQ(answer["settingCode"], Value("setSetting"));
    EXPECT_EQ(answer["userID"], Value("t1"));
    EXPECT_EQ(answer["settingObject"]["uid"], Value("u1"));
}
