#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform::rtmp {

// A 24-bit timestamp field holding this value says that a 32-bit extended timestamp follows.
constexpr quint32 ExtendedTimestampMarker = 0xFFFFFF;

// Big-endian and little-endian field helpers for the RTMP wire format.
inline quint32 readU24(const uchar *p) { return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2]; }
inline quint32 readU32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}
inline quint16 readU16(const uchar *p) { return quint16((p[0] << 8) | p[1]); }
// The message stream id is the one little-endian field of the chunk header.
inline quint32 readU32Le(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

inline void appendU16(QByteArray &out, quint32 v)
{
    out.append(char(v >> 8));
    out.append(char(v));
}
inline void appendU24(QByteArray &out, quint32 v)
{
    out.append(char(v >> 16));
    out.append(char(v >> 8));
    out.append(char(v));
}
inline void appendU32(QByteArray &out, quint32 v)
{
    out.append(char(v >> 24));
    out.append(char(v >> 16));
    out.append(char(v >> 8));
    out.append(char(v));
}
inline void appendU32Le(QByteArray &out, quint32 v)
{
    out.append(char(v));
    out.append(char(v >> 8));
    out.append(char(v >> 16));
    out.append(char(v >> 24));
}

} // namespace platform::rtmp
