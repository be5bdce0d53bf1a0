#pragma once

#include "platform/rtmp/Message.h"

#include <QHash>

namespace platform::rtmp {

// Splits messages into chunks and compresses their headers against the previous message on the
// same chunk stream: type 0 (full) for a new chunk stream, another message stream or a timestamp
// that goes back; type 1 (delta, length, type); type 2 (delta only); type 3 (nothing) for a
// message repeating the previous one's delta, length and type. Timestamps and deltas that do not
// fit 24 bits go into the extended timestamp field, which every chunk of the message repeats.
class ChunkWriter
{
public:
    static constexpr quint32 DefaultChunkSize = 128;

    void setChunkSize(quint32 size) { m_chunkSize = size == 0 ? DefaultChunkSize : size; }
    quint32 chunkSize() const { return m_chunkSize; }

    // The longest payload a chunk header can state (24 bits).
    static constexpr qsizetype MaxPayload = 0xFFFFFF;

    // Appends the chunks of `message` to `out`. A payload longer than MaxPayload cannot be
    // framed: nothing is written and the answer is false.
    bool write(const Message &message, QByteArray &out);

private:
    struct StreamState
    {
        quint32 streamId = 0;
        quint32 timestamp = 0;
        quint32 length = 0;
        quint32 delta = 0;
        quint8 type = 0;
        bool deltaKnown = false;    // the last header carried an explicit delta (type 1 or 2)
    };
    static void appendBasicHeader(QByteArray &out, int fmt, quint32 csid);

    quint32 m_chunkSize = DefaultChunkSize;
    QHash<quint32, StreamState> m_streams;
};

} // namespace platform::rtmp
