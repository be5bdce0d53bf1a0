#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace platform::media {

// H.264 NAL units between the two framings: the start-code stream an encoder writes and the
// length-prefixed form FLV carries, with the decoder configuration record that FLV sends once
// as the stream's sequence header.
class AvcNalUnits
{
public:
    // The units of a start-code stream (00 00 01 or 00 00 00 01 before each), without the codes.
    static QList<QByteArrayView> split(QByteArrayView annexB);
    // Each unit with a 4-byte big-endian length in front.
    static QByteArray toLengthPrefixed(QByteArrayView annexB);
    // The decoder configuration record from the encoder's parameter sets (start-code stream
    // holding at least one SPS and one PPS); empty when either is missing.
    static QByteArray configurationRecord(QByteArrayView annexBHeaders);
    // Whether a length-prefixed access unit holds an IDR slice.
    static bool hasIdr(QByteArrayView lengthPrefixed);

    static int type(QByteArrayView unit) { return unit.isEmpty() ? -1 : (quint8(unit[0]) & 0x1f); }
};

} // namespace platform::media
