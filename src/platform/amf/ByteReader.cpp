/*
 * Decodes big-endian values from a byte range through one cursor, m_pos, which moves forward only
 * and never passes m_end. A read first checks that enough bytes remain and, on failure, changes
 * neither the cursor nor its output. Text and byte-array reads both rest on readRaw for the check
 * and the advance.
 */
#include "platform/amf/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace platform::amf {

ByteReader::ByteReader(const QByteArray &data, qsizetype begin, qsizetype end)
    : m_data(data), m_bytes(m_data.constData())
{
    const qsizetype size = m_data.size();
    // The end is settled first because begin is clamped against it: with 10 bytes, begin 12 and
    // end 20 both become 10, which leaves an empty reader.
    m_end = end < 0 ? size : std::min(end, size);
    m_pos = std::clamp<qsizetype>(begin, 0, m_end);
}

bool ByteReader::peekU8(quint8 &out) const
{
    if (m_pos >= m_end)
        return false;
    out = quint8(m_bytes[m_pos]);
    return true;
}

bool ByteReader::readU8(quint8 &out)
{
    if (!peekU8(out))
        return false;
    ++m_pos;
    return true;
}

bool ByteReader::readU16(quint16 &out)
{
    if (remaining() < 2)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(m_bytes + m_pos);
    out = quint16((p[0] << 8) | p[1]);
    m_pos += 2;
    return true;
}

bool ByteReader::readS16(qint16 &out)
{
    quint16 u = 0;
    if (!readU16(u))
        return false;
    // Same bits, read as signed: FF FE arrives as 65534 and becomes -2.
    out = qint16(u);
    return true;
}

bool ByteReader::readU32(quint32 &out)
{
    if (remaining() < 4)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(m_bytes + m_pos);
    out = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    m_pos += 4;
    return true;
}

bool ByteReader::readDouble(double &out)
{
    if (remaining() < 8)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(m_bytes + m_pos);
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | p[i];
    std::memcpy(&out, &bits, sizeof out);
    m_pos += 8;
    return true;
}

bool ByteReader::readRaw(qsizetype n, const char *&out)
{
    // A negative n would pass the upper check and move the cursor backwards.
    if (n < 0 || n > remaining())
        return false;
    out = m_bytes + m_pos;
    m_pos += n;
    return true;
}

bool ByteReader::readUtf8(qsizetype n, QString &out)
{
    const char *p = nullptr;
    if (!readRaw(n, p))
        return false;
    out = QString::fromUtf8(p, n);
    return true;
}

bool ByteReader::readBytes(qsizetype n, QByteArray &out)
{
    const char *p = nullptr;
    if (!readRaw(n, p))
        return false;
    out = QByteArray(p, n);
    return true;
}

} // namespace platform::amf
