#include "platform/amf/ByteWriter.h"

#include <algorithm>
#include <cstring>

namespace platform::amf {

char *ByteWriter::grow(qsizetype n)
{
    const qsizetype at = m_size;
    if (at + n > m_bytes.size())
        m_bytes.resize(std::max({qsizetype(256), at + n, 2 * m_bytes.size()}));
    m_size += n;
    return m_bytes.data() + at;
}

const QByteArray &ByteWriter::buffer() const
{
    if (m_bytes.size() != m_size)
        m_bytes.resize(m_size);
    return m_bytes;
}

QByteArray ByteWriter::take()
{
    buffer();
    m_size = 0;
    return std::exchange(m_bytes, QByteArray());
}

void ByteWriter::truncate(qsizetype size)
{
    m_size = std::clamp<qsizetype>(size, 0, m_size);
}

void ByteWriter::raw(const char *data, qsizetype n)
{
    if (n > 0)
        std::memcpy(grow(n), data, size_t(n));
}

void ByteWriter::u16(quint16 v)
{
    char *p = grow(2);
    p[0] = char(v >> 8);
    p[1] = char(v);
}

void ByteWriter::u32(quint32 v)
{
    char *p = grow(4);
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

void ByteWriter::patchU32(qsizetype at, quint32 v)
{
    if (at < 0 || at + 4 > m_size)
        return;
    char *p = m_bytes.data() + at;
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

void ByteWriter::f64(double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char *p = grow(8);
    for (int i = 7; i >= 0; --i) {
        p[i] = char(bits & 0xff);
        bits >>= 8;
    }
}

} // namespace platform::amf
