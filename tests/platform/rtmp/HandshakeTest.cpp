/*
 * Drives the RTMP handshake for both roles on plain byte buffers, without a connection. The client
 * opens with C0 and C1, the server answers with S0, S1 and S2, and the client's C2 completes it;
 * feed consumes input and appends any reply that is due. Fixed seeds make the random parts
 * repeatable.
 */
#include "platform/rtmp/Handshake.h"

#include <gtest/gtest.h>

using platform::rtmp::Handshake;

namespace {

// Delivers `bytes` to `to` in pieces of `step` bytes and returns what `to` answers.
QByteArray deliver(Handshake &to, const QByteArray &bytes, int step)
{
    QByteArray answer;
    for (qsizetype at = 0; at < bytes.size(); at += step)
        to.feed(bytes.constData() + at, qMin<qsizetype>(step, bytes.size() - at), answer);
    return answer;
}

} // namespace

TEST(Handshake, ClientFirstPacketIsVersionTimeZeroAndRandom)
{
    Handshake client(Handshake::Role::Client, 7, 0x01020304);
    const QByteArray c0c1 = client.start();
    ASSERT_EQ(c0c1.size(), 1 + Handshake::PacketSize);
    // Version 03, the time in big-endian order, then four zero bytes; the random part starts at
    // offset 9.
    EXPECT_EQ(c0c1.left(9), QByteArray::fromHex("030102030400000000"));
    // The same seed gives the same bytes, another seed others.
    EXPECT_EQ(Handshake(Handshake::Role::Client, 7, 0x01020304).start(), c0c1);
    EXPECT_NE(Handshake(Handshake::Role::Client, 8, 0x01020304).start(), c0c1);
    EXPECT_TRUE(Handshake(Handshake::Role::Server, 7).start().isEmpty());
}

TEST(Handshake, ClientAndServerCompleteAndEchoEachOther)
{
    // 1537 delivers C0 and C1 as exactly one piece, 1 and 100 split them, and 5000 takes even the
    // 3073-byte server answer at once.
    for (int step : {1, 100, 1537, 5000}) {
        SCOPED_TRACE(step);
        Handshake client(Handshake::Role::Client, 1);
        Handshake server(Handshake::Role::Server, 2);
        const QByteArray c0c1 = client.start();
        const QByteArray s0s1s2 = deliver(server, c0c1, step);
        ASSERT_EQ(s0s1s2.size(), 1 + 2 * Handshake::PacketSize);
        EXPECT_EQ(s0s1s2.at(0), 3);
        EXPECT_EQ(s0s1s2.mid(1 + Handshake::PacketSize), c0c1.mid(1));     // S2 echoes C1
        // The server has sent its whole part but can't be done before C2 arrives.
        EXPECT_EQ(server.state(), Handshake::State::InProgress);

        const QByteArray c2 = deliver(client, s0s1s2, step);
        EXPECT_EQ(client.state(), Handshake::State::Done);
        EXPECT_EQ(c2, s0s1s2.mid(1, Handshake::PacketSize));               // C2 echoes S1
        EXPECT_TRUE(deliver(server, c2, step).isEmpty());
        EXPECT_EQ(server.state(), Handshake::State::Done);
    }
}

TEST(Handshake, StopsAtTheEndOfTheHandshakeAndLeavesTheRest)
{
    Handshake server(Handshake::Role::Server, 2);
    QByteArray out;
    QByteArray bytes = Handshake(Handshake::Role::Client, 1).start();
    bytes.append(QByteArray(Handshake::PacketSize, 'x'));   // C2
    bytes.append("chunk");
    // feed returns how many bytes it used. The last five already belong to the chunk stream and
    // must stay with the caller, or chunk reading would start in the wrong place.
    EXPECT_EQ(server.feed(bytes.constData(), bytes.size(), out), bytes.size() - 5);
    EXPECT_EQ(server.state(), Handshake::State::Done);
}

TEST(Handshake, RefusesOtherVersions)
{
    for (char version : {char(0), char(6), char(0xff)}) {
        Handshake server(Handshake::Role::Server, 2);
        QByteArray out;
        const char byte[] = {version};
        // The version byte alone decides: the failure doesn't wait for C1, and no reply is
        // written.
        server.feed(byte, 1, out);
        EXPECT_EQ(server.state(), Handshake::State::Failed);
        EXPECT_TRUE(out.isEmpty());
    }
}
