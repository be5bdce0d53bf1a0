/*
 * Pins the RTMP chunk format by running ChunkWriter and ChunkReader against hand-written bytes and
 * against each other. The golden cases spell the bytes out, so a mistake shared by writer and
 * reader can't cancel itself out there; the round trip covers mixtures too long to spell out.
 * Reader input goes through readAll in pieces of a chosen size, because a connection may cut the
 * stream anywhere. Where a test needs another chunk size it sets it by hand on both sides, since
 * no message in these streams announces one.
 */
#include "platform/rtmp/ChunkReader.h"
#include "platform/rtmp/ChunkWriter.h"

#include <gtest/gtest.h>

using namespace platform::rtmp;

namespace {

// Chunk stream id and timestamp are both quint32 and stand side by side, so swapped arguments
// compile silently.
Message message(quint8 type, quint32 csid, quint32 timestamp, const QByteArray &payload, quint32 streamId = 0)
{
    Message m;
    m.type = type;
    m.chunkStreamId = csid;
    m.timestamp = timestamp;
    m.payload = payload;
    m.streamId = streamId;
    return m;
}

// Appends `step` bytes at a time and drains the reader after each piece. A message still
// incomplete at the end stays in the reader and isn't returned, which the abort test relies on.
// `step` must be above zero or the loop never advances.
QList<Message> readAll(ChunkReader &reader, const QByteArray &bytes, int step)
{
    QList<Message> out;
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        reader.append(bytes.constData() + at, qMin<qsizetype>(step, bytes.size() - at));
        while (auto m = reader.next())
            out.append(*m);
    }
    return out;
}

struct GoldenCase
{
    const char *name;
    QList<Message> messages;
    quint32 chunkSize;
    // Used twice: the writer must produce exactly these bytes, and the reader must turn them back
    // into `messages`.
    QByteArray bytes;       // hex
};

} // namespace

// Each case writes its messages in order on a fresh writer; the reader must give them back.
TEST(ChunkStream, GoldenBytesForEveryHeaderType)
{
    const QByteArray abc = "abc";
    const QByteArray big(200, 'x');
    // A full header reads: basic header, timestamp or delta, length, type, little-endian message
    // stream id. The basic header has the header type in its top two bits and the chunk stream id
    // in the low six: 0x83 is type 2 on stream 3, 0xc6 type 3 on stream 6. Low bits 0 mean one
    // more id byte plus 64 (0x24 is 36, so 100); low bits 1 mean two little-endian bytes plus 64
    // (0x50 + 0x01 * 256 + 64 = 400). A time field of ffffff moves the value to four bytes behind
    // the header.
    const QList<GoldenCase> cases = {
        {"type 0 opens a chunk stream", {message(20, 3, 0x000102, abc)}, 128,
         QByteArray::fromHex("03" "000102" "000003" "14" "00000000") + abc},
        {"type 2 for a new delta, type 3 for the same delta",
         {message(20, 3, 100, abc), message(20, 3, 110, abc), message(20, 3, 120, abc)}, 128,
         QByteArray::fromHex("03" "000064" "000003" "14" "00000000") + abc
             + QByteArray::fromHex("83" "00000a") + abc + QByteArray::fromHex("c3") + abc},
        {"type 1 when the length or type changes",
         {message(9, 6, 0, abc, 1), message(9, 6, 40, "ab", 1), message(8, 6, 40, "ab", 1)}, 128,
         QByteArray::fromHex("06" "000000" "000003" "09" "01000000") + abc
             + QByteArray::fromHex("46" "000028" "000002" "09") + "ab"
             + QByteArray::fromHex("46" "000000" "000002" "08") + "ab"},
        {"type 0 again for another message stream or an earlier timestamp",
         {message(20, 3, 50, abc), message(20, 3, 50, abc, 1), message(20, 3, 10, abc, 1)}, 128,
         QByteArray::fromHex("03" "000032" "000003" "14" "00000000") + abc
             + QByteArray::fromHex("03" "000032" "000003" "14" "01000000") + abc
             + QByteArray::fromHex("03" "00000a" "000003" "14" "01000000") + abc},
        {"a message longer than the chunk size continues in type 3 chunks", {message(9, 6, 0, big, 1)}, 128,
         QByteArray::fromHex("06" "000000" "0000c8" "09" "01000000") + big.left(128)
             + QByteArray::fromHex("c6") + big.mid(128)},
        {"extended timestamps repeat in every chunk", {message(9, 6, 0x01000000, big, 1)}, 128,
         QByteArray::fromHex("06" "ffffff" "0000c8" "09" "01000000" "01000000") + big.left(128)
             + QByteArray::fromHex("c6" "01000000") + big.mid(128)},
        {"an extended delta", {message(20, 3, 0, abc), message(20, 3, 0x01000005, abc)}, 128,
         QByteArray::fromHex("03" "000000" "000003" "14" "00000000") + abc
             + QByteArray::fromHex("83" "ffffff" "01000005") + abc},
        {"two- and three-byte chunk stream ids", {message(20, 100, 0, abc), message(20, 400, 0, abc)}, 128,
         QByteArray::fromHex("00" "24" "000000" "000003" "14" "00000000") + abc
             + QByteArray::fromHex("01" "5001" "000000" "000003" "14" "00000000") + abc},
        {"a larger chunk size keeps a message in one chunk", {message(9, 6, 0, big, 1)}, 4096,
         QByteArray::fromHex("06" "000000" "0000c8" "09" "01000000") + big},
        {"an empty message", {message(18, 4, 0, QByteArray(), 1)}, 128,
         QByteArray::fromHex("04" "000000" "000000" "12" "01000000")},
    };
    for (const GoldenCase &c : cases) {
        SCOPED_TRACE(c.name);
        ChunkWriter writer;
        writer.setChunkSize(c.chunkSize);
        QByteArray written;
        for (const Message &m : c.messages)
            writer.write(m, written);
        EXPECT_EQ(written.toHex().toStdString(), c.bytes.toHex().toStdString());

        // One byte at a time splits every multi-byte field; 4096 delivers a whole case at once, as
        // the longest is little over 200 bytes.
        for (int step : {1, 7, 4096}) {
            ChunkReader reader;
            reader.setChunkSize(c.chunkSize);
            const QList<Message> read = readAll(reader, c.bytes, step);
            ASSERT_EQ(read.size(), c.messages.size());
            for (int i = 0; i < read.size(); ++i) {
                EXPECT_EQ(read[i], c.messages[i]) << "message " << i << " step " << step;
                EXPECT_EQ(read[i].chunkStreamId, c.messages[i].chunkStreamId);
            }
            EXPECT_FALSE(reader.hasError());
            // A leftover byte would mean that the reader ends the last message earlier than the
            // writer did.
            EXPECT_EQ(reader.buffered(), 0);
            EXPECT_EQ(reader.heldBytes(), 0);
        }
    }
}

TEST(ChunkStream, AType3HeaderAfterAnExtendedDeltaTakesTheDeltaFromItsExtendedField)
{
    // A sender may write another large delta there than the one before.
    const QByteArray abc = "abc";
    const QByteArray bytes = QByteArray::fromHex("03" "000000" "000003" "14" "00000000") + abc
        + QByteArray::fromHex("83" "ffffff" "01000005") + abc
        + QByteArray::fromHex("c3" "01000009") + abc
        + QByteArray::fromHex("c3" "01000009") + abc;
    for (int step : {1, 4096}) {
        ChunkReader reader;
        const QList<Message> read = readAll(reader, bytes, step);
        ASSERT_EQ(read.size(), 4);
        EXPECT_EQ(read[1].timestamp, 0x01000005u);
        // 0x01000005 + 0x01000009. Reusing the delta of the type 2 header would give 0x0200000a
        // instead.
        EXPECT_EQ(read[2].timestamp, 0x0200000eu);
        EXPECT_EQ(read[3].timestamp, 0x03000017u);
    }
}

TEST(ChunkStream, InterleavedChunkStreamsAssembleSeparately)
{
    // 200 bytes take two chunks (128 + 72) and 300 take three (128 + 128 + 44), so the audio
    // completes first and comes out first. A type 3 header names nothing but its chunk stream, so
    // the reader has to keep header fields and part payload separately for each stream.
    const QByteArray audio(200, 'a');
    const QByteArray video(300, 'v');
    // Audio on chunk stream 4 and video on 6, their chunks alternating.
    QByteArray bytes = QByteArray::fromHex("04" "000010" "0000c8" "08" "01000000") + audio.left(128)
        + QByteArray::fromHex("06" "000020" "00012c" "09" "01000000") + video.left(128)
        + QByteArray::fromHex("c4") + audio.mid(128)
        + QByteArray::fromHex("c6") + video.mid(128, 128)
        + QByteArray::fromHex("c6") + video.mid(256);
    ChunkReader reader;
    // 33 doesn't divide the 128-byte chunks, so the pieces end at shifting places inside them.
    const QList<Message> read = readAll(reader, bytes, 33);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0], message(8, 4, 16, audio, 1));
    EXPECT_EQ(read[1], message(9, 6, 32, video, 1));
}

TEST(ChunkStream, AbortDropsThePartMessage)
{
    ChunkReader reader;
    const QByteArray head = QByteArray::fromHex("04" "000000" "0000c8" "08" "01000000") + QByteArray(128, 'a');
    EXPECT_TRUE(readAll(reader, head, 1000).isEmpty());
    EXPECT_GE(reader.heldBytes(), 128);
    // Abort discards the payload but has to keep the remembered header: the type 3 chunks that
    // follow carry no length, yet the reader must know that 200 bytes (128 + 72) are due.
    reader.abort(4);
    EXPECT_EQ(reader.heldBytes(), 0);
    // The next chunk on the stream starts a new message from a type 3 header.
    const QList<Message> read = readAll(reader, QByteArray::fromHex("c4") + QByteArray(128, 'b')
                                                    + QByteArray::fromHex("c4") + QByteArray(72, 'b'), 1000);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].payload, QByteArray(200, 'b'));
}

TEST(ChunkStream, RoundTripOfAMixedStreamAtManyChunkSizes)
{
    QList<Message> messages;
    // 0xFFFF00 is 255 below the 24-bit maximum. Seven steps of 33 add 231 and the eighth makes
    // 264, so media timestamps pass 0xFFFFFF from i = 7 on.
    quint32 t = 0xFFFF00;       // crosses into extended timestamps on the way
    for (int i = 0; i < 60; ++i) {
        t += 33;
        messages.append(message(9, 6, t, QByteArray(100 + (i * 977) % 5000, char(i)), 1));
        // Lengths run 20, 21, 21, so the length sometimes changes between neighbours on this chunk
        // stream and sometimes doesn't.
        messages.append(message(8, 4, t + 5, QByteArray(i % 3 == 0 ? 20 : 21, char(i + 1)), 1));
        if (i % 10 == 0)
            messages.append(message(20, 3, 0, QByteArray("call") + QByteArray::number(i)));
    }
    // Size 1 puts each payload byte in a chunk of its own; 65536 keeps each message whole, as the
    // longest is below 5100 bytes.
    for (quint32 chunkSize : {1u, 128u, 4096u, 65536u}) {
        ChunkWriter writer;
        writer.setChunkSize(chunkSize);
        QByteArray bytes;
        for (const Message &m : messages)
            writer.write(m, bytes);
        ChunkReader reader;
        reader.setChunkSize(chunkSize);
        EXPECT_EQ(readAll(reader, bytes, 1500), messages) << chunkSize;
    }
}

TEST(ChunkStream, APayloadPastTheLengthFieldIsRefusedWhole)
{
    // A 24-bit length would cut it short and the peer would read its tail as chunk headers.
    ChunkWriter writer;
    writer.setChunkSize(65536);
    QByteArray written;
    EXPECT_FALSE(writer.write(message(9, 7, 0, QByteArray(ChunkWriter::MaxPayload + 1, 'v'), 1), written));
    EXPECT_TRUE(written.isEmpty());
    // The refused write must leave no trace in the writer either. If it were remembered as the
    // previous message on chunk stream 7, this one could go out with a shortened header, which a
    // fresh reader can't resolve.
    const Message largest = message(9, 7, 40, QByteArray(ChunkWriter::MaxPayload, 'v'), 1);
    const Message next = message(9, 7, 80, QByteArray(10, 'w'), 1);
    ASSERT_TRUE(writer.write(largest, written));
    ASSERT_TRUE(writer.write(next, written));
    ChunkReader reader;
    reader.setChunkSize(65536);
    const QList<Message> read = readAll(reader, written, 1 << 20);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0], largest);
    EXPECT_EQ(read[1], next);
}

TEST(ChunkStream, ManySmallMessagesIntoOneBufferGrowItGeometrically)
{
    // 80k ping answers in one go: a buffer that grew by each message's size would be copied
    // 80k times, each copy as long as the buffer.
    ChunkWriter writer;
    QByteArray out;
    int growths = 0;
    qsizetype capacity = out.capacity();
    for (quint32 i = 0; i < 80000; ++i) {
        ASSERT_TRUE(writer.write(message(4, 2, 0, QByteArray::fromHex("0007") + QByteArray(4, char(i)), 0), out));
        if (out.capacity() != capacity) {
            capacity = out.capacity();
            ++growths;
        }
    }
    // The payloads alone come to 480,000 bytes. Doubling from one byte passes that in 19 steps, so
    // 40 leaves room for a gentler growth factor.
    EXPECT_LE(growths, 40);
    ChunkReader reader;
    EXPECT_EQ(readAll(reader, out, 1 << 20).size(), 80000);
}
