#pragma once

#include <QByteArray>

namespace platform::amf {

// Appends big-endian numbers and raw bytes to a buffer it owns or to one it is given (the AMF0
// writer lends its buffer to the AMF3 writer for the avmplus switch).
class ByteWriter
{
public:
    ByteWriter() : m_out(&m_own) {}
    explicit ByteWriter(QByteArray *target) : m_out(target) {}
    ByteWriter(const ByteWriter &) = delete;
    ByteWriter &operator=(const ByteWriter &) = delete;

    void u8(quint8 v) { m_out->append(char(v)); }
    void u16(quint16 v);
    void s16(qint16 v) { u16(quint16(v)); }
    void u32(quint32 v);
    void f64(double v);
    void raw(const QByteArray &bytes) { m_out->append(bytes); }
    void raw(const char *data, qsizetype n) { m_out->append(data, n); }

    QByteArray &buffer() { return *m_out; }
    const QByteArray &buffer() const { return *m_out; }
    qsizetype size() const { return m_out->size(); }
    void truncate(qsizetype size) { m_out->truncate(size); }

private:
    QByteArray m_own;
    QByteArray *m_out;
};

} // namespace platform::amf
