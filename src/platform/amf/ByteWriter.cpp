#include "platform/amf/ByteWriter.h"

#include <cstring>

namespace platform::amf {

void ByteWriter::u16(quint16 v)
{
    const char b[2] = {char(v >> 8), char(v)};
    m_out->append(b, 2);
}

void ByteWriter::u32(quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    m_out->append(b, 4);
}

void ByteWriter::f64(double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    for (int i = 7; i >= 0; --i) {
        b[i] = char(bits & 0xff);
        bits >>= 8;
    }
    m_out->append(b, 8);
}

} // namespace platform::amf
