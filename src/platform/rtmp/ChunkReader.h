#pragma once

#include "platform/rtmp/Message.h"

#include <QHash>
#include <QString>

#include <optional>

namespace platform::rtmp {

// Bounds on what a peer may make us hold. A peer that passes one is in error.
struct Limits
{
    quint32 maxMessageLength = 16 * 1024 * 1024;
    quint32 maxChunkStreamId = 65599;       // the largest the 3-byte basic header can name
    int maxChunkStreams = 1024;             // chunk streams alive at once
    // Bytes of part-assembled messages held across all chunk streams together: room for a
    // couple of the largest messages, far from what every chunk stream could claim.
    qint64 maxHeldBytes = 48 * 1024 * 1024;
};

// Reassembles messages from chunks. Bytes go in with `append`; `next` returns the next whole
// message, parsing no further than that message's last chunk so that a Set Chunk Size or Abort
// can take effect before the following chunk is read.
class ChunkReader
{
public:
    static constexpr quint32 DefaultChunkSize = 128;

    explicit ChunkReader(Limits limits = {}) : m_limits(limits) {}

    void setChunkSize(quint32 size) { m_chunkSize = size; }
    quint32 chunkSize() const { return m_chunkSize; }

    void append(const char *data, qsizetype size);
    // The next whole message, or nothing when more bytes are needed or the input is in error.
    std::optional<Message> next();
    // Drops the part-assembled message of a chunk stream (the Abort message).
    void abort(quint32 chunkStreamId);

    bool hasError() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Bytes held but not parsed yet.
    qsizetype buffered() const { return m_buffer.size() - m_pos; }
    // Room taken by part-assembled messages across all chunk streams.
    qint64 heldBytes() const { return m_held; }
    // Whether some chunk stream is in the middle of a message.
    bool isAssembling() const { return m_held > 0; }

private:
    struct StreamState
    {
        quint32 streamId = 0;
        quint32 timestamp = 0;      // of the message being assembled or the last one
        quint32 delta = 0;
        quint32 length = 0;
        quint8 type = 0;
        bool extended = false;      // the last header used the extended timestamp field
        QByteArray partial;         // payload received so far
        bool assembling = false;
    };
    // Parses one chunk; returns false when it needs more bytes or failed.
    bool readChunk(std::optional<Message> &done);
    void fail(const QString &why);
    // Drops a chunk stream's part-assembled payload and the room it took.
    void release(StreamState &st);

    Limits m_limits;
    quint32 m_chunkSize = DefaultChunkSize;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    QHash<quint32, StreamState> m_streams;
    QString m_error;
    qint64 m_held = 0;
};

} // namespace platform::rtmp
