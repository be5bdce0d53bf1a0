/*
 * Converts H.264 data from the Annex B form, where start codes separate the units, to the
 * length-prefixed form and the decoder configuration record used in FLV. split() finds the units
 * for both conversions, while hasIdr() reads data that is already length-prefixed. The views from
 * split() point into the caller's bytes and must not outlive them.
 */
#include "platform/media/AvcNalUnits.h"

#include "platform/rtmp/ByteOrder.h"

namespace platform::media {

QList<QByteArrayView> AvcNalUnits::split(QByteArrayView data)
{
    QList<QByteArrayView> units;
    const qsizetype n = data.size();
    qsizetype start = -1;
    qsizetype i = 0;
    while (i + 2 < n) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            // In 00 00 00 01 67 42 00 00 01 68 the first code is found at 1 and the next at 6,
            // which gives the unit 67 42. Bytes before the first code are ignored.
            if (start >= 0) {
                qsizetype end = i;
                // A NAL unit does not end in a zero byte, so this takes off only padding.
                while (end > start && data[end - 1] == 0)   // trailing zero of a 4-byte code
                    --end;
                units.append(data.sliced(start, end - start));
            }
            i += 3;
            start = i;
        } else {
            ++i;
        }
    }
    // The last unit has no code after it and runs to the end of the data.
    if (start >= 0 && start < n)
        units.append(data.sliced(start));
    return units;
}

QByteArray AvcNalUnits::toLengthPrefixed(QByteArrayView annexB)
{
    QByteArray out;
    out.reserve(annexB.size() + 16);
    for (const QByteArrayView unit : split(annexB)) {
        // Two start codes in a row give an empty unit; written out, its zero length would make
        // hasIdr() stop there.
        if (unit.isEmpty())
            continue;
        rtmp::appendU32(out, quint32(unit.size()));
        out.append(unit.data(), unit.size());
    }
    return out;
}

QByteArray AvcNalUnits::configurationRecord(QByteArrayView annexBHeaders)
{
    QList<QByteArrayView> sps, pps;
    for (const QByteArrayView unit : split(annexBHeaders)) {
        // Type 7 is a sequence parameter set, whose bytes 1 to 3 are copied into the record below,
        // hence the minimum of 4. Type 8 is a picture parameter set.
        if (type(unit) == 7 && unit.size() >= 4)
            sps.append(unit);
        else if (type(unit) == 8)
            pps.append(unit);
    }
    if (sps.isEmpty() || pps.isEmpty())
        return {};
    QByteArray out;
    out.append(char(1));        // configuration version
    out.append(sps[0][1]);      // profile
    out.append(sps[0][2]);      // compatibility
    out.append(sps[0][3]);      // level
    out.append(char(0xff));     // 6 reserved bits, 4-byte lengths
    // The upper three bits are reserved and set, and the count sits in the lower five: one set
    // gives 0xe1.
    out.append(char(0xe0 | sps.size()));
    for (const QByteArrayView unit : sps) {
        rtmp::appendU16(out, quint32(unit.size()));
        out.append(unit.data(), unit.size());
    }
    out.append(char(pps.size()));
    for (const QByteArrayView unit : pps) {
        rtmp::appendU16(out, quint32(unit.size()));
        out.append(unit.data(), unit.size());
    }
    return out;
}

bool AvcNalUnits::hasIdr(QByteArrayView data)
{
    qsizetype at = 0;
    while (at + 4 <= data.size()) {
        // The length is big-endian; the quint8 casts keep bytes from 0x80 up from being
        // sign-extended.
        const quint32 length = (quint32(quint8(data[at])) << 24) | (quint32(quint8(data[at + 1])) << 16)
            | (quint32(quint8(data[at + 2])) << 8) | quint32(quint8(data[at + 3]));
        at += 4;
        // Checked against the bytes left before anything is read or skipped, so a broken length
        // ends the search.
        if (length == 0 || length > quint32(data.size() - at))
            return false;
        // Type 5 is a slice of an IDR picture; other units, such as parameter sets before it, are
        // stepped over.
        if (type(data.sliced(at, 1)) == 5)
            return true;
        at += length;
    }
    return false;
}

} // namespace platform::media
