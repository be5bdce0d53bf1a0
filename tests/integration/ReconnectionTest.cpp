// Reconnection on the fake clock: the chat connection every 12,000 ms after the web
// application's queue counts allow it, the video connections every 6,000 ms, never before the
// previous attempt has answered and never once the reconnect flag is cleared.
#include "ClassroomLinkFixture.h"

#include "event/MessageEvent.h"
#include "model/ChatView.h"

#include <QLabel>

namespace {

// The chat as the model writes system lines into it: the text of each line.
struct RecordingChat : QWidget, ChatView
{
    QStringList lines;
    void appendMessageLine(const Message &, const QTextCharFormat &, int) override { lines << QString(); }
    void appendLine(QWidget *line) override
    {
        line->setParent(this);
        const QLabel *text = line->findChild<QLabel *>();
        lines << (text ? text->text() : QString());
    }
    int lineCount() const override { return int(lines.size()); }
    QWidget *lineAt(int) const override { return nullptr; }
    void removeLineAt(int) override {}
    int count(const QString &key) const { return int(lines.filter(QStringLiteral("text:") + key).size()); }
};

} // namespace

class ReconnectionTest : public ClassroomLinkFixture
{
protected:
    void enterChat()
    {
        dispatch(ConnectEvent::CONNECT_EVENT);
        ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    }
    // The server drops the newest connection to `app`; the client sees it closed.
    void dropLast(const QString &app, const std::function<bool()> &seen)
    {
        connectionsTo(app).last()->drop();
        ASSERT_TRUE(waitUntil(seen));
    }
    void dropChat() { dropLast(kChat, [&] { return !model->chatConnectOK(); }); }
};

TEST_F(ReconnectionTest, ChatRetriesEvery12SecondsThroughTheQueueCheck)
{
    enterChat();
    dropChat();
    clock.advance(11999);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queueRequests.isEmpty());
    clock.advance(1);
    ASSERT_EQ(queueRequests.size(), 1);
    EXPECT_EQ(queueRequests[0], QStringLiteral("http://127.0.0.1/servlet"));
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    EXPECT_EQ(connectionsTo(kChat).size(), 2);
    // The same connection object came back; a success stops the timer.
    EXPECT_EQ(model->red5NetConnection(), NetConnectionFactory::chatNetConnection());
    clock.advance(24000);
    EXPECT_EQ(queueRequests.size(), 1);
}

TEST_F(ReconnectionTest, AFrozenChatServerIsNoticedAndTheChatReconnects)
{
    // The server stops answering while a chat line waits for its answer: the connection pings
    // it, closes when no answer comes, and the room reconnects as after a drop.
    enterChat();
    connectionsTo(kChat).last()->freeze();
    platform::Value line = platform::Value::object();
    line.set(QStringLiteral("content"), QStringLiteral("anyone there?"));
    platform::events::EventDispatcher::instance().dispatchEvent(
        std::make_shared<MessageEvent>(MessageEvent::MESSAGE_EVENT, line));
    const platform::net::NetConnection::Timeouts timeouts;
    clock.advance(timeouts.silenceMs + timeouts.pingAnswerMs - 1);
    EXPECT_TRUE(model->chatConnectOK());
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return !model->chatConnectOK(); }));
    clock.advance(12000);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    EXPECT_EQ(connectionsTo(kChat).size(), 2);
    EXPECT_EQ(queueRequests.size(), 1);
}

TEST_F(ReconnectionTest, QueueCountsDecideWhetherATickTries)
{
    const struct {
        std::optional<QString> reply;
        bool attempt;
    } cases[] = {
        {QStringLiteral("7|799"), true}, {QStringLiteral(" 3|10 \n"), true}, {QStringLiteral("8|0"), false},
        {QStringLiteral("0|800"), false}, {QStringLiteral(""), true}, {QStringLiteral("x|y"), true},
        {QStringLiteral("8.5|0"), false}, {QStringLiteral("7|800.0"), false}, {QStringLiteral("7.9|799.9"), true},
        {std::nullopt, false},
    };
    enterChat();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.value_or(QStringLiteral("<failed>")).toStdString());
        dropChat();
        const auto before = connectionsTo(kChat).size();
        queueReply = c.reply;
        clock.advance(12000);
        QCoreApplication::processEvents();
        if (!c.attempt) {
            EXPECT_EQ(connectionsTo(kChat).size(), before);
            // The answered attempt still counts: the next allowed tick tries.
            queueReply = QStringLiteral("0|0");
            clock.advance(12000);
        }
        ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
        EXPECT_EQ(connectionsTo(kChat).size(), before + 1);
    }
}

TEST_F(ReconnectionTest, NoChatAttemptBeforeThePreviousOneAnswered)
{
    enterChat();
    dropChat();
    server.ignoreConnects();
    clock.advance(12000);
    ASSERT_TRUE(waitUntil([&] { return connectionsTo(kChat).size() == 2; }));
    EXPECT_FALSE(model->chatConnectRes());
    // The attempt hangs: the next tick asks the queue but does not try again.
    clock.advance(12000);
    QCoreApplication::processEvents();
    EXPECT_EQ(queueRequests.size(), 2);
    EXPECT_EQ(connectionsTo(kChat).size(), 2);
    EXPECT_FALSE(model->chatConnectRes());
}

TEST_F(ReconnectionTest, NoAttemptsOnceTheReconnectFlagIsCleared)
{
    dispatch(ConnectEvent::CONNECT_VIDEO_EVENT);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK() && model->videoConnectOK(); }));
    dropChat();
    dropLast(kVideo, [&] { return !model->videoConnectOK(); });
    ASSERT_TRUE(model->chatReconnectTimer()->isActive());
    model->setReconnectFlag(false);
    // The ticks stop with the flag, timers included: not even the queue is asked again.
    EXPECT_FALSE(model->chatReconnectTimer()->isActive());
    EXPECT_FALSE(model->videoReconnectTimer()->isActive());
    clock.advance(60000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queueRequests.isEmpty());
    EXPECT_EQ(connectionsTo(kChat).size(), 1);
    EXPECT_EQ(connectionsTo(kVideo).size(), 1);
    // Connect requests are refused as well.
    dispatch(ConnectEvent::CONNECT_EVENT);
    dispatch(ConnectEvent::CONNECT_VIDEO_EVENT);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections().size(), 2);
}

TEST_F(ReconnectionTest, PlayConnectionRetriesEvery6SecondsWithoutTouchingTheChat)
{
    dispatch(ConnectEvent::CONNECT_VIDEO_EVENT);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK() && model->videoConnectOK(); }));
    dropLast(kVideo, [&] { return !model->videoConnectOK(); });
    clock.advance(5999);
    QCoreApplication::processEvents();
    EXPECT_EQ(connectionsTo(kVideo).size(), 1);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return model->videoConnectOK(); }));
    EXPECT_EQ(connectionsTo(kVideo).size(), 2);
    EXPECT_EQ(connectionsTo(kChat).size(), 1);
    EXPECT_TRUE(model->videoReconnectFlag());
}

TEST_F(ReconnectionTest, PublishConnectionRetriesEvery6SecondsOnlyAfterAnAnswer)
{
    dispatch(ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    ASSERT_EQ(connectionsTo(kVideo).size(), 2);
    server.ignoreConnects();
    dropLast(kVideo, [&] { return true; });  // the play connection, last to the video server
    connectionsTo(kVideo).first()->drop();
    ASSERT_TRUE(waitUntil([&] { return !model->publishVideoConnectOK() && !model->videoConnectOK(); }));
    clock.advance(6000);
    ASSERT_TRUE(waitUntil([&] { return connectionsTo(kVideo).size() == 4; }));
    // Both attempts hang: further ticks make none.
    clock.advance(6000);
    clock.advance(6000);
    QCoreApplication::processEvents();
    EXPECT_EQ(connectionsTo(kVideo).size(), 4);
    EXPECT_TRUE(model->publishVideoReconnectFlag());
}

TEST_F(ReconnectionTest, PeerToPeerFallbackRetriesEachVideoConnectionItself)
{
    // Without peer-to-peer video the publish and play connections stand in for it; a network
    // drop takes both down, and each one's own retry must bring that connection back.
    model->setRtmptVideoType(QStringLiteral("0"));
    ConnectionSupport::connectVideo(model, true);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK() && model->videoConnectOK(); }));
    ASSERT_EQ(connectionsTo(kVideo).size(), 2);
    connectionsTo(kVideo).last()->drop();
    connectionsTo(kVideo).first()->drop();
    ASSERT_TRUE(waitUntil([&] { return !model->publishVideoConnectOK() && !model->videoConnectOK(); }));
    clock.advance(6000);
    ASSERT_TRUE(waitUntil([&] { return model->publishVideoConnectOK() && model->videoConnectOK(); }));
    // One attempt each: neither retry opened the other's connection again.
    EXPECT_EQ(connectionsTo(kVideo).size(), 4);
    EXPECT_EQ(connectionsTo(kChat).size(), 1);
}

// A forced disconnect that the error view explains as final stops reconnecting for good; for
// any other reason a reconnection brings the room view back instead of leaving the user in the
// room, for everybody else, behind the error view.
TEST_F(ReconnectionTest, AfterAForcedDisconnectTheUserIsNeverInTheRoomBehindTheErrorView)
{
    QWidget roomView;
    for (const char *reason : {"repeatLogin", "serverRestart"}) {
        SCOPED_TRACE(reason);
        releaseRoom();
        prepareRoom();
        queueRequests.clear();
        model->setUiRoom(&roomView);
        enterChat();
        platform::Value record = platform::Value::object();
        record.set(QStringLiteral("red5Type"), QStringLiteral("disconnectEvent"));
        record.set(QStringLiteral("errorClass"), QString::fromLatin1(reason));
        connectionsTo(kChat).last()->callClient(QStringLiteral("onRed5EventListener"), {record});
        ASSERT_TRUE(waitUntil([&] { return !model->red5NetConnection(); }));
        EXPECT_EQ(RootViewStack::lastRequested(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
        clock.advance(12000);
        QCoreApplication::processEvents();
        if (QLatin1String(reason) == QLatin1String("repeatLogin")) {
            EXPECT_TRUE(queueRequests.isEmpty());
            EXPECT_EQ(connectionsTo(kChat).size(), 1);
            EXPECT_EQ(RootViewStack::lastRequested(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
        } else {
            ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
            EXPECT_EQ(RootViewStack::lastRequested(), int(QvliveModelLocator::STATE_VIEW_ROOM()));
        }
        model->setUiRoom(nullptr);
    }
}

// A room connection that drops is said at once, while the client tries again: the model holds
// `roomConnectionLost` (the room's notice) from the drop until the return, and the chat says
// the loss once, however many attempts fail, and the return once. An end of the stay (the flag
// cleared first, as leaving and removal do) or a refused return says nothing of the kind.
TEST_F(ReconnectionTest, ALostRoomConnectionIsSaidAtOnceAndItsReturnToo)
{
    RecordingChat chat;
    model->setUiMessage(&chat);
    enterChat();
    EXPECT_FALSE(model->roomConnectionLost());
    server.ignoreConnects();
    dropChat();
    EXPECT_TRUE(model->roomConnectionLost());
    EXPECT_EQ(chat.count(QStringLiteral("ConnectCommand_ConnectionLost")), 1);
    // An attempt that hangs and then fails changes nothing that the user sees.
    clock.advance(12000);
    ASSERT_TRUE(waitUntil([&] { return connectionsTo(kChat).size() == 2; }));
    connectionsTo(kChat).last()->drop();
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectRes(); }));
    EXPECT_TRUE(model->roomConnectionLost());
    EXPECT_EQ(chat.count(QStringLiteral("ConnectCommand_ConnectionLost")), 1);
    server.acceptConnects();
    clock.advance(12000);
    ASSERT_TRUE(waitUntil([&] { return model->chatConnectOK(); }));
    EXPECT_FALSE(model->roomConnectionLost());
    EXPECT_EQ(chat.count(QStringLiteral("ConnectCommand_ConnectionBack")), 1);

    // Leaving ends the stay: the connection's close is no loss.
    model->setReconnectFlag(false);
    model->disconnect(QString());
    EXPECT_FALSE(model->roomConnectionLost());
    EXPECT_EQ(chat.count(QStringLiteral("ConnectCommand_ConnectionLost")), 1);

    // A return that the server refuses ends the notice with the stay.
    model->setReconnectFlag(true);
    enterChat();
    dropChat();
    ASSERT_TRUE(model->roomConnectionLost());
    server.rejectConnects(QStringLiteral("error_room_locked"));
    clock.advance(12000);
    ASSERT_TRUE(waitUntil([&] { return !model->reconnectFlag(); }));
    EXPECT_FALSE(model->roomConnectionLost());
    EXPECT_EQ(chat.count(QStringLiteral("ConnectCommand_ConnectionBack")), 1);
    model->setUiMessage(nullptr);
}
