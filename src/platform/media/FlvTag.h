#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform::media {

// One tag of an FLV stream: what kind of payload it carries, when it plays and the payload
// itself. The payload of an audio or video tag is exactly the body of an RTMP audio (8) or video
// (9) message, so tags move between files and live streams without repacking.
struct FlvTag
{
    enum class Type : quint8 { Audio = 8, Video = 9, Script = 18 };

    Type type = Type::Audio;
    quint32 timestampMs = 0;    // 32 bits: the low 24 bits plus the extension byte on disk
    QByteArray payload;

    bool operator==(const FlvTag &) const = default;
};

} // namespace platform::media
