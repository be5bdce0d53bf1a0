// The server's calls on the client: notifications dispatched under their handler types, the
// chat message receipt, a failing handler that must not cost the next call, and the
// server-forced disconnect.
#include "ClassroomLinkFixture.h"

#include "event/BaseRed5Event.h"

#include <stdexcept>

using platform::Value;

// Takes the server's part: it calls methods on the connected client and checks the answer, the
// events dispatched in the application and the state left in the model. Each test enters the chat
// before its first call.
class ClientCallbackTest : public ClassroomLinkFixture
{
protected:
    void enterChat()
    {
        dispatch(ConnectEvent::CONNECT_EVENT);
        ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
        chat = connectionsTo(QStringLiteral("/chat/room_42")).last();
    }

    // Calls `method` on the client with `arguments` and waits for its answer.
    std::pair<bool, Value> callClient(const QString &method, const QList<Value> &arguments)
    {
        // The reply callback fills these locals while waitUntil runs, which makes the asynchronous
        // call look synchronous. If no answer comes within five seconds the expectation fails and
        // the result stays false with a default Value.
        bool answered = false;
        std::pair<bool, Value> answer;
        chat->callClient(method, arguments, [&](bool ok, const Value &value) {
            answered = true;
            answer = {ok, value};
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return answer;
    }

    // The smallest record a notification needs; red5Type selects the event type it is dispatched
    // under, as messageEvent becomes messageHandlerEvent.
    static Value notification(const QString &type)
    {
        Value record = Value::object();
        record.set(QStringLiteral("red5Type"), type);
        return record;
    }

    serverlib::TestServerConnection *chat = nullptr;
};

TEST_F(ClientCallbackTest, MessageNotificationIsDispatchedAndAnsweredWithItsReceipt)
{
    enterChat();
    std::shared_ptr<BaseRed5Event> seen;
    // The cast leaves seen null if the dispatched event is of another class, so the later check on
    // seen covers both arrival and type.
    const auto listener = platform::events::EventDispatcher::instance().addEventListener(
        QStringLiteral("messageHandlerEvent"),
        [&](const platform::events::EventPtr &e) { seen = std::dynamic_pointer_cast<BaseRed5Event>(e); }, 0);

    Value record = notification(QStringLiteral("messageEvent"));
    Value message = Value::object();
    message.set(QStringLiteral("messageSID"), 77);
    message.set(QStringLiteral("content"), QStringLiteral("hello"));
    record.set(QStringLiteral("message"), message);
    const auto [ok, receipt] = callClient(QStringLiteral("onRed5EventListener"), {record});

    EXPECT_TRUE(ok);
    // The receipt carries the id of the message that was sent, here 77.
    EXPECT_EQ(receipt["messageSID"], Value(77));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->type(), QStringLiteral("messageHandlerEvent"));
    EXPECT_EQ(seen->serverRecord["red5Type"], Value("messageEvent"));
    EXPECT_EQ(seen->serverRecord["message"]["content"], Value("hello"));

    // Other notifications are answered with an empty record.
    const auto [ok2, empty] = callClient(QStringLiteral("onRed5EventListener"), {notification(QStringLiteral("lockEvent"))});
    EXPECT_TRUE(ok2);
    EXPECT_TRUE(empty.isObject());
    EXPECT_EQ(empty.size(), 0);
    // The dispatcher outlives the test and the listener refers to the local variable seen, so it
    // has to go before that variable does.
    platform::events::EventDispatcher::instance().removeEventListener(listener);
}

// The exception stays inside the handling of its own call: the kick is still answered, though not
// with a record, the lock notification after it is dispatched once, and the connection stays up.
TEST_F(ClientCallbackTest, AFailingHandlerDoesNotStopTheNextNotification)
{
    enterChat();
    int locks = 0;
    auto &dispatcher = platform::events::EventDispatcher::instance();
    const auto failing = dispatcher.addEventListener(QStringLiteral("kickHandlerEvent"),
                                                     [](const platform::events::EventPtr &) {
                                                         throw std::runtime_error("handler failed");
                                                     });
    const auto counting = dispatcher.addEventListener(QStringLiteral("lockHandlerEvent"),
                                                      [&](const platform::events::EventPtr &) { ++locks; });

    const auto [ok, noReceipt] = callClient(QStringLiteral("onRed5EventListener"), {notification(QStringLiteral("kickEvent"))});
    EXPECT_TRUE(ok);
    EXPECT_FALSE(noReceipt.isObject());
    callClient(QStringLiteral("onRed5EventListener"), {notification(QStringLiteral("lockEvent"))});
    EXPECT_EQ(locks, 1);
    EXPECT_TRUE(model->chatConnectOK());

    // The media server's own calls are accepted and change nothing.
    EXPECT_TRUE(callClient(QStringLiteral("onBWDone"), {}).first);
    // The name notwithstanding, a server call to close is only answered; the check below shows the
    // chat still connected.
    EXPECT_TRUE(callClient(QStringLiteral("close"), {}).first);
    EXPECT_TRUE(model->chatConnectOK());
    dispatcher.removeEventListener(failing);
    dispatcher.removeEventListener(counting);
}

// Only repeatLogin turns reconnection off and sets its own text. killUser leads to view 3, while
// the other reasons lead to view 5. The match is case-sensitive, so "RepeatLogin" is handled like
// an unknown reason, and so is a record without errorClass.
TEST_F(ClientCallbackTest, ServerForcedDisconnectByReason)
{
    const struct {
        Value errorClass;
        bool reconnectFlag;
        QString error;
        int view;
    } cases[] = {
        {Value("repeatLogin"), false, QStringLiteral("text:DisconnectHandlerCommand_AccountRepeatLogin"), 5},
        {Value("killUser"), true, QStringLiteral("earlier"), 3},
        {Value("somethingElse"), true, QStringLiteral("earlier"), 5},
        {Value(), true, QStringLiteral("earlier"), 5},
        {Value("RepeatLogin"), true, QStringLiteral("earlier"), 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.errorClass.debugString().toStdString());
        // Gives each case a fresh model, controller and last requested view. The server is kept,
        // which is why enterChat takes the last matching connection.
        releaseRoom();
        prepareRoom();
        enterChat();
        // A preset text makes it visible whether the reason replaced the error or left it alone.
        model->setRed5ConnectError(QStringLiteral("earlier"));
        Value record = notification(QStringLiteral("disconnectEvent"));
        if (!c.errorClass.isUndefined())
            record.set(QStringLiteral("errorClass"), c.errorClass);
        // The client closes the connection while it handles the call, so no answer comes back.
        chat->callClient(QStringLiteral("onRed5EventListener"), {record});
        // With no answer to wait for, the model letting go of its connection is the sign that the
        // call was handled.
        ASSERT_TRUE(waitUntil([&] { return !model->red5NetConnection(); }));

        EXPECT_EQ(model->reconnectFlag(), c.reconnectFlag);
        EXPECT_EQ(model->red5ConnectError(), c.error);
        EXPECT_EQ(RootViewStack::lastRequested(), c.view);
        // Every reason ends the stay: the chat connection is closed and let go.
        EXPECT_EQ(model->red5NetConnection(), nullptr);
        EXPECT_FALSE(model->chatConnectOK());
    }
}
