/*
 * Exercises a complete RTMP session through its byte interface: receive takes the peer's bytes,
 * takeMessage yields what is meant for the owner, and takeOutgoing gives the bytes to send back.
 * Pair joins two sessions and pumps until both are quiet, while clientHandshake brings a lone
 * server to the point where crafted bytes can follow. Chunk size, window, ping and bandwidth
 * traffic is handled inside the session and shows only in its getters, replies or outgoing bytes.
 * Malformed input must end in a lasting failure; random damage must at least keep messages within
 * the limit.
 */
#include "platform/rtmp/Session.h"

#include <QtEndian>

#include <random>

#include <gtest/gtest.h>

using namespace platform::rtmp;

namespace {

// A client and a server session joined back to back.
struct Pair
{
    Session client{Session::Role::Client, {}};
    Session server{Session::Role::Server, {}};

    Pair(Session::Options clientOptions = {}, Session::Options serverOptions = {})
        : client(Session::Role::Client, clientOptions), server(Session::Role::Server, serverOptions)
    {
        // The client speaks first, so it alone is started; its opening bytes wait for the first
        // pump.
        client.start();
    }

    // Moves bytes both ways until both are quiet; returns what each side received.
    void pump(QList<Message> *toServer = nullptr, QList<Message> *toClient = nullptr)
    {
        // Answers produced during a round keep the loop going. Messages are taken even when the
        // list is null, and are then dropped. The lists are appended to, so a caller that reuses
        // one has to clear it first.
        while (client.hasOutgoing() || server.hasOutgoing()) {
            server.receive(client.takeOutgoing());
            while (auto m = server.takeMessage())
                if (toServer)
                    toServer->append(*m);
            client.receive(server.takeOutgoing());
            while (auto m = client.takeMessage())
                if (toClient)
                    toClient->append(*m);
        }
    }
};

Message command(const QByteArray &body, quint32 streamId = 0)
{
    // The body needn't be valid AMF, because the session hands command payloads up undecoded.
    Message m;
    m.type = MessageType::CommandAmf0;
    m.streamId = streamId;
    m.payload = body;
    return m;
}

// The bytes a client sends to finish the handshake with a server session.
QByteArray clientHandshake(Session &server)
{
    // Gives C0 and C1 to the server and takes its answer out, but returns C2 undelivered, so that
    // a caller can put chunk bytes right behind it in the same read. Taking the answer also keeps
    // handshake bytes out of later comparisons of the outgoing data.
    Handshake client(Handshake::Role::Client, 9);
    QByteArray bytes = client.start();
    server.receive(bytes);
    QByteArray c2;
    const QByteArray answer = server.takeOutgoing();
    client.feed(answer.constData(), answer.size(), c2);
    return c2;
}

} // namespace

TEST(Session, HandshakeThenMessagesBothWaysWithTheAnnouncedChunkSize)
{
    Pair pair({.outChunkSize = 4096}, {.outChunkSize = 128});
    // No chunk may go out before the handshake ends, so the session has to hold this message back
    // and send it afterwards.
    pair.client.send(command("sent before the handshake finished"));
    QList<Message> toServer, toClient;
    pair.pump(&toServer, &toClient);
    ASSERT_TRUE(pair.client.isOpen());
    ASSERT_TRUE(pair.server.isOpen());
    EXPECT_EQ(pair.server.inChunkSize(), 4096u);
    EXPECT_EQ(pair.client.inChunkSize(), 128u);
    ASSERT_EQ(toServer.size(), 1);
    EXPECT_EQ(toServer[0].payload, "sent before the handshake finished");

    // Longer than either chunk size: 3 chunks at 4096 (4096 + 4096 + 1808) and 79 at 128 (78 * 128
    // = 9984, then 16). A side that used the wrong size would take payload for headers.
    const QByteArray large(10000, 'z');
    pair.client.send(command(large));
    pair.server.send(command(large, 3));
    toServer.clear();
    // toClient isn't cleared and still ends with one message, because the chunk size announcement
    // never reached the owner.
    pair.pump(&toServer, &toClient);
    ASSERT_EQ(toServer.size(), 1);
    EXPECT_EQ(toServer[0].payload, large);
    ASSERT_EQ(toClient.size(), 1);
    EXPECT_EQ(toClient[0].streamId, 3u);

    // A chunk size change in the middle of traffic applies from the next chunk on.
    pair.server.setOutChunkSize(333);
    // 31 chunks (30 * 333 = 9990, then 10), which the client can cut correctly only if the
    // announcement arrives ahead of them.
    pair.server.send(command(large));
    toClient.clear();
    pair.pump(nullptr, &toClient);
    EXPECT_EQ(pair.client.inChunkSize(), 333u);
    ASSERT_EQ(toClient.size(), 1);
    EXPECT_EQ(toClient[0].payload, large);
}

TEST(Session, AcknowledgesWhenTheReceivedBytesPassTheWindow)
{
    Pair pair;
    pair.pump();
    pair.server.announceWindow(5000);
    pair.pump();
    EXPECT_EQ(pair.client.peerWindowAckSize(), 5000u);
    EXPECT_EQ(pair.server.lastAcknowledgedPeerBytes(), 0u);

    // Below the window: no acknowledgement yet (the handshake counts as received bytes).
    const quint64 start = pair.client.bytesReceived();
    // Brings the client to about 100 bytes short of the window. The gap leaves room for the chunk
    // headers, which count as received bytes as well.
    pair.server.send(command(QByteArray(int(5000 - start - 100), 'a')));
    pair.pump();
    EXPECT_EQ(pair.server.lastAcknowledgedPeerBytes(), 0u);

    pair.server.send(command(QByteArray(200, 'b')));
    pair.pump();
    // An acknowledgement carries the total received since the start, not the amount since the last
    // one.
    EXPECT_EQ(pair.server.lastAcknowledgedPeerBytes(), pair.client.bytesReceived());
    EXPECT_GE(pair.client.bytesReceived(), 5000u);
}

TEST(Session, AnswersPingsAndPassesStreamEventsUp)
{
    Pair pair;
    pair.pump();
    pair.server.send(ControlMessages::userControl({UserControlEvent::PingRequest, 0x12345678, 0}));
    pair.server.send(ControlMessages::userControl({UserControlEvent::StreamBegin, 1, 0}));
    QList<Message> toServer, toClient;
    pair.pump(&toServer, &toClient);
    // The ping answer is protocol upkeep: the server session swallows it too.
    EXPECT_TRUE(toServer.isEmpty());
    ASSERT_EQ(toClient.size(), 1);
    const auto event = ControlMessages::readUserControl(toClient[0]);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->event, UserControlEvent::StreamBegin);
    EXPECT_EQ(event->value, 1u);

    // The answer itself, byte for byte.
    Session server(Session::Role::Server, {.outChunkSize = 128});
    const QByteArray c2 = clientHandshake(server);
    // C2 and the ping arrive in one read, so the session must go on to chunks with what the
    // handshake left over.
    server.receive(c2 + QByteArray::fromHex("02" "000000" "000006" "04" "00000000" "0006" "cafebabe"));
    EXPECT_FALSE(server.takeMessage());
    // At 128, the protocol's default chunk size, nothing needs announcing, so the answer stands
    // alone: event 0007 with the request's four bytes.
    EXPECT_EQ(server.takeOutgoing().toHex().toStdString(), "02000000000006040000000000" "07" "cafebabe");
}

TEST(Session, RepliesLeftToTheOwnerWaitOncePerKindTheLatest)
{
    // 80k pings and a small window in one read: one ping answer (the last) and one
    // acknowledgement (of everything), not 80k answers in the outgoing bytes.
    Session server(Session::Role::Server, {.outChunkSize = 128, .ownerSendsReplies = true});
    const QByteArray c2 = clientHandshake(server);
    // Sets a window of 0x1000 = 4096 bytes. The pings behind it take 18 bytes each (12 header, 6
    // body), 1,440,000 in all, and so pass the window about 350 times.
    QByteArray read = c2 + QByteArray::fromHex("02" "000000" "000004" "05" "00000000" "00001000");
    for (quint32 i = 0; i < 80000; ++i)
        read += QByteArray::fromHex("02" "000000" "000006" "04" "00000000" "0006") + QByteArray::number(10000000 + i).right(4);
    server.receive(read);
    EXPECT_FALSE(server.takeMessage());
    // With ownerSendsReplies the answers stay out of the outgoing bytes until takeReplies hands
    // them over.
    EXPECT_FALSE(server.hasOutgoing());
    qint64 replaced = 0;
    const QList<Message> replies = server.takeReplies(&replaced);
    ASSERT_EQ(replies.size(), 2);
    const auto ping = ControlMessages::readUserControl(replies[0]);
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->event, UserControlEvent::PingResponse);
    // The last ping has i = 79999; 10000000 + i is 10079999, and its last four digits serve as the
    // four value bytes.
    EXPECT_EQ(ping->value, qFromBigEndian<quint32>("9999"));
    EXPECT_EQ(replies[1].type, MessageType::Acknowledgement);
    // The message body has 32 bits while the session counts in 64, hence the cast, which keeps the
    // low half.
    EXPECT_EQ(ControlMessages::readU32Body(replies[1]), quint32(server.bytesReceived()));
    // One of 80,000 ping answers is left. Each one replaced counts with its 6-byte body: 2 for the
    // event, 4 for the value.
    EXPECT_EQ(replaced, 79999 * 6);
    EXPECT_FALSE(server.hasReplies());
}

TEST(Session, AnswersPeerBandwidthWithTheLimitInEffect)
{
    // Each step on one session: the limit sent, its type, then the window the client announces
    // (0: none announced yet).
    const struct {
        quint32 size;
        quint8 type;
        quint32 announced;
    } steps[] = {
        {4000, BandwidthLimit::Dynamic, 0},     // Dynamic with no Hard limit before: ignored
        {7777, BandwidthLimit::Hard, 7777},
        {9000, BandwidthLimit::Dynamic, 9000},  // after Hard, Dynamic counts as Hard
        {5000, BandwidthLimit::Soft, 5000},     // Soft lowers the limit...
        {8000, BandwidthLimit::Soft, 5000},     // ...and never raises it
        {6000, BandwidthLimit::Dynamic, 5000},  // after Soft, Dynamic is ignored
        {6500, BandwidthLimit::Hard, 6500},
    };
    // One pair serves the whole table, since each row depends on the limit and type left by the
    // rows before. Reordering them changes the expected windows.
    Pair pair;
    pair.pump();
    for (const auto &step : steps) {
        SCOPED_TRACE(step.size);
        pair.server.send(ControlMessages::setPeerBandwidth(step.size, step.type));
        pair.pump();
        // The server reads back what the client announced to it. An ignored limit leaves the
        // earlier window in place: 6000 after Soft still shows 5000.
        EXPECT_EQ(pair.server.peerWindowAckSize(), step.announced);
    }
}

TEST(Session, BadInputFailsTheSession)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Limits limits;
    };
    // Each entry is what follows a completed handshake. The length case sends only a header, 0x401
    // = 1025 against a limit of 1024, so it must fail before any payload arrives. In the
    // held-bytes case 256 payload bytes arrive, below the limit of 300, while 400 are announced;
    // it therefore relies on held bytes counting more than the payload received.
    const QList<Case> cases = {
        {"type 1 header on a chunk stream never opened", QByteArray::fromHex("43" "000000" "000003" "14" "616263"), {}},
        {"type 2 header on a chunk stream never opened", QByteArray::fromHex("83" "000000" "616263"), {}},
        {"type 3 header on a chunk stream never opened", QByteArray::fromHex("c3" "616263"), {}},
        {"message longer than the limit", QByteArray::fromHex("03" "000000" "000401" "14" "00000000"), {.maxMessageLength = 1024}},
        {"chunk stream id beyond the limit", QByteArray::fromHex("01" "5001" "000000" "000001" "14" "00000000" "61"), {.maxChunkStreamId = 300}},
        {"too many chunk streams", QByteArray::fromHex("03" "000000" "000001" "14" "00000000" "61"
                                                          "04" "000000" "000001" "14" "00000000" "61"
                                                          "05" "000000" "000001" "14" "00000000" "61"),
         {.maxChunkStreams = 2}},
        {"part messages across chunk streams held past the limit",
         QByteArray::fromHex("03" "000000" "0000c8" "14" "00000000") + QByteArray(128, 'a')
             + QByteArray::fromHex("04" "000000" "0000c8" "14" "00000000") + QByteArray(128, 'b'),
         {.maxHeldBytes = 300}},
        {"chunk size zero", QByteArray::fromHex("02" "000000" "000004" "01" "00000000" "00000000"), {}},
        {"chunk size with the top bit", QByteArray::fromHex("02" "000000" "000004" "01" "00000000" "80000000"), {}},
        {"short chunk size body", QByteArray::fromHex("02" "000000" "000002" "01" "00000000" "0001"), {}},
        {"short window body", QByteArray::fromHex("02" "000000" "000001" "05" "00000000" "01"), {}},
        {"short peer bandwidth body", QByteArray::fromHex("02" "000000" "000004" "06" "00000000" "00001000"), {}},
        {"short ping", QByteArray::fromHex("02" "000000" "000003" "04" "00000000" "000600"), {}},
        {"short buffer length", QByteArray::fromHex("02" "000000" "000006" "04" "00000000" "000300000001"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session server(Session::Role::Server, {.limits = c.limits});
        const QByteArray c2 = clientHandshake(server);
        server.receive(c2);
        // Shows that the handshake went through, so the failure below comes from the bytes of the
        // case.
        ASSERT_TRUE(server.isOpen());
        server.receive(c.bytes);
        // Messages completed ahead of the bad chunk may still come out, as with the two whole ones
        // before the third chunk stream, so they are drained first.
        while (server.takeMessage()) {
        }
        EXPECT_TRUE(server.hasFailed());
        EXPECT_FALSE(server.error().isEmpty());
        // A failed session stays failed and quiet.
        server.receive(QByteArray::fromHex("03" "000000" "000001" "14" "00000000" "61"));
        EXPECT_FALSE(server.takeMessage());
    }

    // Here the handshake itself fails: 'x' is 0x78, not version 3.
    Session server(Session::Role::Server, {});
    server.receive(QByteArray(1537, 'x'));
    EXPECT_TRUE(server.hasFailed());
}

TEST(Session, DamagedStreamsNeverCrashOrOverrunTheLimits)
{
    // A valid stream of mixed messages, then copies of it with bytes overwritten at random.
    ChunkWriter writer;
    QByteArray valid;
    for (int i = 0; i < 40; ++i) {
        Message m;
        m.type = i % 3 == 0 ? MessageType::Video : MessageType::CommandAmf0;
        m.streamId = quint32(i % 2);
        m.timestamp = quint32(i * 40);
        m.payload = QByteArray(50 + i * 37, char(i));
        writer.write(m, valid);
    }
    // The fixed seed makes every run damage the same bytes, so a failing round can be repeated.
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = valid;
        const int hits = 1 + int(random() % 8);
        for (int h = 0; h < hits; ++h)
            damaged[int(random() % damaged.size())] = char(random());
        if (round % 3 == 0)     // some rounds are plain noise
            for (char &c : damaged)
                c = char(random());
        // The valid payloads reach at most 50 + 39 * 37 = 1493 bytes, so only a damaged length
        // field can go past this limit.
        Session server(Session::Role::Server, {.limits = {.maxMessageLength = 64 * 1024}});
        // The argument is evaluated first: clientHandshake delivers C0 and C1 to the same server,
        // then the outer call delivers the returned C2.
        server.receive(clientHandshake(server));
        // Pieces of 61 bytes cut headers at varying places. Failure isn't asserted, because a hit
        // inside a payload leaves the stream readable; what counts is that messages stay within
        // the limit and nothing crashes.
        for (qsizetype at = 0; at < damaged.size(); at += 61) {
            server.receive(damaged.mid(at, 61));
            while (auto m = server.takeMessage())
                EXPECT_LE(m->payload.size(), 64 * 1024);
        }
    }
}
