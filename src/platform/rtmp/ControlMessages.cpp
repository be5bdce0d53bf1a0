/*
 * Packs protocol control messages into big-endian bodies and reads them back. The builders all end
 * in one helper that puts the message on the control chunk stream and leaves message stream and
 * timestamp at 0. The readers check the body length before they touch a byte and return nothing
 * for a short body; they do not look at the message type, so the caller must have chosen the right
 * reader.
 */
#include "platform/rtmp/ControlMessages.h"

#include "platform/rtmp/ByteOrder.h"

namespace platform::rtmp::ControlMessages {

namespace {
Message control(quint8 type, QByteArray body)
{
    Message m;
    m.type = type;
    m.payload = std::move(body);
    m.chunkStreamId = ChunkStream::Control;
    return m;
}

Message u32Message(quint8 type, quint32 value)
{
    QByteArray body;
    appendU32(body, value);
    return control(type, body);
}
} // namespace

// The top bit of the size field has to be zero on the wire, hence the mask.
Message setChunkSize(quint32 size) { return u32Message(MessageType::SetChunkSize, size & 0x7fffffff); }
Message abort(quint32 chunkStreamId) { return u32Message(MessageType::Abort, chunkStreamId); }
Message acknowledgement(quint32 sequenceNumber) { return u32Message(MessageType::Acknowledgement, sequenceNumber); }
Message windowAckSize(quint32 size) { return u32Message(MessageType::WindowAckSize, size); }

Message setPeerBandwidth(quint32 size, quint8 limitType)
{
    QByteArray body;
    appendU32(body, size);
    body.append(char(limitType));
    return control(MessageType::SetPeerBandwidth, body);
}

// The body is 6 bytes, a 2-byte event and a 4-byte value, or 10 with the buffer length.
Message userControl(const UserControl &event)
{
    QByteArray body;
    appendU16(body, event.event);
    appendU32(body, event.value);
    if (event.event == UserControlEvent::SetBufferLength)
        appendU32(body, event.bufferMs);
    return control(MessageType::UserControl, body);
}

// Bytes past the fourth are ignored, so this also reads the size of a Set Peer Bandwidth body,
// whose fifth byte is the limit type.
std::optional<quint32> readU32Body(const Message &message)
{
    if (message.payload.size() < 4)
        return std::nullopt;
    return readU32(reinterpret_cast<const uchar *>(message.payload.constData()));
}

std::optional<UserControl> readUserControl(const Message &message)
{
    const auto *p = reinterpret_cast<const uchar *>(message.payload.constData());
    if (message.payload.size() < 2)
        return std::nullopt;
    UserControl event;
    event.event = readU16(p);
    // Every known event carries at least one 32-bit value; some servers send short bodies for
    // events they do not use, which are passed on with value 0.
    if (message.payload.size() >= 6)
        event.value = readU32(p + 2);
    else if (event.event <= UserControlEvent::PingResponse)
        return std::nullopt;
    // The buffer length sits behind event (2 bytes) and value (4 bytes), so it starts at offset 6
    // and needs a body of 10.
    if (event.event == UserControlEvent::SetBufferLength) {
        if (message.payload.size() < 10)
            return std::nullopt;
        event.bufferMs = readU32(p + 6);
    }
    return event;
}

bool sameKind(const Message &a, const Message &b)
{
    if (a.type != b.type || a.streamId != b.streamId)
        return false;
    if (a.type != MessageType::UserControl)
        return true;
    // The event type is compared as its two raw bytes. A body too short to hold one matches
    // nothing, not even an equal message.
    return a.payload.size() >= 2 && b.payload.size() >= 2 && a.payload.left(2) == b.payload.left(2);
}

} // namespace platform::rtmp::ControlMessages
