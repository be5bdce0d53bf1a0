/*
 * Drives NetConnection through connecting, calls in both directions, message routing, loss and
 * deletion, against an in-process server scripted by the tests. The parameterised tests run the
 * same bodies over plain RTMP and over its HTTP tunnel. StatusLog gathers the netStatus events and
 * waitForStatus runs until enough have come, so a test can compare the whole sequence of codes.
 * Server behaviour such as rejectConnects has to be set before the client step it should affect.
 * The remaining tests swap in a fake clock, a closed port or a bogus server to reach the failure
 * paths.
 */
#include "serverlib/RtmpTestServer.h"
#include "fixtures/SignalWait.h"
#include "serverlib/TestServerConnection.h"
#include "platform/device/FakeClock.h"
#include "platform/net/NetConnection.h"
#include "platform/rtmp/ControlMessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using serverlib::RtmpTestServer;
using serverlib::TestServerConnection;
using fixtures::waitFor;
using platform::Value;
using platform::amf::ObjectEncoding;
using namespace platform::net;

namespace {

// Collects a connection's status events.
struct StatusLog
{
    // The lambda keeps the address of this log, so a copy of the log would gather no further
    // events.
    explicit StatusLog(NetConnection &connection)
    {
        QObject::connect(&connection, &NetConnection::netStatus, [this](const Value &info) { infos.append(info); });
    }
    QStringList codes() const
    {
        QStringList result;
        for (const Value &info : infos)
            result.append(info.get("code").toString());
        return result;
    }
    QList<Value> infos;
};

// The count is the total since the log was attached, not since this call: after one event, the
// next is awaited with 2. More events than asked for also end the wait, which is why callers
// compare the full list of codes afterwards.
bool waitForStatus(NetConnection &connection, const StatusLog &log, int count)
{
    return waitFor(&connection, &NetConnection::netStatus, [&] { return log.infos.size() >= count; });
}

// Lets nested objects be written inline, as the server call test does with a message inside a
// notification. Field names go through fromLatin1, so they must stay within Latin-1.
Value record(std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value v = Value::object();
    for (const auto &f : fields)
        v.set(QString::fromLatin1(f.first), f.second);
    return v;
}

enum class Tunnel { Tcp, Rtmpt };

class NetConnectionTest : public ::testing::TestWithParam<Tunnel>
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    // Apart from the isTunnel check in the first test, this is the one place where the transport
    // parameter has an effect, so tests must build their addresses here to cover both transports.
    QString url(const QString &app) const
    {
        return GetParam() == Tunnel::Rtmpt ? server.rtmptUrl(app) : server.rtmpUrl(app);
    }
    // Connects and waits for the success.
    void connectOk(NetConnection &connection, StatusLog &log, const QList<Value> &arguments = {})
    {
        // Needs a log without events, because it waits for the first one and then compares the
        // whole list. A failing ASSERT returns from this helper, not from the calling test, and
        // the macro requires the helper to return void.
        connection.connect(url("classroom/room_7"), arguments);
        ASSERT_TRUE(waitForStatus(connection, log, 1));
        ASSERT_EQ(log.codes(), QStringList{"NetConnection.Connect.Success"});
        ASSERT_TRUE(connection.isConnected());
    }

    // GoogleTest builds a new fixture for each test, so scripted replies and recorded calls do not
    // carry over from one test to the next.
    RtmpTestServer server;
};

} // namespace

TEST_P(NetConnectionTest, ConnectCarriesTheCommandObjectAndArgumentsInTheChosenEncoding)
{
    // Each encoding gets its own connection, and lastConnection() below then refers to the one
    // made in this round.
    for (ObjectEncoding encoding : {ObjectEncoding::Amf0, ObjectEncoding::Amf3}) {
        SCOPED_TRACE(int(encoding));
        NetConnection connection;
        StatusLog log(connection);
        connection.setObjectEncoding(encoding);
        const Value user = record({{"userID", "u1"}, {"userName", "Ann"}, {"score", 2.5}});
        const Value room = record({{"id", 7}, {"title", "Maths"}});
        connectOk(connection, log, {user, room, record({{"domain", "example.org"}})});

        TestServerConnection *seen = server.lastConnection();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->isTunnel(), GetParam() == Tunnel::Rtmpt);
        const Value object = seen->connectCommand().commandObject;
        EXPECT_EQ(object.get("app").toString(), "classroom/room_7");
        // The server must see the address exactly as it was given to connect(), including an rtmpt
        // scheme and its port.
        EXPECT_EQ(object.get("tcUrl").toString(), url("classroom/room_7"));
        EXPECT_EQ(object.get("objectEncoding").toInt(), int(encoding));
        // Only the type is checked, so the version text can change without touching this test.
        EXPECT_TRUE(object.get("flashVer").isString());
        // The three values passed to connect() travel after the command object and are counted
        // without it: user is 0, room is 1.
        ASSERT_EQ(seen->connectCommand().arguments.size(), 3);
        EXPECT_EQ(seen->connectCommand().arguments[0].get("userName").toString(), "Ann");
        EXPECT_EQ(seen->connectCommand().arguments[0].get("score").toNumber(), 2.5);
        EXPECT_EQ(seen->connectCommand().arguments[1].get("title").toString(), "Maths");
        EXPECT_EQ(connection.objectEncoding(), encoding);
        EXPECT_EQ(log.infos[0].get("level").toString(), "status");
    }
}

TEST_P(NetConnectionTest, RejectionCarriesTheApplicationThenCloses)
{
    // The first text must come back in the status as application and the second as description.
    server.rejectConnects("error_room_locked", "Room is locked.");
    NetConnection connection;
    StatusLog log(connection);
    connection.connect(url("classroom/room_1"), Value("user"));
    // One refusal produces two events, so waiting for the first alone could miss a Closed that is
    // late or absent.
    ASSERT_TRUE(waitForStatus(connection, log, 2));
    EXPECT_EQ(log.codes(), (QStringList{"NetConnection.Connect.Rejected", "NetConnection.Connect.Closed"}));
    EXPECT_EQ(log.infos[0].get("application").toString(), "error_room_locked");
    EXPECT_EQ(log.infos[0].get("level").toString(), "error");
    EXPECT_EQ(log.infos[0].get("description").toString(), "Room is locked.");
    EXPECT_FALSE(connection.isConnected());
}

TEST_P(NetConnectionTest, AHandlerMayConnectAgainFromTheRejection)
{
    server.rejectConnects("error_room_maxUsers");
    NetConnection connection;
    StatusLog log(connection);
    // The log was attached first, and Qt calls directly connected slots in the order of
    // connection, so Rejected is recorded before this handler starts the nested connect.
    QObject::connect(&connection, &NetConnection::netStatus, [&](const Value &info) {
        if (info.get("code").toString() == "NetConnection.Connect.Rejected") {
            // Must come before the connect, or the second attempt would be refused as well and the
            // handler would run again.
            server.acceptConnects();
            connection.connect(url("retry"));
        }
    });
    connection.connect(url("first"));
    ASSERT_TRUE(waitForStatus(connection, log, 2));
    // Unlike the plain rejection, no Closed appears here. Once the handler has started a new
    // attempt, the end of the old one must stay silent, or listeners would take it for the end of
    // the new one.
    EXPECT_EQ(log.codes(), (QStringList{"NetConnection.Connect.Rejected", "NetConnection.Connect.Success"}));
    EXPECT_TRUE(connection.isConnected());
}

TEST_P(NetConnectionTest, CallsGetResultsAndErrors)
{
    // QList::value gives a default Value when an argument is missing, so a short call cannot index
    // past the end.
    server.onCall("add", [](TestServerConnection &, const serverlib::ServerCall &call) {
        return serverlib::CallReply{true, Value(call.arguments.value(0).toNumber() + call.arguments.value(1).toNumber())};
    });
    server.onCall("refuse", [](TestServerConnection &, const serverlib::ServerCall &) {
        return serverlib::CallReply{false, record({{"code", "Custom.Refused"}})};
    });
    NetConnection connection;
    StatusLog log(connection);
    connection.setObjectEncoding(ObjectEncoding::Amf3);
    connectOk(connection, log);

    fixtures::Waiter waiter;
    // The fourth call has no responder, so only the server's signal can show that it has arrived.
    waiter.wakeOn(&server, &RtmpTestServer::callReceived);
    QList<Value> results, statuses;
    // One responder serves three calls, so the entries can be told apart only by list and order:
    // one result, then the two errors in the order of their calls.
    const Responder responder([&](const Value &v) { results.append(v); waiter.wake(); },
                              [&](const Value &v) { statuses.append(v); waiter.wake(); });
    connection.call("add", responder, 2, 3.5);
    connection.call("refuse", responder);
    connection.call("noSuchMethod", responder, "x");
    connection.call("add", Responder(), 1, 1);       // no answer expected
    // Four calls are sent but only three answers are due, so both counts are needed before the
    // checks below make sense.
    ASSERT_TRUE(waiter.waitUntil(
        [&] { return results.size() + statuses.size() == 3 && server.lastConnection()->calls().size() == 4; }));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].toNumber(), 5.5);
    ASSERT_EQ(statuses.size(), 2);
    EXPECT_EQ(statuses[0].get("code").toString(), "Custom.Refused");
    // A method unknown to the server comes back as the general failure code, while refuse above
    // delivers the server's own error object unchanged.
    EXPECT_EQ(statuses[1].get("code").toString(), "NetConnection.Call.Failed");

    const QList<serverlib::ServerCall> calls = server.lastConnection()->calls();
    EXPECT_EQ(calls[0].name, "add");
    EXPECT_EQ(calls[0].arguments, (QList<Value>{2, 3.5}));
    EXPECT_NE(calls[0].transactionId, calls[1].transactionId);
    // Transaction id 0 marks a call that wants no answer. The ids of calls with a responder must
    // differ, since that is how answers find their way back.
    EXPECT_EQ(calls[3].transactionId, 0);
}

TEST_P(NetConnectionTest, ServerCallsReachTheClientObjectAndGetItsReturnValue)
{
    auto client = std::make_shared<FunctionClient>();
    QList<Value> notifications;
    // The value returned here is what the server receives as the answer, so the handler echoes the
    // messageSID to make the round trip visible.
    client->on("onRed5EventListener", [&](const QList<Value> &args) {
        notifications.append(args.value(0));
        Value receipt = Value::object();
        receipt.set("messageSID", args.value(0).get("message").get("messageSID"));
        return receipt;
    });
    NetConnection connection;
    StatusLog log(connection);
    connection.setClient(client);
    connection.setObjectEncoding(ObjectEncoding::Amf3);
    QStringList asyncErrors;
    QObject::connect(&connection, &NetConnection::asyncError, [&](const QString &t) { asyncErrors.append(t); });
    connectOk(connection, log);

    TestServerConnection *peer = server.lastConnection();
    QList<std::pair<bool, Value>> answers;
    const auto collect = [&](bool ok, const Value &v) { answers.append({ok, v}); };
    const Value notification = record({{"red5Type", "messageEvent"}, {"message", record({{"messageSID", "m-42"}})}});
    peer->callClient("onRed5EventListener", {notification}, collect);
    peer->callClient("noSuchMethod", {}, collect);
    // Both answers are collected on the server side. The first comes from the handler, the second
    // from the connection itself because the client object has no such method.
    ASSERT_TRUE(waitFor(peer, &TestServerConnection::clientAnswered, [&] { return answers.size() == 2; }));
    ASSERT_EQ(notifications.size(), 1);
    EXPECT_EQ(notifications[0], notification);
    EXPECT_TRUE(answers[0].first);
    EXPECT_EQ(answers[0].second.get("messageSID").toString(), "m-42");
    EXPECT_FALSE(answers[1].first);
    EXPECT_EQ(answers[1].second.get("code").toString(), "NetConnection.Call.Failed");
    // The unknown method is reported twice: as an error answer to the server and as one asyncError
    // on this side. The handled call adds none.
    EXPECT_EQ(asyncErrors.size(), 1);
}

TEST_P(NetConnectionTest, ACallTooLongForOneMessageFailsAtOnceAndTheConnectionStaysUsable)
{
    server.onCall("echo", [](TestServerConnection &, const serverlib::ServerCall &call) {
        return serverlib::CallReply{true, call.arguments.value(0)};
    });
    NetConnection connection;
    StatusLog log(connection);
    connectOk(connection, log);
    fixtures::Waiter waiter;
    QList<Value> results, statuses;
    // The error branch does not wake the waiter because the failure it records is expected before
    // call() returns.
    const Responder responder([&](const Value &v) { results.append(v); waiter.wake(); },
                              [&](const Value &v) { statuses.append(v); });
    // An RTMP message header holds the length in 24 bits, so at most 16777215 bytes. 17 * 1024 *
    // 1024 is 17825792 and cannot be expressed.
    connection.call("echo", responder, QString(17 * 1024 * 1024, QLatin1Char('x')));
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses[0].get("code").toString(), "NetConnection.Call.Failed");
    // A raw message has no responder to tell, so the same limit shows up as a false return value.
    EXPECT_FALSE(connection.sendMessage(platform::rtmp::Message{platform::rtmp::MessageType::Video, 1, 0,
                                                                QByteArray(17 * 1024 * 1024, 'v'), 0}));
    // A partly written oversized message would upset the chunk stream for everything after it. A
    // normal call that still gets its answer shows that nothing was sent.
    connection.call("echo", responder, "still here");
    ASSERT_TRUE(waiter.waitUntil([&] { return !results.isEmpty(); }));
    EXPECT_EQ(results[0].toString(), "still here");
    // Still a single status: a call that is too long is the caller's error and must not be
    // reported as a connection event.
    EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Success"});
}

TEST_P(NetConnectionTest, ServerDropAfterSuccessClosesAndFailsPendingCalls)
{
    server.onCall("slow", [](TestServerConnection &connection, const serverlib::ServerCall &) {
        // The link is cut before the reply is returned, so the client is left with a call that is
        // still pending.
        connection.drop();
        return serverlib::CallReply{};
    });
    NetConnection connection;
    StatusLog log(connection);
    connectOk(connection, log);
    QList<Value> statuses;
    connection.call("slow", Responder([](const Value &) {}, [&](const Value &v) { statuses.append(v); }));
    ASSERT_TRUE(waitForStatus(connection, log, 2));
    EXPECT_EQ(log.codes(), (QStringList{"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}));
    // There is no separate wait for the responder: by the time Closed has been seen, the pending
    // call must have failed, exactly once.
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses[0].get("code").toString(), "NetConnection.Call.Failed");
    EXPECT_FALSE(connection.isConnected());

    // A call on the closed connection fails at once.
    connection.call("add", Responder([](const Value &) {}, [&](const Value &v) { statuses.append(v); }));
    // Checked without running events, so the failure has to be delivered inside call() itself.
    EXPECT_EQ(statuses.size(), 2);
}

TEST_P(NetConnectionTest, MalformedChunksAfterSuccessCloseTheConnection)
{
    NetConnection connection;
    StatusLog log(connection);
    connectOk(connection, log);
    // A type 3 chunk header on a chunk stream the server never opened.
    server.lastConnection()->sendRawBytes(QByteArray::fromHex("d5" "616263"));
    // A type 3 header has no length or type of its own and relies on an earlier header of the same
    // chunk stream. With none to refer to, the reader cannot tell where the next message starts,
    // so the connection has to end.
    ASSERT_TRUE(waitForStatus(connection, log, 2));
    EXPECT_EQ(log.codes(), (QStringList{"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}));
    // The final status says why.
    EXPECT_TRUE(log.infos[1].get("description").toString().contains("protocol error"));
    EXPECT_FALSE(connection.isConnected());
}

TEST_P(NetConnectionTest, CloseAndReconnectOnTheSameObject)
{
    NetConnection connection;
    StatusLog log(connection);
    connectOk(connection, log);
    // Kept because lastConnection() will refer to another object after the reconnect, while the
    // calls of this one are still to be read.
    TestServerConnection *first = server.lastConnection();
    // A call made just before the close still reaches the server.
    connection.call("goodbye", Responder(), "u1");
    connection.close();
    // Closed is reported inside close(), so no wait is needed on this side.
    EXPECT_EQ(log.codes(), (QStringList{"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}));
    // The server notices the end only when its own events run. Waiting for that also gives the
    // last call time to arrive.
    ASSERT_TRUE(waitFor(&server, &RtmpTestServer::connectionClosed, [&] { return !first->isOpen(); }));
    ASSERT_EQ(first->calls().size(), 1);
    EXPECT_EQ(first->calls()[0].name, "goodbye");

    connection.connect(url("again"));
    ASSERT_TRUE(waitForStatus(connection, log, 3));
    EXPECT_EQ(log.codes().last(), "NetConnection.Connect.Success");
    EXPECT_NE(server.lastConnection(), first);
}

TEST_P(NetConnectionTest, ANewConnectOrCloseEndsAnUnansweredAttemptWithClosed)
{
    server.ignoreConnects();
    NetConnection connection;
    StatusLog log(connection);
    fixtures::Waiter waiter;
    waiter.wakeOn(&server, &RtmpTestServer::connectionOpened);
    connection.connect(url("first"));
    // The first attempt must have reached the server before the server is switched to accepting,
    // so that the second connect really replaces an attempt under way.
    ASSERT_TRUE(waiter.waitUntil([&] { return server.lastConnection() != nullptr; }));

    // The connection factory's pattern: close and connect the same object again.
    server.acceptConnects();
    connection.connect(url("second"));
    // The end of the first attempt is reported before connect() returns, ahead of anything the
    // second attempt can produce.
    EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Closed"});
    ASSERT_TRUE(waitForStatus(connection, log, 2));
    EXPECT_EQ(log.codes(), (QStringList{"NetConnection.Connect.Closed", "NetConnection.Connect.Success"}));
    EXPECT_EQ(server.lastConnection()->connectCommand().commandObject.get("app").toString(), "second");

    server.ignoreConnects();
    connection.connect(url("third"));
    // This Closed belongs to the established second connection, which the third connect replaces.
    EXPECT_EQ(log.codes().last(), "NetConnection.Connect.Closed");
    connection.close();
    // The four are Closed for the first attempt, Success and Closed for the second, and Closed for
    // the third. An attempt that is ended by its owner reports Closed, not Failed.
    EXPECT_EQ(log.codes().size(), 4);
    EXPECT_EQ(log.codes().last(), "NetConnection.Connect.Closed");
    EXPECT_EQ(connection.state(), NetConnection::State::Closed);
}

TEST_P(NetConnectionTest, AConnectFromTheClosedHandlerOfAnotherConnectGivesWayToIt)
{
    NetConnection connection;
    StatusLog log(connection);
    connectOk(connection, log);
    // Limits the handler to one nested connect. Without it, every later Closed would start
    // another.
    bool reconnected = false;
    QObject::connect(&connection, &NetConnection::netStatus, [&](const Value &info) {
        if (info.get("code").toString() == "NetConnection.Connect.Closed" && !reconnected) {
            reconnected = true;
            connection.connect(url("fromTheHandler"));
        }
    });
    // This connect ends the open connection, and the Closed it emits runs the handler, which
    // connects to fromTheHandler. When the handler returns, this outer call carries on and its own
    // address wins.
    connection.connect(url("asked"));
    ASSERT_TRUE(waitForStatus(connection, log, 3));
    // The handler's attempt leaves no trace: it is dropped without a Closed of its own, so
    // listeners see one end and one success.
    EXPECT_EQ(log.codes(), (QStringList{"NetConnection.Connect.Success", "NetConnection.Connect.Closed",
                                        "NetConnection.Connect.Success"}));
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(server.lastConnection()->connectCommand().commandObject.get("app").toString(), "asked");
    // The connection works: a call gets its answer.
    server.onCall("ping", [](TestServerConnection &, const serverlib::ServerCall &) {
        return serverlib::CallReply{true, Value("pong")};
    });
    fixtures::Waiter waiter;
    QList<Value> results;
    connection.call("ping", Responder([&](const Value &v) { results.append(v); waiter.wake(); }));
    ASSERT_TRUE(waiter.waitUntil([&] { return !results.isEmpty(); }));
    // Looked at again after a full round trip, so that a late event from the abandoned attempt
    // would show up as a fourth entry.
    EXPECT_EQ(log.infos.size(), 3);
}

TEST_P(NetConnectionTest, CreateStreamAndRoutingToStreamAndSharedObjectHandlers)
{
    fixtures::Waiter waiter;
    // Holds the waiter by reference, so the waiter has to be declared first and outlive the
    // recorders.
    struct Recorder : MessageHandler
    {
        explicit Recorder(fixtures::Waiter &w) : waiter(w) {}
        void handleMessage(const platform::rtmp::Message &m) override
        {
            messages.append(m);
            waiter.wake();
        }
        fixtures::Waiter &waiter;
        void connectionLost() override { ++lost; }
        QList<platform::rtmp::Message> messages;
        int lost = 0;
    };
    NetConnection connection;
    StatusLog log(connection);
    connectOk(connection, log);
    QList<Value> ids;
    connection.createStream(Responder([&](const Value &v) { ids.append(v); waiter.wake(); }));
    ASSERT_TRUE(waiter.waitUntil([&] { return !ids.isEmpty(); }));
    // The id arrives as a number Value and has to be converted before it can serve as a key for
    // handlers.
    const quint32 streamId = quint32(ids[0].toNumber());
    EXPECT_EQ(streamId, 1u);

    Recorder stream(waiter), other(waiter), sharedObjects(waiter);
    connection.registerStreamHandler(streamId, &stream);
    // The neighbouring stream id is registered only to show that it receives nothing.
    connection.registerStreamHandler(streamId + 1, &other);
    connection.addSharedObjectHandler(&sharedObjects);

    using namespace platform::rtmp;
    TestServerConnection *peer = server.lastConnection();
    // This event names its stream inside its own data, and it must still reach the handler
    // registered for that stream.
    peer->sendMessage(ControlMessages::userControl({UserControlEvent::StreamBegin, streamId, 0}));
    peer->sendMessage(Message{MessageType::Video, streamId, 40, QByteArray(5000, 'v'), 0});
    peer->sendMessage(Message{MessageType::Audio, 9, 40, QByteArray(10, 'a'), 0});   // nobody's stream
    // Shared object messages go out on stream 0, so they are routed by type rather than by stream
    // id.
    peer->sendMessage(Message{MessageType::SharedObjectAmf3, 0, 0, QByteArray("so"), 0});
    Command status;
    status.name = "onStatus";
    status.arguments = {record({{"code", "NetStream.Play.Start"}})};
    peer->sendCommand(status, streamId);
    // The three are StreamBegin, the video and onStatus. The audio for stream 9 was sent before
    // onStatus, so if it had been misrouted it would already stand among the recorded messages.
    ASSERT_TRUE(waiter.waitUntil([&] { return stream.messages.size() == 3 && sharedObjects.messages.size() == 1; }));
    EXPECT_EQ(stream.messages[0].type, MessageType::UserControl);
    EXPECT_EQ(stream.messages[1].payload.size(), 5000);
    EXPECT_EQ(CommandCodec::decode(stream.messages[2])->name, "onStatus");
    EXPECT_TRUE(other.messages.isEmpty());

    // A command sent on the stream with a responder gets its answer there, not the handler.
    server.onCall("add", [](TestServerConnection &, const serverlib::ServerCall &call) {
        return serverlib::CallReply{true, Value(call.arguments.value(0).toNumber() + call.arguments.value(1).toNumber())};
    });
    QList<Value> sums;
    connection.sendStreamCommand(streamId, "add", {1, 2}, Responder([&](const Value &v) { sums.append(v); waiter.wake(); }));
    ASSERT_TRUE(waiter.waitUntil([&] { return !sums.isEmpty(); }));
    EXPECT_EQ(sums[0].toNumber(), 3);
    EXPECT_EQ(server.lastConnection()->calls().last().streamId, streamId);
    // Still 3, so the answer went to the responder alone although it belongs to the same stream as
    // the handler.
    EXPECT_EQ(stream.messages.size(), 3);

    // Closing while the recorders still exist lets connectionLost() reach them, and each must be
    // told once only.
    connection.close();
    EXPECT_EQ(stream.lost, 1);
    EXPECT_EQ(sharedObjects.lost, 1);
}

TEST_P(NetConnectionTest, AHandlerMayDeleteTheConnectionFromInsideItsOwnEvents)
{
    // Owners drop their connection from its status events, from a server call or from a
    // call's answer; the connection must not touch itself (or its transport) afterwards.
    enum class Trigger { Success, Rejected, ServerCall, CallAnswer };
    server.onCall("ping", [](TestServerConnection &, const serverlib::ServerCall &) {
        return serverlib::CallReply{true, Value("pong")};
    });
    for (const Trigger trigger : {Trigger::Success, Trigger::Rejected, Trigger::ServerCall, Trigger::CallAnswer}) {
        SCOPED_TRACE(int(trigger));
        // The server is shared by all four rounds, so its mode is set every time. Otherwise the
        // refusal from the second round would spoil the two after it.
        if (trigger == Trigger::Rejected)
            server.rejectConnects("error_room_locked");
        else
            server.acceptConnects();
        auto *connection = new NetConnection;
        // A QPointer becomes null when its object is destroyed, so it serves as the test for the
        // end of the round, and deleting through it a second time does nothing.
        QPointer<NetConnection> alive(connection);
        fixtures::Waiter waiter;
        // Uses delete rather than deleteLater(), so the object is gone while its own code is still
        // on the call stack. That is the hard case this test is after.
        const auto dropIt = [&] {
            delete alive.data();
            waiter.wake();
        };
        auto client = std::make_shared<FunctionClient>();
        client->on("bye", [&](const QList<Value> &) {
            dropIt();
            // By the time this value is returned the connection no longer exists, so there is
            // nobody left to send it as an answer.
            return Value();
        });
        connection->setClient(client);
        QObject::connect(connection, &NetConnection::netStatus, [&, trigger](const Value &info) {
            const QString code = info.get("code").toString();
            if ((trigger == Trigger::Success && code == "NetConnection.Connect.Success")
                || (trigger == Trigger::Rejected && code == "NetConnection.Connect.Rejected"))
                dropIt();
            else if (trigger == Trigger::CallAnswer && code == "NetConnection.Connect.Success")
                alive->call("ping", Responder([&](const Value &) { dropIt(); }));
            else if (trigger == Trigger::ServerCall && code == "NetConnection.Connect.Success")
                waiter.wake();
        });
        connection->connect(url("app"));
        if (trigger == Trigger::ServerCall) {
            // In this round Success merely wakes the waiter. The server makes its call once the
            // client counts as connected, and the deletion then happens inside the client object's
            // handler.
            ASSERT_TRUE(waiter.waitUntil([&] { return alive && alive->isConnected(); }));
            server.lastConnection()->callClient("bye", {});
        }
        ASSERT_TRUE(waiter.waitUntil([&] { return !alive; }));
        // Whatever the dead connection left queued runs now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Plain event processing can leave deleteLater() requests pending, which is why they are
        // flushed by name first. This call then runs whatever else is queued.
        QCoreApplication::processEvents();
    }
}

// The name function replaces the default index suffix, so a failure reads as .../Tcp or .../Rtmpt.
// GoogleTest requires these suffixes to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Transports, NetConnectionTest, ::testing::Values(Tunnel::Tcp, Tunnel::Rtmpt),
                         [](const auto &info) { return info.param == Tunnel::Tcp ? "Tcp" : "Rtmpt"; });

// A server that takes the connection and never answers the connect, on a fake clock.
class NetConnectionTimeOut : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.ignoreConnects();
    }
    // The order of these members matters: scope takes the address of clock, so clock has to be
    // built before it and destroyed after it, and the scope is in place before the server is
    // built.
    platform::device::FakeClock clock;
    platform::device::ClockScope scope{&clock};
    RtmpTestServer server;
};

TEST_F(NetConnectionTimeOut, FailsOnceWithTheFakeClock)
{
    bool connectSeen = false;
    // The inner signal is hooked up as soon as the connection opens, since the connect command
    // could arrive before the test body gets a chance to listen for it.
    QObject::connect(&server, &RtmpTestServer::connectionOpened, [&](TestServerConnection *c) {
        QObject::connect(c, &TestServerConnection::connectReceived, [&] { connectSeen = true; });
    });

    NetConnection connection;
    StatusLog log(connection);
    connection.setConnectTimeout(10000);
    connection.connect(server.rtmpUrl("app"));
    ASSERT_TRUE(waitFor(&server, &RtmpTestServer::connectionOpened, [&] { return server.lastConnection() != nullptr; }));
    ASSERT_TRUE(waitFor(server.lastConnection(), &TestServerConnection::connectReceived, [&] { return connectSeen; }));
    // The fake clock stood still during the waits above, so 9999 of the 10000 have now passed and
    // nothing may be reported. The next step of 1 reaches the limit exactly.
    clock.advance(9999);
    EXPECT_TRUE(log.infos.isEmpty());
    clock.advance(1);
    // No wait is needed, as the expiry is handled inside advance(). An attempt that times out
    // reports Failed alone, with no Closed after it.
    EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Failed"});
    EXPECT_EQ(connection.state(), NetConnection::State::Closed);
    // Goes far past the limit to show that the time-out does not fire again.
    clock.advance(60000);
    EXPECT_EQ(log.infos.size(), 1);
}

TEST_F(NetConnectionTimeOut, AHandlerMayDeleteTheConnectionOnIt)
{
    auto *connection = new NetConnection;
    QPointer<NetConnection> alive(connection);
    QStringList codes;
    QObject::connect(connection, &NetConnection::netStatus, [&](const Value &info) {
        codes.append(info.get("code").toString());
        // Runs inside the time-out's own signal, so the connection must not use its members once
        // the emission returns.
        delete alive.data();
    });
    connection->setConnectTimeout(1000);
    connection->connect(server.rtmpUrl("app"));
    ASSERT_TRUE(waitFor(&server, &RtmpTestServer::connectionOpened, [&] { return server.lastConnection() != nullptr; }));
    clock.advance(1000);
    EXPECT_EQ(codes, QStringList{"NetConnection.Connect.Failed"});
    EXPECT_FALSE(alive);
    // Time moves on after the deletion, so a timer left behind by the dead connection would go off
    // here.
    clock.advance(5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(NetConnectionFailures, NoServerFails)
{
    // Port 0 makes the system pick a free port. Closing the probe again leaves a number on which
    // nobody listens, so the connect is refused without relying on a fixed port.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    for (const char *scheme : {"rtmp", "rtmpt"}) {
        NetConnection connection;
        StatusLog log(connection);
        connection.connect(QStringLiteral("%1://127.0.0.1:%2/app").arg(scheme).arg(port));
        ASSERT_TRUE(waitForStatus(connection, log, 1)) << scheme;
        // A connection that was never established reports Failed only, on both transports.
        EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Failed"}) << scheme;
    }
}

TEST(NetConnectionFailures, PeerToPeerAndBadAddressesFailAtOnce)
{
    // The first address is well formed but its transport cannot be used, while the other two are
    // not connection addresses at all. All three must end the same way.
    for (const char *url : {"rtmfp://p2p.example.org/key", "http://example.org/app", "nonsense"}) {
        NetConnection connection;
        StatusLog log(connection);
        connection.connect(QString::fromLatin1(url));
        // Checked straight after connect(), so the failure has to be reported inside the call,
        // before any event runs.
        EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Failed"}) << url;
        EXPECT_EQ(connection.state(), NetConnection::State::Closed);
    }
    NetConnection connection;
    StatusLog log(connection);
    connection.connect("rtmfp://p2p.example.org/key");
    // The description separates an unsupported transport from a mistyped address, as the code is
    // the same for both.
    EXPECT_TRUE(log.infos[0].get("description").toString().contains("not supported"));
}

TEST(NetConnectionFailures, ProtocolErrorFromTheServerFailsTheConnect)
{
    // A "server" that answers the handshake with another version.
    QTcpServer bogus;
    ASSERT_TRUE(bogus.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&bogus, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = bogus.nextPendingConnection();
        // 3073 is 1 + 1536 + 1536, the length of a server's complete handshake. The client
        // therefore has everything it needs, and only the leading version byte, 6 instead of 3,
        // can make it give up.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->write(QByteArray(3073, '\x06')); });
    });
    NetConnection connection;
    StatusLog log(connection);
    connection.connect(QStringLiteral("rtmp://127.0.0.1:%1/app").arg(bogus.serverPort()));
    ASSERT_TRUE(waitForStatus(connection, log, 1));
    EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Failed"});
    // The code alone would also fit a refused or timed-out connect, so the text has to show that
    // the version was the cause.
    EXPECT_TRUE(log.infos[0].get("description").toString().contains("version"));
}
