#pragma once

#include <QByteArray>
#include <QString>

namespace platform::amf {

// A bounded big-endian cursor over a byte range. Every read checks the bytes that remain and
// returns false, leaving the cursor where it was, when there are too few: callers never read
// past the end and never allocate for a length they have not checked with remaining().
class ByteReader
{
public:
    ByteReader() = default;     // empty
    // Reads data[begin, end); end < 0 means the end of data. Out-of-range bounds are clamped.
    explicit ByteReader(const QByteArray &data, qsizetype begin = 0, qsizetype end = -1);

    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_end - m_pos; }
    bool atEnd() const { return m_pos >= m_end; }

    bool peekU8(quint8 &out) const;
    bool readU8(quint8 &out);
    bool readU16(quint16 &out);
    bool readS16(qint16 &out);
    bool readU32(quint32 &out);
    bool readDouble(double &out);
    // Points `out` at the next `n` bytes (valid while the input lives) and skips them.
    bool readRaw(qsizetype n, const char *&out);
    // The next `n` bytes as UTF-8 text.
    bool readUtf8(qsizetype n, QString &out);
    bool readBytes(qsizetype n, QByteArray &out);

private:
    QByteArray m_data;          // keeps the input alive; shares the caller's buffer
    const char *m_bytes = nullptr;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
};

} // namespace platform::amf
