// Measures how fast the RTMP chunk reader reassembles a 10-second 720p-like live stream:
// 30 fps video with a key frame every 2 s plus 50 packets/s of audio, written by our chunk
// writer with chunk sizes 128 and 4096. Prints MB/s of chunked input parsed.

#include "platform/rtmp/ChunkReader.h"
#include "platform/rtmp/ChunkWriter.h"

#include <QElapsedTimer>

#include <cstdio>
#include <random>

using namespace platform::rtmp;

namespace {

// About 2.5 Mbit/s of video: key frames near 120 kB, inter frames near 9 kB with some spread.
QList<Message> makeStream()
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> spread(-2000, 2000);
    QList<Message> messages;
    constexpr int seconds = 10;
    constexpr int fps = 30;
    int audioIndex = 0;
    for (int frame = 0; frame < seconds * fps; ++frame) {
        const quint32 t = quint32(frame * 1000 / fps);
        const bool key = frame % (2 * fps) == 0;
        const int size = key ? 120000 + spread(random) * 5 : 9000 + spread(random);
        Message video;
        video.type = MessageType::Video;
        video.streamId = 1;
        video.timestamp = t;
        video.payload = QByteArray(size, char(key ? 0x17 : 0x27));
        messages.append(video);
        // Audio packets (20 ms, about 64 kbit/s) up to this frame's time.
        while (audioIndex * 20 <= int(t)) {
            Message audio;
            audio.type = MessageType::Audio;
            audio.streamId = 1;
            audio.timestamp = quint32(audioIndex * 20);
            audio.payload = QByteArray(160, char(0xaf));
            messages.append(audio);
            ++audioIndex;
        }
    }
    return messages;
}

void run(const QList<Message> &messages, quint32 chunkSize)
{
    ChunkWriter writer;
    writer.setChunkSize(chunkSize);
    QByteArray bytes;
    for (const Message &m : messages)
        writer.write(m, bytes);

    constexpr int rounds = 20;
    constexpr qsizetype readSize = 16 * 1024;   // what a socket read typically hands over
    qint64 payload = 0;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round) {
        ChunkReader reader;
        reader.setChunkSize(chunkSize);
        for (qsizetype at = 0; at < bytes.size(); at += readSize) {
            reader.append(bytes.constData() + at, qMin(readSize, bytes.size() - at));
            while (auto m = reader.next())
                payload += m->payload.size();
        }
        if (reader.hasError()) {
            std::printf("reader error: %s\n", qPrintable(reader.error()));
            return;
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double megabytes = double(bytes.size()) * rounds / 1e6;
    std::printf("chunk size %5u: %zu messages, %.1f MB chunked per pass, parsed at %.0f MB/s "
                "(%.0f x real time)\n",
                chunkSize, size_t(messages.size()), double(bytes.size()) / 1e6, megabytes / seconds,
                rounds * 10.0 / seconds);
    if (payload <= 0)
        std::printf("no payload\n");
}

} // namespace

int main()
{
    const QList<Message> messages = makeStream();
    for (quint32 chunkSize : {128u, 4096u})
        run(messages, chunkSize);
    return 0;
}
