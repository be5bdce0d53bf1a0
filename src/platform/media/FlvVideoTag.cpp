/*
 * Converts between the video tag structure and its bytes. One byte holds the frame type above the
 * codec id, so an H.264 key frame starts with 0x17. H.264 adds four more header bytes, a packet
 * type and a big-endian time offset, and both directions branch on the codec for them.
 */
#include "platform/media/FlvVideoTag.h"

#include <algorithm>

namespace platform::media {

namespace {
// The range of a signed 24-bit number.
constexpr qint32 kMinCompositionTime = -(1 << 23);
constexpr qint32 kMaxCompositionTime = (1 << 23) - 1;
}

QByteArray FlvVideoTag::pack() const
{
    QByteArray out;
    const bool avc = codec == Codec::Avc;
    out.reserve(data.size() + (avc ? 5 : 1));
    out.append(char((quint8(frameType) << 4) | (quint8(codec) & 0x0f)));
    if (avc) {
        // Out-of-range offsets are clamped rather than wrapped into a different sign.
        const qint32 ct = std::clamp(compositionTimeMs, kMinCompositionTime, kMaxCompositionTime);
        // Keeps the low 24 bits of the two's complement form: -40 becomes 0xffffd8.
        const quint32 bits = quint32(ct) & 0xffffff;
        out.append(char(avcPacketType));
        out.append(char(bits >> 16));
        out.append(char(bits >> 8));
        out.append(char(bits));
    }
    out.append(data);
    return out;
}

std::optional<FlvVideoTag> FlvVideoTag::unpack(QByteArrayView body)
{
    if (body.isEmpty())
        return std::nullopt;
    const quint8 flags = quint8(body[0]);
    FlvVideoTag tag;
    tag.frameType = FrameType(flags >> 4);
    tag.codec = Codec(flags & 0x0f);
    qsizetype offset = 1;
    if (tag.codec == Codec::Avc) {
        // Exactly five bytes are accepted and leave the data empty.
        if (body.size() < 5)
            return std::nullopt;
        tag.avcPacketType = AvcPacketType(quint8(body[1]));
        quint32 bits = (quint32(quint8(body[2])) << 16) | (quint32(quint8(body[3])) << 8) | quint8(body[4]);
        // Bit 23 is the sign: 0xffffd8 becomes 0xffffffd8, which is -40 again.
        if (bits & 0x800000)
            bits |= 0xff000000;     // sign-extend the 24-bit offset
        tag.compositionTimeMs = qint32(bits);
        offset = 5;
    }
    tag.data = body.sliced(offset).toByteArray();
    return tag;
}

} // namespace platform::media
