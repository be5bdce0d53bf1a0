#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace platform::media {

// The body of an FLV video tag (and of an RTMP video message): frame type and codec id in one
// byte, then for H.264 the AVC packet type and a signed 24-bit composition time offset, then the
// codec's data. VP6's size-adjustment byte (and VP6 alpha's offset) stay at the front of `data`,
// where the VP6 decoder expects them.
struct FlvVideoTag
{
    enum class FrameType : quint8 {
        Key = 1,
        Inter = 2,
        DisposableInter = 3,
        GeneratedKey = 4,
        Command = 5,        // video info / command frame: carries no picture
    };
    enum class Codec : quint8 {
        Jpeg = 1,
        SorensonH263 = 2,
        ScreenVideo = 3,
        Vp6 = 4,
        Vp6Alpha = 5,
        ScreenVideo2 = 6,
        Avc = 7,
    };
    enum class AvcPacketType : quint8 { SequenceHeader = 0, Nalu = 1, EndOfSequence = 2 };

    FrameType frameType = FrameType::Key;
    Codec codec = Codec::Avc;
    AvcPacketType avcPacketType = AvcPacketType::Nalu;  // H.264 only
    qint32 compositionTimeMs = 0;                       // H.264 only; -8388608 .. 8388607
    QByteArray data;

    bool isKeyFrame() const { return frameType == FrameType::Key || frameType == FrameType::GeneratedKey; }
    bool isAvcSequenceHeader() const
    {
        return codec == Codec::Avc && avcPacketType == AvcPacketType::SequenceHeader;
    }

    QByteArray pack() const;
    // Empty input, or H.264 shorter than its five header bytes, gives nothing.
    static std::optional<FlvVideoTag> unpack(QByteArrayView body);

    bool operator==(const FlvVideoTag &) const = default;
};

} // namespace platform::media
