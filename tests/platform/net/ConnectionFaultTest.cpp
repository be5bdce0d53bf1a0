// The connection layer against servers that misbehave once the connection is up: silent,
// stuck mid-message, dribbling, not reading, resetting, holding tunnel requests or sending
// status codes that do not fit. Each case ends in exactly one final status within the time
// set, fails what was pending and leaves nothing behind.
#include "serverlib/RtmpTestServer.h"
#include "serverlib/ServerThread.h"
#include "fixtures/SignalWait.h"
#include "serverlib/TestServerConnection.h"
#include "platform/device/FakeClock.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"
#include "platform/net/RtmptCloser.h"
#include "platform/net/RtmptTransport.h"
#include "platform/net/SharedObject.h"
#include "platform/net/TcpTransport.h"
#include "platform/rtmp/ControlMessages.h"
#include "support/ChildRun.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <functional>

#include <gtest/gtest.h>

using serverlib::RtmpTestServer;
using serverlib::TestServerConnection;
using platform::Value;
using namespace platform::net;
namespace rtmp = platform::rtmp;

namespace {

constexpr int kSilenceMs = 15000;
constexpr int kPingAnswerMs = 10000;
constexpr int kDeadAfterMs = kSilenceMs + kPingAnswerMs;
constexpr int kCallMs = 30000;

struct Log
{
    explicit Log(NetConnection &connection)
    {
        QObject::connect(&connection, &NetConnection::netStatus, [this](const Value &info) { infos.append(info); });
        QObject::connect(&connection, &NetConnection::asyncError, [this](const QString &text) { errors.append(text); });
    }
    QStringList codes() const
    {
        QStringList result;
        for (const Value &info : infos)
            result.append(info.get("code").toString());
        return result;
    }
    QString lastDescription() const { return infos.isEmpty() ? QString() : infos.last().get("description").toString(); }
    QList<Value> infos;
    QStringList errors;
};

Value statusRecord(const QString &code, const QString &description = QStringLiteral("server says so"))
{
    return rtmp::statusInfo(code, QStringLiteral("error"), description);
}

// Objects a closed connection may leave under the application while they finish.
int leftovers()
{
    int count = 0;
    for (QObject *child : QCoreApplication::instance()->children())
        if (qobject_cast<QTcpSocket *>(child) || dynamic_cast<RtmptCloser *>(child))
            ++count;
    return count;
}

// A connection to the scripted server; the default dead-server times, a short close-flush
// time. Subclasses pick the transport and the clock.
class FaultFixture
{
protected:
    void start()
    {
        ASSERT_TRUE(server.listen());
        QObject::connect(&server, &RtmpTestServer::connectionOpened, [this](TestServerConnection *c) {
            QObject::connect(c, &TestServerConnection::connectReceived, [this, c] { connectSeen = c; });
        });
    }
    void finish()
    {
        connection.close();
        // Whatever a closed connection left behind ends within its close-flush time.
        EXPECT_TRUE(testsupport::waitUntil([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return leftovers() == 0;
        }));
    }
    QString url() const { return tunnel ? server.rtmptUrl("app") : server.rtmpUrl("app"); }
    void connectOk(NetConnection::Timeouts timeouts = {})
    {
        timeouts.closeFlushMs = 300;
        connection.setTimeouts(timeouts);
        connection.connect(url());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !log.infos.isEmpty(); }));
        ASSERT_EQ(log.codes(), QStringList{"NetConnection.Connect.Success"});
        peer = server.lastConnection();
    }
    // A call whose failure (or answer) is recorded.
    void callPending(const QString &name = QStringLiteral("add"))
    {
        connection.call(name, Responder([this](const Value &) { ++answers; },
                                        [this](const Value &info) { failures.append(info.get("code").toString()); }));
    }
    // Runs the event loop until the client has taken in more than `before` bytes.
    bool received(quint64 before)
    {
        return testsupport::waitUntil([&] { return connection.bytesReceived() > before; });
    }
    bool closedWith(const QString &cause) const
    {
        return log.codes() == QStringList{"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}
            && log.lastDescription().contains(cause) && !connection.isConnected();
    }

    bool tunnel = false;
    RtmpTestServer server;
    NetConnection connection;
    Log log{connection};
    TestServerConnection *peer = nullptr;
    TestServerConnection *connectSeen = nullptr;
    int answers = 0;
    QStringList failures;
};

// On a fake clock: the dead-server times pass exactly.
class ConnectionFault : public FaultFixture, public ::testing::Test
{
protected:
    void SetUp() override { start(); }
    void TearDown() override { finish(); }
    // Moves the fake clock; the connection must stay up until `ms` have passed, and then end.
    void expectClosedAfter(int ms, const QString &cause)
    {
        clock.advance(ms - 1);
        EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Success"});
        clock.advance(1);
        EXPECT_TRUE(closedWith(cause)) << log.codes().join(' ').toStdString() << ": " << log.lastDescription().toStdString();
        clock.advance(60000);
        EXPECT_EQ(log.infos.size(), 2);
    }

    platform::device::FakeClock clock;
    platform::device::ClockScope scope{&clock};
};

} // namespace

TEST_F(ConnectionFault, AServerSilentWhileACallWaitsIsPingedThenClosed)
{
    connectOk();
    peer->freeze();
    callPending();
    expectClosedAfter(kDeadAfterMs, "stopped answering");
    EXPECT_EQ(failures, QStringList{"NetConnection.Call.Failed"});
    EXPECT_EQ(answers, 0);
}

TEST_F(ConnectionFault, AServerFrozenWhilePlayingPublishingOrIdleIsNoticed)
{
    // Each case sets the connection to what it does; the server then freezes (the connection
    // stays up, nothing more is answered). `tick` runs every second of the silence.
    struct Case
    {
        const char *name;
        std::function<void(NetStream &)> setUp;
        std::function<void(NetStream &, int second)> tick;
        const char *cause;
    };
    const auto status = [this](NetStream &stream, const char *code) {
        rtmp::Command command;
        command.name = "onStatus";
        command.arguments = {rtmp::statusInfo(code, "status", code)};
        peer->sendCommand(command, stream.streamId());
    };
    const auto frame = [](bool key) { return QByteArray(key ? "\x17" : "\x27") + QByteArray(2000, 'v'); };
    const Case cases[] = {
        {"idle", [](NetStream &) {}, {}, "no answer to a ping on an idle connection"},
        {"playing",
         [&](NetStream &stream) {
             stream.play("teacher");
             status(stream, "NetStream.Play.Start");
             peer->sendMessage({rtmp::MessageType::Video, stream.streamId(), 0, frame(true), 0});
             int frames = 0;
             QObject::connect(&stream, &NetStream::videoReceived, [&frames] { ++frames; });
             ASSERT_TRUE(testsupport::waitUntil([&] { return frames > 0; }));
         },
         {}, "no media and no answer to a ping while playing"},
        {"publishing",
         [&](NetStream &stream) {
             int statuses = 0;
             QObject::connect(&stream, &NetStream::netStatus, [&statuses] { ++statuses; });
             stream.publish("student");
             status(stream, "NetStream.Publish.Start");
             ASSERT_TRUE(testsupport::waitUntil([&] { return statuses > 0; }));
         },
         // The publisher keeps sending; what goes out is no sign of a live server.
         [&](NetStream &stream, int second) { EXPECT_TRUE(stream.sendVideo(quint32(second * 1000), frame(second % 5 == 0))); },
         "nothing acknowledged and no answer to a ping while publishing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NetConnection up;
        Log upLog(up);
        up.setTimeouts({});
        up.connect(url());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !upLog.infos.isEmpty(); }));
        peer = server.lastConnection();
        NetStream stream(&up);
        ASSERT_TRUE(testsupport::waitUntil([&] { return stream.streamId() != 0; }));
        c.setUp(stream);
        peer->freeze();
        // The last message came now: the server has the silence, then the ping's time.
        for (int second = 1; second < kDeadAfterMs / 1000; ++second) {
            clock.advance(1000);
            if (c.tick)
                c.tick(stream, second);
        }
        clock.advance(999);
        EXPECT_EQ(upLog.codes(), QStringList{"NetConnection.Connect.Success"});
        clock.advance(1);
        EXPECT_EQ(upLog.codes(), (QStringList{"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}));
        EXPECT_TRUE(upLog.lastDescription().contains("stopped answering") && upLog.lastDescription().contains(c.cause)
                    && upLog.lastDescription().contains("25 s"))
            << upLog.lastDescription().toStdString();
        clock.advance(60000);
        EXPECT_EQ(upLog.infos.size(), 2);
    }
}

TEST_F(ConnectionFault, AnIdleServerThatAnswersThePingKeepsTheConnection)
{
    connectOk();
    for (int round = 0; round < 3; ++round) {
        const quint64 before = connection.bytesReceived();
        clock.advance(kSilenceMs);
        ASSERT_TRUE(received(before)) << "ping answer, round " << round;
    }
    EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Success"});
}

TEST_F(ConnectionFault, AServerThatAnswersThePingKeepsTheConnectionWhileAStreamWaits)
{
    connectOk();
    // No relay on this server: a play is never started, but the server is alive.
    NetStream stream(&connection);
    ASSERT_TRUE(testsupport::waitUntil([&] { return stream.streamId() != 0; }));
    stream.play("never");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !peer->calls().isEmpty(); }));
    // Each silence brings a ping; its answer counts as life, well past the dead-server time.
    for (int round = 0; round < 3; ++round) {
        const quint64 before = connection.bytesReceived();
        clock.advance(kSilenceMs);
        ASSERT_TRUE(received(before)) << "ping answer, round " << round;
        EXPECT_TRUE(connection.isConnected());
    }
    EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Success"});
}

TEST_F(ConnectionFault, PendingStreamsAndSharedObjectsFailWithTheConnection)
{
    connectOk();
    NetStream stream(&connection);
    ASSERT_TRUE(testsupport::waitUntil([&] { return stream.streamId() != 0; }));
    QStringList streamCodes, objectCodes;
    QObject::connect(&stream, &NetStream::netStatus, [&](const Value &info) { streamCodes.append(info.get("code").toString()); });
    peer->freeze();
    stream.publish("cam");
    SharedObject object("board", url(), false);
    QObject::connect(&object, &SharedObject::netStatus, [&](const Value &info) { objectCodes.append(info.get("code").toString()); });
    ASSERT_TRUE(object.connect(&connection));
    expectClosedAfter(kDeadAfterMs, "stopped answering");
    EXPECT_EQ(streamCodes, QStringList{"NetStream.Failed"});
    EXPECT_EQ(objectCodes, QStringList{"SharedObject.Connect.Failed"});
}

TEST_F(ConnectionFault, AMessageCutShortIsWaitedForOnlyUntilThePingGoesUnanswered)
{
    connectOk();
    peer->freeze();
    const quint64 before = connection.bytesReceived();
    // A 200-byte command on chunk stream 3 of which 50 bytes come.
    peer->sendRawBytes(QByteArray::fromHex("03" "000000" "0000c8" "14" "00000000") + QByteArray(50, 'x'));
    ASSERT_TRUE(received(before));
    expectClosedAfter(kDeadAfterMs, "stopped answering");
}

TEST_F(ConnectionFault, ADribblingServerIsClosedAsIfSilent)
{
    connectOk();
    peer->freeze();
    callPending();
    // One byte of a large message every second: bytes keep coming, a whole message never does.
    const QByteArray message = QByteArray::fromHex("03" "000000" "00ffff" "14" "00000000") + QByteArray(4000, 'x');
    int elapsed = 0;
    for (int at = 0; connection.isConnected() && at < message.size(); ++at) {
        const quint64 before = connection.bytesReceived();
        peer->sendRawBytes(message.mid(at, 1));
        ASSERT_TRUE(received(before));
        clock.advance(1000);
        elapsed += 1000;
    }
    EXPECT_EQ(log.codes(), (QStringList{"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}));
    EXPECT_LE(elapsed, kDeadAfterMs + 1000);
    EXPECT_TRUE(log.lastDescription().contains("stopped answering"));
    EXPECT_EQ(failures, QStringList{"NetConnection.Call.Failed"});
}

TEST_F(ConnectionFault, ACallWithoutAnAnswerFailsAtItsTimeOutWhileTheConnectionStays)
{
    connectOk();
    peer->ignoreCalls();
    QString description;
    connection.call("slow", Responder([this](const Value &) { ++answers; }, [&](const Value &info) {
                        failures.append(info.get("code").toString());
                        description = info.get("description").toString();
                    }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !peer->calls().isEmpty(); }));
    // The server is alive: the ping that the silence brings is answered.
    const quint64 before = connection.bytesReceived();
    clock.advance(kSilenceMs);
    ASSERT_TRUE(received(before));
    clock.advance(kCallMs - kSilenceMs - 1);
    EXPECT_TRUE(failures.isEmpty());
    clock.advance(1);
    EXPECT_EQ(failures, QStringList{"NetConnection.Call.Failed"});
    EXPECT_TRUE(description.contains("Time-out") && description.contains("30 s") && description.contains("slow"))
        << description.toStdString();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Success"});
}

TEST_F(ConnectionFault, AResetMidChunkNamesTheCause)
{
    connectOk();
    callPending();
    peer->sendRawBytes(QByteArray::fromHex("03" "000000" "0000c8" "14" "00000000") + QByteArray(50, 'x'));
    peer->reset();
    ASSERT_TRUE(testsupport::waitUntil([&] { return log.infos.size() == 2; }));
    EXPECT_EQ(log.codes().last(), "NetConnection.Connect.Closed");
    EXPECT_NE(log.lastDescription(), "Connection closed.");
    EXPECT_TRUE(log.lastDescription().startsWith("Connection closed: ")) << log.lastDescription().toStdString();
    EXPECT_EQ(failures, QStringList{"NetConnection.Call.Failed"});
}

TEST_F(ConnectionFault, AServerThatStopsReadingBoundsTheQueueAndClosesOnCommands)
{
    OutgoingQueue::Limits limits;
    limits.mediaBytes = 256 * 1024;
    limits.commandBytes = 512 * 1024;
    connection.setOutgoingLimits(limits);
    connectOk();
    peer->stopReading();

    // Media first: once the system's buffers are full, frames wait in the queue, the oldest
    // video goes first and the stream skips to its next key frame.
    const auto video = [](bool key) {
        return rtmp::Message{rtmp::MessageType::Video, 1, 0, QByteArray(key ? "\x17" : "\x27") + QByteArray(32 * 1024, 'v'), 0};
    };
    for (int frame = 0; frame < 1000; ++frame) {
        connection.sendMessage(video(frame % 50 == 0));
        ASSERT_LE(connection.outgoingQueue().mediaBytes(), limits.mediaBytes);
    }
    EXPECT_GT(connection.outgoingQueue().droppedVideo(), 0u);
    EXPECT_TRUE(connection.isConnected());

    // Then commands, which are never dropped: past their limit the connection closes.
    for (int i = 0; i < 100000; ++i)
        callPending(QStringLiteral("call%1").arg(i));
    EXPECT_LE(connection.outgoingQueue().commandBytes(), limits.commandBytes + 1024);
    ASSERT_TRUE(testsupport::waitUntil([&] { return log.infos.size() == 2; }));
    EXPECT_EQ(log.codes().last(), "NetConnection.Connect.Closed");
    EXPECT_TRUE(log.lastDescription().contains("stopped taking data"));
    EXPECT_EQ(failures.size(), 100000);
    EXPECT_EQ(connection.outgoingQueue().commandBytes(), 0);
}

TEST_F(ConnectionFault, APingFloodFromAServerThatDoesNotReadClosesWithTheRepliesBounded)
{
    OutgoingQueue::Limits limits;
    limits.commandBytes = 64 * 1024;
    connection.setOutgoingLimits(limits);
    connectOk();
    peer->stopReading();
    // Until the system's buffers are full and what the client sends waits in its queue.
    for (int i = 0; i < 4000 && connection.outgoingQueue().isEmpty(); ++i)
        connection.sendMessage(rtmp::Message{rtmp::MessageType::Video, 1, 0, QByteArray("\x17") + QByteArray(32 * 1024, 'v'), 0});
    ASSERT_FALSE(connection.outgoingQueue().isEmpty());
    const qint64 mediaHeld = connection.outgoingQueue().mediaBytes();

    // Pings in bulk, each asking for an answer the server will never read.
    peer->sendRawBytes(serverlib::pingRequests(30000));
    qint64 mostHeld = 0;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        mostHeld = std::max(mostHeld, connection.outgoingQueue().commandBytes());
        return log.infos.size() == 2;
    }));
    EXPECT_TRUE(closedWith("stopped taking data")) << log.lastDescription().toStdString();
    // The answers waited once per kind: a single ping answer at most.
    EXPECT_LE(mostHeld, 6);
    EXPECT_LE(mediaHeld, OutgoingQueue::Limits{}.mediaBytes);
}

// A server on a thread of its own floods pings faster than the client handles them, reading
// the answers or not: the client takes them in pieces and holds no more than a piece or two at
// once, whatever the system's buffers hold meanwhile.
TEST(PingFlood, APingFloodIsTakenInPiecesOfBoundedSize)
{
    for (const bool reads : {true, false}) {
        SCOPED_TRACE(reads ? "the server reads the answers" : "the server reads nothing");
        serverlib::ServerThread thread;
        ASSERT_TRUE(thread.isListening());
        NetConnection connection;
        Log log(connection);
        connection.connect(thread.rtmpUrl("app"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !log.infos.isEmpty(); }));
        ASSERT_TRUE(connection.isConnected());
        if (!reads)
            thread.run([](RtmpTestServer &server) { server.lastConnection()->stopReading(); });
        const QByteArray pings = serverlib::pingRequests(64 * 1024);
        constexpr int kBursts = 6;      // about 7 MiB in all
        const quint64 before = connection.bytesReceived();
        for (int burst = 0; burst < kBursts; ++burst)
            thread.post([pings](RtmpTestServer &server) { server.lastConnection()->sendRawBytes(pings); });
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return connection.bytesReceived() >= before + quint64(kBursts) * quint64(pings.size());
        }, 90000));
        EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Success"}) << log.lastDescription().toStdString();
        EXPECT_LE(connection.mostInputHeld(), 2 * TcpTransport::ReadBufferBytes + 1024);
        connection.close();
    }
}

TEST_F(ConnectionFault, AClosedSocketTheServerDoesNotReadIsAbortedAfterTheFlushTime)
{
    connectOk();
    peer->stopReading();
    // Until the socket holds what the server does not take.
    for (int i = 0; i < 2000 && connection.outgoingQueue().isEmpty(); ++i)
        connection.sendMessage(rtmp::Message{rtmp::MessageType::DataAmf0, 1, 0, QByteArray(32 * 1024, 'd'), 0});
    ASSERT_FALSE(connection.outgoingQueue().isEmpty());
    connection.close();
    EXPECT_EQ(leftovers(), 1);      // the socket, still flushing
    // TearDown waits (real time) for it to go.
}

// A tunnel whose server holds every request: each request has its time, after which the
// connection closes, and the closer of the tunnel ends too.
class TunnelFault : public ConnectionFault
{
protected:
    TunnelFault() { tunnel = true; }
    // No request is out: the next poll waits on the clock (its delay is the only time this
    // short on it; requests, silences and calls take seconds).
    bool tunnelQuiet() const
    {
        const qint64 due = clock.msUntilNextTimer();
        return due >= 0 && due <= RtmptTransport::pollDelayMs(255);
    }
};

TEST_F(TunnelFault, AHeldRequestClosesTheConnectionAfterTheRequestTime)
{
    connectOk();
    // No poll out: the call goes at once, and its request is held.
    ASSERT_TRUE(testsupport::waitUntil([&] { return tunnelQuiet(); }));
    peer->stopReading();
    callPending();
    expectClosedAfter(NetConnection::Timeouts{}.tunnelRequestMs, "tunnel request");
    EXPECT_EQ(failures, QStringList{"NetConnection.Call.Failed"});
}

TEST_F(TunnelFault, TheCloserOfAHeldTunnelIsFreed)
{
    connectOk();
    peer->stopReading();
    callPending();
    connection.close();
    EXPECT_EQ(log.codes().last(), "NetConnection.Connect.Closed");
    EXPECT_GE(leftovers(), 1);
    // TearDown waits (real time, the close-flush time per step) for the closer to end.
}

TEST_F(TunnelFault, AnAnswerPastTheCapIsRefusedAndOneWithinItIsTakenIn)
{
    // Megabytes through the tunnel: a sanitizer build on a loaded machine needs more than the
    // usual wait. Four waits at most, within the test's 120-s limit.
    constexpr int bulkMs = 25000;
    // Valid messages for a stream nobody plays, so that only the size can end the tunnel. They
    // are queued while the tunnel is quiet: a request still out may already have been answered
    // empty, and the poll after it would then wait on a clock that no longer moves.
    const auto send = [this](qint64 bytes) {
        const bool idle = testsupport::waitUntil([this] { return tunnelQuiet(); }, bulkMs);
        const QByteArray body(60 * 1024, 'a');
        for (qint64 sent = 0; sent < bytes; sent += body.size())
            peer->sendMessage(rtmp::Message{rtmp::MessageType::Audio, 7, 0, body, 0});
        // The next idle poll collects it all in one answer.
        clock.advance(1000);
        return idle;
    };
    connectOk();
    const quint64 before = connection.bytesReceived();
    ASSERT_TRUE(send(RtmptTransport::MaxReplyBytes - 512 * 1024));
    ASSERT_TRUE(testsupport::waitUntil([&] { return connection.bytesReceived() >= before + RtmptTransport::MaxReplyBytes - 512 * 1024; }, bulkMs));
    EXPECT_EQ(log.codes(), QStringList{"NetConnection.Connect.Success"});

    ASSERT_TRUE(send(RtmptTransport::MaxReplyBytes + 512 * 1024));
    ASSERT_TRUE(testsupport::waitUntil([&] { return log.infos.size() == 2; }, bulkMs));
    EXPECT_TRUE(closedWith("passes the limit of 8 MiB")) << log.lastDescription().toStdString();
}

// A tunnel whose server holds each idle poll for a while, as a server does that answers a poll
// only once it has data for the client, and answers a send before handling what it brought:
// every answer is valid, every call gets its result, and the ping's answer, which waits behind
// one held poll and comes with the next, still counts.
TEST_F(TunnelFault, AServerThatHoldsItsPollsKeepsAnIdleConnectionUp)
{
    server.onCall("add", [](TestServerConnection &, const serverlib::ServerCall &call) {
        return serverlib::CallReply{true, Value(call.arguments.value(0).toNumber() + call.arguments.value(1).toNumber())};
    });
    for (const int holdMs : {12000, 20000}) {
        SCOPED_TRACE(holdMs);
        NetConnection up;
        Log upLog(up);
        NetConnection::Timeouts timeouts;
        timeouts.closeFlushMs = 300;
        up.setTimeouts(timeouts);
        up.connect(url());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !upLog.infos.isEmpty(); }));
        TestServerConnection *held = server.lastConnection();
        held->holdPolls();
        QList<double> results;
        bool called = false;
        const qint64 start = platform::device::Clock::instance().monotonicMs();
        for (int round = 0; up.isConnected() && platform::device::Clock::instance().monotonicMs() - start < 120000; ++round) {
            // Until the tunnel is quiet: its poll held by the server, or the next poll waiting
            // on the clock.
            ASSERT_TRUE(testsupport::waitUntil([&] { return held->heldPolls() > 0 || tunnelQuiet(); })) << "round " << round;
            if (held->heldPolls() == 0) {
                clock.advance(clock.msUntilNextTimer());
                continue;
            }
            clock.advance(holdMs);
            // A call made while a poll is held waits for that answer; its result comes with
            // the next poll's.
            if (!called && platform::device::Clock::instance().monotonicMs() - start > 30000) {
                called = true;
                up.call("add", Responder([&results](const Value &sum) { results.append(sum.toNumber()); }), 1.0, 2.0);
            }
            held->releasePolls();
        }
        EXPECT_EQ(upLog.codes(), QStringList{"NetConnection.Connect.Success"}) << upLog.lastDescription().toStdString();
        EXPECT_EQ(results, QList<double>{3.0});
        up.close();
    }
}

TEST_F(TunnelFault, ATunnelThatStopsAnsweringItsPollClosesOnceAtItsTime)
{
    connectOk();
    // The tunnel is quiet; from its next poll on, nothing is answered.
    ASSERT_TRUE(testsupport::waitUntil([&] { return tunnelQuiet(); }));
    peer->stopReading();
    clock.advance(clock.msUntilNextTimer());
    ASSERT_TRUE(testsupport::waitUntil([&] { return peer->heldRequests() > 0; }));
    // The poll may be held for as long as a dead server may stay silent; then the tunnel is dead.
    expectClosedAfter(kDeadAfterMs, "tunnel request got no answer within 25000 ms");
}

// The program of the next test: it ends right after closing a tunnel whose server holds the
// last request, within the close's time.
TEST(TunnelAtExit, ChildProgram)
{
    if (qEnvironmentVariableIsEmpty("CLASSROOM_TUNNEL_EXIT_CHILD"))
        GTEST_SKIP() << "run by AProgramEndingWhileATunnelCloseIsHeldLeavesNothingBehind";
    // Both live until the application goes, so that the close is still held at that moment.
    auto *server = new RtmpTestServer(QCoreApplication::instance());
    ASSERT_TRUE(server->listen());
    auto *connection = new NetConnection(QCoreApplication::instance());
    connection->connect(server->rtmptUrl("app"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return connection->isConnected(); }));
    server->lastConnection()->stopReading();
    connection->call("held", Responder([](const Value &) {}, [](const Value &) {}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return server->lastConnection()->heldRequests() > 0; }));
    connection->close();
    EXPECT_EQ(leftovers(), 1);
}

TEST(TunnelAtExit, AProgramEndingWhileATunnelCloseIsHeldLeavesNothingBehind)
{
    // In a process of its own, with the leak checker on where the build has one.
    EXPECT_TRUE(testsupport::endedCleanly(testsupport::runChildTest("TunnelAtExit.ChildProgram", "CLASSROOM_TUNNEL_EXIT_CHILD")));
}

// On the real clock with short times: a tunnel keeps polling a server that answers no more.
class TunnelSilence : public FaultFixture, public ::testing::Test
{
protected:
    TunnelSilence() { tunnel = true; }
    void SetUp() override { start(); }
    void TearDown() override { finish(); }
};

TEST_F(TunnelSilence, AFrozenServerBehindALiveTunnelIsPingedThenClosed)
{
    NetConnection::Timeouts timeouts;
    timeouts.silenceMs = 300;
    timeouts.pingAnswerMs = 300;
    connectOk(timeouts);
    peer->freeze();
    callPending();
    ASSERT_TRUE(testsupport::waitUntil([&] { return log.infos.size() == 2; }));
    EXPECT_TRUE(closedWith("stopped answering")) << log.lastDescription().toStdString();
    EXPECT_EQ(failures, QStringList{"NetConnection.Call.Failed"});
}

// Status codes from the server that do not fit the connection's state, on both transports.
class StatusCodeFault : public FaultFixture, public ::testing::TestWithParam<bool>
{
protected:
    StatusCodeFault() { tunnel = GetParam(); }
    void SetUp() override { start(); }
    void TearDown() override { finish(); }
};

TEST_P(StatusCodeFault, ConnectAnswersWithTheWrongCodeEndAsARefusal)
{
    const struct {
        const char *code;
        QStringList expected;
    } cases[] = {
        {"NetConnection.Connect.Success", {"NetConnection.Connect.Rejected", "NetConnection.Connect.Closed"}},
        {"NetConnection.Connect.Closed", {"NetConnection.Connect.Rejected", "NetConnection.Connect.Closed"}},
        {"NetConnection.Connect.InvalidApp", {"NetConnection.Connect.Rejected", "NetConnection.Connect.Closed"}},
        {"NetConnection.Connect.Failed", {"NetConnection.Connect.Failed"}},
    };
    server.ignoreConnects();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        connectSeen = nullptr;
        NetConnection attempt;
        Log attemptLog(attempt);
        attempt.connect(url());
        ASSERT_TRUE(testsupport::waitUntil([&] { return connectSeen != nullptr; }));
        rtmp::Command refusal;
        refusal.name = "_error";
        refusal.transactionId = 1;
        refusal.arguments = {statusRecord(QString::fromLatin1(c.code))};
        connectSeen->sendCommand(refusal);
        ASSERT_TRUE(testsupport::waitUntil([&] { return attemptLog.infos.size() >= c.expected.size(); }));
        EXPECT_EQ(attemptLog.codes(), c.expected);
        EXPECT_FALSE(attempt.isConnected());
    }
}

TEST_P(StatusCodeFault, ConnectionCodesFromTheServerAfterSuccessNeverMakeASecondSuccess)
{
    const struct {
        const char *code;
        bool closes;
    } cases[] = {
        {"NetConnection.Connect.Success", false},
        {"NetConnection.Connect.Failed", true},
        {"NetConnection.Connect.Rejected", true},
        {"NetConnection.Connect.AppShutdown", true},
        {"NetConnection.Connect.Closed", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        NetConnection up;
        Log upLog(up);
        up.connect(url());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !upLog.infos.isEmpty(); }));
        rtmp::Command status;
        status.name = "onStatus";
        status.arguments = {statusRecord(QString::fromLatin1(c.code), "the server's words")};
        server.lastConnection()->sendCommand(status);
        // A harmless status after it shows that everything before it has been handled.
        status.arguments = {statusRecord("NetConnection.Custom.Note")};
        server.lastConnection()->sendCommand(status);
        ASSERT_TRUE(testsupport::waitUntil([&] { return upLog.infos.size() >= 2; }));
        if (c.closes) {
            EXPECT_EQ(upLog.codes(), (QStringList{"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}));
            EXPECT_TRUE(upLog.lastDescription().contains("the server's words"));
            EXPECT_FALSE(up.isConnected());
        } else {
            EXPECT_EQ(upLog.codes(), (QStringList{"NetConnection.Connect.Success", "NetConnection.Custom.Note"}));
            EXPECT_EQ(upLog.errors.size(), 1);
            EXPECT_TRUE(up.isConnected());
        }
        up.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, StatusCodeFault, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Rtmpt" : "Tcp"; });
