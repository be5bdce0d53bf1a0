#pragma once

#include <QByteArray>

namespace platform::media {

// The containers' fixed-width fields (FLV tag headers, AVC length prefixes) are big-endian and
// 1 to 4 bytes wide.
inline void appendBigEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

inline quint32 readBigEndian(const char *p, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(p[i]);
    return value;
}

} // namespace platform::media
