#pragma once

#include "platform/rtmp/Message.h"

#include <optional>

namespace platform::rtmp {

// User control event types (message type 4).
namespace UserControlEvent {
constexpr quint16 StreamBegin = 0;
constexpr quint16 StreamEof = 1;
constexpr quint16 StreamDry = 2;
constexpr quint16 SetBufferLength = 3;
constexpr quint16 StreamIsRecorded = 4;
constexpr quint16 PingRequest = 6;
constexpr quint16 PingResponse = 7;
} // namespace UserControlEvent

// Set Peer Bandwidth limit types.
namespace BandwidthLimit {
constexpr quint8 Hard = 0;
constexpr quint8 Soft = 1;
constexpr quint8 Dynamic = 2;
} // namespace BandwidthLimit

// A decoded user control event: `value` is the stream id for the stream events and the
// timestamp for pings; `bufferMs` belongs to Set Buffer Length.
struct UserControl
{
    quint16 event = 0;
    quint32 value = 0;
    quint32 bufferMs = 0;
};

// Builders and parsers of the protocol control messages. They travel on chunk stream 2 and
// message stream 0.
namespace ControlMessages {
Message setChunkSize(quint32 size);
Message abort(quint32 chunkStreamId);
Message acknowledgement(quint32 sequenceNumber);
Message windowAckSize(quint32 size);
Message setPeerBandwidth(quint32 size, quint8 limitType);
Message userControl(const UserControl &event);

// The 32-bit value of a Set Chunk Size, Abort, Acknowledgement or Window Acknowledgement Size
// message, or nothing when the body is too short.
std::optional<quint32> readU32Body(const Message &message);
std::optional<UserControl> readUserControl(const Message &message);
// Whether two control messages are of one kind (the same type, and for user control events the
// same event): of protocol replies of one kind only the latest matters.
bool sameKind(const Message &a, const Message &b);
} // namespace ControlMessages

} // namespace platform::rtmp
