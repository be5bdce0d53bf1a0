#pragma once

#include <QByteArray>

namespace platform::amf {

// Appends big-endian numbers and raw bytes to a buffer. The buffer grows geometrically ahead of
// the bytes written and is cut to length when read through buffer(): appending byte by byte
// through QByteArray's own append costs several times more. A new buffer starts at the size of
// the last message written on the thread.
class ByteWriter
{
public:
    ByteWriter() = default;
    ~ByteWriter();
    ByteWriter(const ByteWriter &) = delete;
    ByteWriter &operator=(const ByteWriter &) = delete;

    void u8(quint8 v) { *grow(1) = char(v); }
    void u16(quint16 v);
    void s16(qint16 v) { u16(quint16(v)); }
    void u32(quint32 v);
    void f64(double v);
    void raw(const QByteArray &bytes) { raw(bytes.constData(), bytes.size()); }
    void raw(const char *data, qsizetype n);
    // Overwrites four bytes already written at `at` (a length known only after what follows it).
    void patchU32(qsizetype at, quint32 v);

    // The bytes written so far.
    const QByteArray &buffer() const;
    // Hands the bytes over and starts again empty.
    QByteArray take();
    qsizetype size() const { return m_size; }
    void truncate(qsizetype size);

private:
    // Makes room for n more bytes and returns where they go.
    char *grow(qsizetype n);

    mutable QByteArray m_bytes; // m_size bytes written, the rest room to grow
    qsizetype m_size = 0;
};

} // namespace platform::amf
