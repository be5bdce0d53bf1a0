// Action commands: the event record as the one argument of the classroom call on the chat
// connection, as the server receives it.
#include "ClassroomLinkFixture.h"

#include "event/KickEvent.h"
#include "event/MessageEvent.h"
#include "event/QueueMicEvent.h"
#include "event/RollcallEvent.h"
#include "event/VoteEvent.h"
#include "app/Lang.h"
#include "common/UIAlert.h"

#include <QLabel>
#include "event/WhiteBoardTabEvent.h"

using platform::Value;

// Dispatches application events on the shared dispatcher and reads, from the server's end of the
// chat connection, the calls they turn into. A test that expects calls runs enterChat first, then
// sends, then waits, because the calls travel over a real loopback socket.
class ActionCommandTest : public ClassroomLinkFixture
{
protected:
    void enterChat()
    {
        dispatch(ConnectEvent::CONNECT_EVENT);
        ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
        chat = connectionsTo(QStringLiteral("/chat/room_42")).last();
        server.onCall(QStringLiteral("onAs3EventListener"),
                      [](serverlib::TestServerConnection &, const serverlib::ServerCall &) { return serverlib::CallReply{}; });
    }
    // Goes through the application's own dispatcher, where the fixture's controller listens, so
    // the whole path from event to call is exercised.
    static void send(const platform::events::EventPtr &event)
    {
        platform::events::EventDispatcher::instance().dispatchEvent(event);
    }
    // Compares with all the calls chat holds, not with those since the last wait, so a test passes
    // the running total: 3 after two tab selections and a kick.
    bool waitForCalls(int count)
    {
        return waitUntil([&] { return chat->calls().size() >= count; });
    }

    // Null until enterChat has run; waitForCalls dereferences it.
    serverlib::TestServerConnection *chat = nullptr;
};

TEST_F(ActionCommandTest, SendsTheEventRecordAsTheOneArgument)
{
    enterChat();
    auto kick = std::make_shared<KickEvent>(KickEvent::KICK_EVENT);
    kick->operatorType = QStringLiteral("isAdmin");
    kick->userID = QStringLiteral("u9");
    send(kick);
    ASSERT_TRUE(waitForCalls(1));
    const serverlib::ServerCall call = chat->calls().last();
    EXPECT_EQ(call.name, QStringLiteral("onAs3EventListener"));
    EXPECT_EQ(call.transactionId, 0.0);   // no responder: no answer is expected
    ASSERT_EQ(call.arguments.size(), 1);
    EXPECT_EQ(call.arguments[0], kick->toWire());
    // The test leaves data unset, and an unset field must read as undefined at the server.
    EXPECT_TRUE(call.arguments[0]["data"].isUndefined());
    EXPECT_EQ(call.arguments[0]["userID"], Value("u9"));
}

// The fixture's user has the password "pw", so its absence from the received record is not just an
// unset field. The account is checked first because a missing user would have no password either.
TEST_F(ActionCommandTest, UserRecordsLeaveWithoutTheirPassword)
{
    enterChat();
    auto raise = std::make_shared<QueueMicEvent>(QueueMicEvent::QUEUE_MIC_EVENT);
    raise->user = model->currentUser()->toValue();
    send(raise);
    ASSERT_TRUE(waitForCalls(1));
    const Value user = chat->calls().last().arguments.value(0)["user"];
    EXPECT_EQ(user["account"], Value("ann"));
    EXPECT_FALSE(user.has(QStringLiteral("password")));
}

// The method name is read from the model for each call. The change to otherListener comes after
// both tab selections were dispatched, without waiting for them, and the third call must already
// carry the new name.
TEST_F(ActionCommandTest, CallsFollowDispatchOrderAndTheCurrentMethodName)
{
    enterChat();
    for (double tab : {1.0, 2.0}) {
        auto select = std::make_shared<WhiteBoardTabEvent>(WhiteBoardTabEvent::SELECT_TAB_EVENT);
        select->wbCurrentTab = tab;
        send(select);
    }
    model->setRed5Method(QStringLiteral("otherListener"));
    send(std::make_shared<KickEvent>(KickEvent::KICK_EVENT));
    ASSERT_TRUE(waitForCalls(3));
    const auto calls = chat->calls();
    EXPECT_EQ(calls[0].arguments[0]["wbCurrentTab"], Value(1.0));
    EXPECT_EQ(calls[1].arguments[0]["wbCurrentTab"], Value(2.0));
    EXPECT_EQ(calls[2].name, QStringLiteral("otherListener"));
}

// The event has the kick's type string but is a plain Event, so it reaches the kick's handling
// without being a KickEvent. The call still goes out, with null in place of the record.
TEST_F(ActionCommandTest, AnEventOfAnotherClassGoesAsNull)
{
    enterChat();
    send(std::make_shared<platform::events::Event>(KickEvent::KICK_EVENT));
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_TRUE(chat->calls().last().arguments.value(0).isNull());
}

TEST_F(ActionCommandTest, ChatMessageWaitsForTheServersAnswer)
{
    enterChat();
    Value line = Value::object();
    line.set(QStringLiteral("content"), QStringLiteral("hi"));
    send(std::make_shared<MessageEvent>(MessageEvent::MESSAGE_EVENT, line));
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_NE(chat->calls().last().transactionId, 0.0);
    EXPECT_EQ(chat->calls().last().arguments.value(0)["message"]["content"], Value("hi"));
}

TEST_F(ActionCommandTest, WithoutAChatConnectionNothingIsSent)
{
    ASSERT_EQ(model->red5NetConnection(), nullptr);
    send(std::make_shared<KickEvent>(KickEvent::KICK_EVENT));
    send(std::make_shared<QueueMicEvent>(QueueMicEvent::QUEUE_MIC_EVENT));
    // Lets work queued by the two sends run before the server is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.connections().isEmpty());
}

// A vote or a roll call the user answered is not lost without a word: while the chat
// connection is missing or not up, the user is told and nothing goes out; other actions stay
// silent.
TEST_F(ActionCommandTest, VotesAndRollCallsReportAConnectionThatIsNotUp)
{
    // Both lambdas build a fresh event for every send, as each kind is dispatched three times.
    auto answered = [] {
        auto vote = std::make_shared<VoteEvent>(VoteEvent::VOTE_EVENT);
        vote->ids = QStringLiteral("11");
        return vote;
    };
    auto signedIn = [] { return std::make_shared<RollcallEvent>(RollcallEvent::ROLLCALL_EVENT); };
    // Returns a null string when no alert is showing, so isNull means no alert rather than an
    // alert without text. The window is tested first because win() may be null.
    const auto alerted = [] { return UIAlert::win() && UIAlert::isShowing() ? UIAlert::win()->message()->text() : QString(); };
    ASSERT_TRUE(Lang::getInstance()->addLang(
        "<lang value=\"en\"><node key=\"UIConnectError_Disconnected\" value=\"Not connected\"/></lang>"));
    const QString notConnected = QStringLiteral("Not connected");

    send(std::make_shared<KickEvent>(KickEvent::KICK_EVENT));
    EXPECT_TRUE(alerted().isNull());
    // The explicit conversions give both elements the one type that the initializer list needs.
    for (const platform::events::EventPtr &event : {platform::events::EventPtr(answered()), platform::events::EventPtr(signedIn())}) {
        SCOPED_TRACE(event->type().toStdString());
        UIAlert::destroyForTesting();
        send(event);                                               // no connection object
        EXPECT_EQ(alerted(), notConnected);
        // Removes the first alert, so the next expectation can only be met by a new one.
        UIAlert::destroyForTesting();
        model->setRed5NetConnection(std::make_shared<platform::net::NetConnection>());
        send(event);                                               // an object that never connected
        EXPECT_EQ(alerted(), notConnected);
        // Puts the model back to having no connection object, which the next round's first send
        // and the later enterChat start from.
        model->setRed5NetConnection(nullptr);
    }
    UIAlert::destroyForTesting();

    // With the connection up, the same two events must go out in dispatch order and raise no
    // alert.
    enterChat();
    send(answered());
    send(signedIn());
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(chat->calls()[0].arguments[0]["ids"], Value("11"));
    EXPECT_EQ(chat->calls()[1].arguments[0]["red5Type"], Value("rollcallEvent"));
    EXPECT_TRUE(alerted().isNull());
    // The alert and the language table are outside what the fixture's teardown resets, so they are
    // cleared here to keep them from later tests.
    UIAlert::destroyForTesting();
    Lang::getInstance()->clearForTesting();
}
