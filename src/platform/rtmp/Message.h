#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform::rtmp {

// RTMP message type ids.
namespace MessageType {
constexpr quint8 SetChunkSize = 1;
constexpr quint8 Abort = 2;
constexpr quint8 Acknowledgement = 3;
constexpr quint8 UserControl = 4;
constexpr quint8 WindowAckSize = 5;
constexpr quint8 SetPeerBandwidth = 6;
constexpr quint8 Audio = 8;
constexpr quint8 Video = 9;
constexpr quint8 DataAmf3 = 15;
constexpr quint8 SharedObjectAmf3 = 16;
constexpr quint8 CommandAmf3 = 17;
constexpr quint8 DataAmf0 = 18;
constexpr quint8 SharedObjectAmf0 = 19;
constexpr quint8 CommandAmf0 = 20;
constexpr quint8 Aggregate = 22;
} // namespace MessageType

// Chunk stream ids this side writes on. Each kind of traffic keeps its own chunk stream so that
// header compression works and a large video frame does not hold up a command.
namespace ChunkStream {
constexpr quint32 Control = 2;     // protocol control and user control messages
constexpr quint32 Command = 3;     // commands on stream 0 (connect, calls, results)
constexpr quint32 StreamCommand = 4; // commands and data on media streams
constexpr quint32 Audio = 6;
constexpr quint32 Video = 7;
constexpr quint32 SharedObject = 5;
} // namespace ChunkStream

// One whole RTMP message. `chunkStreamId` is where it travels: 0 lets the writer pick by type.
struct Message
{
    quint8 type = 0;
    quint32 streamId = 0;
    quint32 timestamp = 0;
    QByteArray payload;
    quint32 chunkStreamId = 0;

    bool operator==(const Message &other) const
    {
        return type == other.type && streamId == other.streamId && timestamp == other.timestamp
            && payload == other.payload;
    }
};

// The chunk stream a message goes on when its sender left `chunkStreamId` at 0.
quint32 defaultChunkStream(const Message &message);

// Media messages as servers and publishers tell them apart (the first bytes of the FLV body):
// the AAC or AVC sequence header, which a player needs before anything else of the stream; a
// video key frame, where a player can start; and the AVC end of sequence, which a publisher
// sends when its camera leaves the stream (it carries the key frame type but no picture).
bool isCodecHeader(const Message &message);
bool isVideoKeyFrame(const Message &message);
bool isVideoEndOfSequence(const Message &message);

} // namespace platform::rtmp
