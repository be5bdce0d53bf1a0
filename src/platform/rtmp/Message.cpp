#include "platform/rtmp/Message.h"

namespace platform::rtmp {

quint32 defaultChunkStream(const Message &message)
{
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
    if (message.type == MessageType::Audio)
        return (quint8(p[0]) >> 4) == 10;       // AAC
    return message.type == MessageType::Video && (quint8(p[0]) & 0x0f) == 7;     // AVC
}

bool isVideoKeyFrame(const Message &message)
{
    return message.type == MessageType::Video && !message.payload.isEmpty() && (quint8(message.payload[0]) >> 4) == 1
        && !isCodecHeader(message);
}

} // namespace platform::rtmp
