/*
 * Picks the chunk stream for a message and classifies audio and video messages by the first two
 * bytes of their payload. For video, the high half of byte 0 is the frame type and the low half
 * the codec; byte 1 tells headers from pictures. With H.264, 17 00 (hex) is a codec header, 17 01
 * a key frame and 17 02 the end of sequence.
 */
#include "platform/rtmp/Message.h"

namespace platform::rtmp {

namespace {
constexpr quint8 kAvc = 7;
constexpr quint8 kAvcNalu = 1;
constexpr quint8 kAvcEndOfSequence = 2;

// Reads byte 0 unchecked: callers must have ruled out an empty payload.
bool isAvc(const QByteArray &payload) { return (quint8(payload[0]) & 0x0f) == kAvc; }
} // namespace

quint32 defaultChunkStream(const Message &message)
{
    // Ids 0 and 1 both count as unset and fall through to the choice by type.
    if (message.chunkStreamId >= 2)
        return message.chunkStreamId;
    switch (message.type) {
    case MessageType::SetChunkSize:
    case MessageType::Abort:
    case MessageType::Acknowledgement:
    case MessageType::UserControl:
    case MessageType::WindowAckSize:
    case MessageType::SetPeerBandwidth:
        return ChunkStream::Control;
    case MessageType::Audio:
        return ChunkStream::Audio;
    case MessageType::Video:
        return ChunkStream::Video;
    case MessageType::SharedObjectAmf0:
    case MessageType::SharedObjectAmf3:
        return ChunkStream::SharedObject;
    default:
        return message.streamId == 0 ? ChunkStream::Command : ChunkStream::StreamCommand;
    }
}

bool isCodecHeader(const Message &message)
{
    const QByteArray &p = message.payload;
    if (p.size() < 2 || p[1] != 0)
        return false;
    // The cast matters where char is signed: AF (hex) must shift down to 10, not to a negative
    // number.
    if (message.type == MessageType::Audio)
        return (quint8(p[0]) >> 4) == 10;       // AAC
    return message.type == MessageType::Video && isAvc(p);
}

bool isVideoKeyFrame(const Message &message)
{
    const QByteArray &p = message.payload;
    if (message.type != MessageType::Video || p.isEmpty() || (quint8(p[0]) >> 4) != 1)
        return false;
    // H.264's sequence header and end of sequence carry the key frame type too: only its NAL
    // units are pictures.
    return !isAvc(p) || (p.size() >= 2 && quint8(p[1]) == kAvcNalu);
}

bool isVideoEndOfSequence(const Message &message)
{
    const QByteArray &p = message.payload;
    return message.type == MessageType::Video && p.size() >= 2 && isAvc(p) && quint8(p[1]) == kAvcEndOfSequence;
}

} // namespace platform::rtmp
