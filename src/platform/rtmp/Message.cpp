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

} // namespace platform::rtmp
