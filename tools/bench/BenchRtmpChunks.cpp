// Measures how fast the RTMP chunk reader reassembles 10 seconds of a classroom's live media as
// a server sends it: two 720p-like video streams (30 fps, a key frame every 2 s) and their
// audio (50 packets/s each), on separate chunk streams whose chunks interleave, with chunk
// sizes 128 and 4096; then the same messages written one after another by our chunk writer.
// Each case is parsed in repeated passes; it prints the median and the best pass in MB/s of
// chunked input.

#include "platform/rtmp/ByteOrder.h"
#include "platform/rtmp/ChunkReader.h"
#include "platform/rtmp/ChunkWriter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <random>
#include <vector>

using namespace platform::rtmp;

namespace {

constexpr int kSeconds = 10;
constexpr int kPasses = 15;

// About 2.5 Mbit/s of video per stream: key frames near 120 kB, inter frames near 9 kB with
// some spread; audio packets of 20 ms (about 64 kbit/s). Stream s travels on chunk streams
// 6 + 2s (audio) and 7 + 2s (video), as a relaying server keeps them apart.
QList<Message> makeStreams(int streams)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> spread(-2000, 2000);
    QList<Message> messages;
    constexpr int fps = 30;
    std::vector<int> audioIndex(streams, 0);
    for (int frame = 0; frame < kSeconds * fps; ++frame) {
        const quint32 t = quint32(frame * 1000 / fps);
        for (int s = 0; s < streams; ++s) {
            const bool key = (frame + s * 7) % (2 * fps) == 0;
            const int size = key ? 120000 + spread(random) * 5 : 9000 + spread(random);
            messages.append({MessageType::Video, quint32(1 + s), t, QByteArray(size, char(key ? 0x17 : 0x27)),
                             quint32(7 + 2 * s)});
            while (audioIndex[s] * 20 <= int(t)) {
                messages.append({MessageType::Audio, quint32(1 + s), quint32(audioIndex[s] * 20),
                                 QByteArray(160, char(0xaf)), quint32(6 + 2 * s)});
                ++audioIndex[s];
            }
        }
    }
    return messages;
}

// Writes the messages as a server that interleaves chunk streams does: each chunk stream
// sends its messages in order, one chunk per turn, the chunk streams taking turns. Every
// message opens with a full (type 0) header, its other chunks with type 3.
QByteArray writeInterleaved(const QList<Message> &messages, quint32 chunkSize)
{
    struct Pending
    {
        Message message;
        qsizetype sent = 0;
    };
    std::vector<quint32> order;
    QHash<quint32, std::deque<Pending>> queues;
    for (const Message &m : messages) {
        if (!queues.contains(m.chunkStreamId))
            order.push_back(m.chunkStreamId);
        queues[m.chunkStreamId].push_back({m, 0});
    }
    QByteArray out;
    bool any = true;
    while (any) {
        any = false;
        for (quint32 csid : order) {
            std::deque<Pending> &queue = queues[csid];
            if (queue.empty())
                continue;
            any = true;
            Pending &p = queue.front();
            const Message &m = p.message;
            const bool extended = m.timestamp >= 0xFFFFFF;
            if (p.sent == 0) {
                out.append(char(csid));
                appendU24(out, extended ? 0xFFFFFF : m.timestamp);
                appendU24(out, quint32(m.payload.size()));
                out.append(char(m.type));
                appendU32Le(out, m.streamId);
            } else {
                out.append(char(0xC0 | csid));
            }
            if (extended)
                appendU32(out, m.timestamp);
            const qsizetype piece = std::min<qsizetype>(chunkSize, m.payload.size() - p.sent);
            out.append(m.payload.constData() + p.sent, piece);
            p.sent += piece;
            if (p.sent >= m.payload.size())
                queue.pop_front();
        }
    }
    return out;
}

QByteArray writeInOrder(const QList<Message> &messages, quint32 chunkSize)
{
    ChunkWriter writer;
    writer.setChunkSize(chunkSize);
    QByteArray bytes;
    for (const Message &m : messages)
        writer.write(m, bytes);
    return bytes;
}

void run(const char *what, const QByteArray &bytes, qsizetype messageCount, quint32 chunkSize)
{
    constexpr qsizetype readSize = 16 * 1024;   // what a socket read typically hands over
    std::vector<double> seconds;
    for (int pass = 0; pass < kPasses; ++pass) {
        qsizetype messages = 0;
        QElapsedTimer timer;
        timer.start();
        ChunkReader reader;
        reader.setChunkSize(chunkSize);
        for (qsizetype at = 0; at < bytes.size(); at += readSize) {
            reader.append(bytes.constData() + at, qMin(readSize, bytes.size() - at));
            while (auto m = reader.next())
                ++messages;
        }
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        if (reader.hasError() || messages != messageCount) {
            std::printf("%s: reader error after %lld of %lld messages: %s\n", what, (long long)messages,
                        (long long)messageCount, qPrintable(reader.error()));
            return;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    const double megabytes = double(bytes.size()) / 1e6;
    const double median = seconds[seconds.size() / 2];
    std::printf("%-12s chunk size %5u: %lld messages, %.1f MB per pass; median %6.0f MB/s (%4.0f x real time), "
                "best %6.0f MB/s\n",
                what, chunkSize, (long long)messageCount, megabytes, megabytes / median, kSeconds / median,
                megabytes / seconds.front());
}

} // namespace

int main()
{
    const QList<Message> messages = makeStreams(2);
    for (quint32 chunkSize : {128u, 4096u}) {
        run("interleaved", writeInterleaved(messages, chunkSize), messages.size(), chunkSize);
        run("in order", writeInOrder(messages, chunkSize), messages.size(), chunkSize);
    }
    return 0;
}
