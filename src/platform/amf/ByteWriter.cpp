#include "platform/amf/ByteWriter.h"

#include <algorithm>
#include <cstring>

namespace platform::amf {

namespace {
// The size of the last message this thread wrote. Messages of one kind follow each other (a
// stream of events, of shared-object changes), so the next buffer starts that large and is
// allocated once instead of growing from a small start through a chain of copies.
thread_local qsizetype t_lastSize = 0;
constexpr qsizetype kSmallest = 256;
} // namespace

ByteWriter::~ByteWriter()
{
    if (m_size > 0)
        t_lastSize = m_size;
}

char *ByteWriter::grow(qsizetype n)
{
    const qsizetype at = m_size;
    if (at + n > m_bytes.size()) {
        const qsizetype first = m_bytes.isEmpty() ? t_lastSize + t_lastSize / 8 : 0;
        m_bytes.resize(std::max({kSmallest, first, at + n, 2 * m_bytes.size()}));
    }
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
    t_lastSize = m_size;
    buffer();
    // A buffer sized for a larger message before gives back what this one does not use.
    if (m_bytes.capacity() > 2 * m_size + 4096)
        m_bytes.squeeze();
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
