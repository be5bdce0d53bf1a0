#include "platform/rtmp/ChunkReader.h"

#include "platform/rtmp/ByteOrder.h"

namespace platform::rtmp {

void ChunkReader::append(const char *data, qsizetype size)
{
    if (hasError() || size <= 0)
        return;
    // Drop what has been parsed before growing the buffer, so it holds at most one
    // unparsed tail plus the new bytes.
    if (m_pos > 0 && (m_pos >= m_buffer.size() || m_pos > 64 * 1024)) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(data, size);
}

void ChunkReader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    m_buffer.clear();
    m_pos = 0;
    m_streams.clear();
    m_held = 0;
}

void ChunkReader::release(StreamState &st)
{
    m_held -= st.partial.capacity();
    st.partial = QByteArray();
    st.assembling = false;
}

void ChunkReader::abort(quint32 chunkStreamId)
{
    auto it = m_streams.find(chunkStreamId);
    if (it != m_streams.end())
        release(*it);
}

std::optional<Message> ChunkReader::next()
{
    std::optional<Message> done;
    while (!hasError() && !done && readChunk(done)) {
    }
    return done;
}

bool ChunkReader::readChunk(std::optional<Message> &done)
{
    const auto *p = reinterpret_cast<const uchar *>(m_buffer.constData()) + m_pos;
    const qsizetype avail = m_buffer.size() - m_pos;
    if (avail < 1)
        return false;

    const int fmt = p[0] >> 6;
    quint32 csid = p[0] & 0x3f;
    qsizetype at = 1;
    if (csid == 0) {
        if (avail < 2)
            return false;
        csid = 64 + p[1];
        at = 2;
    } else if (csid == 1) {
        if (avail < 3)
            return false;
        csid = 64 + p[1] + (quint32(p[2]) << 8);
        at = 3;
    }
    if (csid > m_limits.maxChunkStreamId) {
        fail(QStringLiteral("chunk stream id %1 out of range").arg(csid));
        return false;
    }

    static constexpr int headerSizes[] = {11, 7, 3, 0};
    const int headerSize = headerSizes[fmt];
    if (avail < at + headerSize)
        return false;

    auto it = m_streams.find(csid);
    if (it == m_streams.end()) {
        if (fmt != 0) {
            fail(QStringLiteral("chunk type %1 on chunk stream %2 without a previous header").arg(fmt).arg(csid));
            return false;
        }
        if (m_streams.size() >= m_limits.maxChunkStreams) {
            fail(QStringLiteral("too many chunk streams"));
            return false;
        }
    }
    // Scalars of the previous header only: copying the part-assembled payload would make every
    // append below copy it again.
    static const StreamState fresh;
    const StreamState &previous = it == m_streams.end() ? fresh : *it;

    const uchar *h = p + at;
    quint32 field = 0;
    bool extended = previous.extended;
    quint32 length = previous.length;
    quint8 type = previous.type;
    quint32 streamId = previous.streamId;
    if (fmt <= 2) {
        field = readU24(h);
        extended = field == ExtendedTimestampMarker;
    }
    if (fmt <= 1) {
        length = readU24(h + 3);
        type = h[6];
    }
    if (fmt == 0)
        streamId = readU32Le(h + 7);
    at += headerSize;
    if (extended) {
        if (avail < at + 4)
            return false;
        field = readU32(p + at);
        at += 4;
    }

    const bool continuation = fmt == 3 && previous.assembling;
    if (!continuation && length > m_limits.maxMessageLength) {
        fail(QStringLiteral("message of %1 bytes exceeds the limit").arg(length));
        return false;
    }
    const quint32 have = continuation ? quint32(previous.partial.size()) : 0;
    const quint32 piece = qMin(m_chunkSize, length - have);
    if (avail < at + qsizetype(piece))
        return false;

    // The whole chunk is here: commit the header and its payload.
    const quint32 previousTimestamp = previous.timestamp;
    const quint32 previousDelta = previous.delta;
    StreamState &st = it == m_streams.end() ? m_streams[csid] : *it;
    if (!continuation) {
        // A new message; a message cut short by a fresh header is dropped, as an Abort would.
        switch (fmt) {
        case 0:
            st.timestamp = field;
            st.delta = 0;
            break;
        case 1:
        case 2:
            st.delta = field;
            st.timestamp = previousTimestamp + field;
            break;
        default:
            // The header carries no delta of its own, except in the extended field when the
            // previous header used one: that field is this message's delta.
            if (extended)
                st.delta = field;
            st.timestamp = previousTimestamp + (extended ? field : previousDelta);
            break;
        }
        st.length = length;
        st.type = type;
        st.streamId = streamId;
        st.extended = extended;
        release(st);
        // Room for the announced length only up to a bound: a peer could announce large
        // messages on many chunk streams and never send them.
        st.partial.reserve(qMin<quint32>(length, 256 * 1024));
        m_held += st.partial.capacity();
        st.assembling = true;
    }
    const qsizetype roomBefore = st.partial.capacity();
    st.partial.append(reinterpret_cast<const char *>(p + at), piece);
    m_held += st.partial.capacity() - roomBefore;
    m_pos += at + piece;
    if (m_held > m_limits.maxHeldBytes) {
        fail(QStringLiteral("part-assembled messages hold more than %1 bytes").arg(m_limits.maxHeldBytes));
        return false;
    }

    if (quint32(st.partial.size()) >= st.length) {
        Message message;
        message.type = st.type;
        message.streamId = st.streamId;
        message.timestamp = st.timestamp;
        message.chunkStreamId = csid;
        m_held -= st.partial.capacity();
        message.payload = std::move(st.partial);
        st.partial = QByteArray();
        st.assembling = false;
        done = std::move(message);
    }
    return true;
}

} // namespace platform::rtmp
