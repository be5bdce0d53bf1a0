/*
 * Splits a message into chunks appended to the caller's buffer, leaving out header fields the peer
 * already knows from the chunk stream's previous message. The per-stream state mirrors the peer's
 * memory, so output must reach it complete and in the order of the `write` calls.
 */
#include "platform/rtmp/ChunkWriter.h"

#include "platform/rtmp/ByteOrder.h"

namespace platform::rtmp {

void ChunkWriter::appendBasicHeader(QByteArray &out, int fmt, quint32 csid)
{
    if (csid < 64) {
        out.append(char((fmt << 6) | csid));
    } else if (csid < 64 + 256) {
        out.append(char(fmt << 6));
        out.append(char(csid - 64));
    } else {
        // The low byte goes first: id 400 leaves 336, sent as 0x50 then 0x01, read back as 64 + 80
        // + 256.
        out.append(char((fmt << 6) | 1));
        const quint32 rest = csid - 64;
        out.append(char(rest & 0xff));
        out.append(char(rest >> 8));
    }
}

bool ChunkWriter::write(const Message &message, QByteArray &out)
{
    // Its length would be cut to 24 bits, and the peer would read the rest as chunk headers.
    if (message.payload.size() > MaxPayload)
        return false;
    const quint32 csid = defaultChunkStream(message);
    const auto length = quint32(message.payload.size());
    auto it = m_streams.find(csid);
    const bool known = it != m_streams.end();
    StreamState &st = known ? *it : m_streams[csid];

    int fmt = 0;
    quint32 field = message.timestamp;      // timestamp (type 0) or delta (types 1-3)
    // A delta cannot be negative, so a timestamp that goes backwards needs a full header, as does
    // a changed message stream id.
    if (known && st.streamId == message.streamId && message.timestamp >= st.timestamp) {
        const quint32 delta = message.timestamp - st.timestamp;
        field = delta;
        if (length != st.length || message.type != st.type)
            fmt = 1;
        else if (!st.deltaKnown || delta != st.delta)
            fmt = 2;
        else
            fmt = 3;
        st.delta = delta;
        st.deltaKnown = true;
    } else {
        // After a full header no delta counts as known, so the next message states its own, even
        // when it is 0.
        st.delta = 0;
        st.deltaKnown = false;
    }
    st.streamId = message.streamId;
    st.timestamp = message.timestamp;
    st.length = length;
    st.type = message.type;

    // A field equal to the marker must go extended too, or the peer would read four bytes that
    // were never sent.
    const bool extended = field >= ExtendedTimestampMarker;
    const quint32 chunks = length == 0 ? 1 : (length + m_chunkSize - 1) / m_chunkSize;
    // Many small messages often go into one buffer: reserving only what this one needs would
    // copy the whole buffer on every call.
    const qsizetype needed = out.size() + length + 18 + qsizetype(chunks) * (extended ? 8 : 4);
    if (needed > out.capacity())
        out.reserve(qMax(needed, 2 * out.capacity()));

    appendBasicHeader(out, fmt, csid);
    if (fmt <= 2)
        appendU24(out, extended ? ExtendedTimestampMarker : field);
    if (fmt <= 1) {
        appendU24(out, length);
        out.append(char(message.type));
    }
    if (fmt == 0)
        appendU32Le(out, message.streamId);
    if (extended)
        appendU32(out, field);

    const char *data = message.payload.constData();
    quint32 written = 0;
    while (true) {
        const quint32 piece = qMin(m_chunkSize, length - written);
        out.append(data + written, piece);
        written += piece;
        if (written >= length)
            break;
        appendBasicHeader(out, 3, csid);
        // Continuation chunks repeat the extended field: the reader expects it after each type 3
        // header while the stream's last header used it.
        if (extended)
            appendU32(out, field);
    }
    return true;
}

} // namespace platform::rtmp
