/*
 * Reads and writes FLV data held entirely in memory. Loading goes through parse(), which checks
 * the file header and finds the first tag, and then parseTags(), which walks the tags and can also
 * be used alone on a run without a header. Errors travel as text beside the tags already read, so
 * a caller can use both. Saving runs serialize() and replaces the target file only when everything
 * was written.
 */
#include "platform/media/FlvFile.h"

#include "platform/rtmp/ByteOrder.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace platform::media {

namespace {

constexpr int kHeaderSize = 9;
constexpr int kTagHeaderSize = 11;

bool isKnownTagType(quint8 type)
{
    return type == quint8(FlvTag::Type::Audio) || type == quint8(FlvTag::Type::Video)
        || type == quint8(FlvTag::Type::Script);
}

} // namespace

FlvFile::ParseResult FlvFile::parse(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    const char *p = bytes.constData();
    // The size test comes first because it covers all the header reads below, up to p[8].
    if (size < kHeaderSize || p[0] != 'F' || p[1] != 'L' || p[2] != 'V') {
        ParseResult result;
        result.error = QStringLiteral("not an FLV file");
        return result;
    }
    // The header states its own length, so a longer one is skipped correctly; the usual 9 puts the
    // first tag at byte 13.
    const quint32 dataOffset = rtmp::readU32(reinterpret_cast<const uchar *>(p + 5));
    const qsizetype firstTag = qsizetype(dataOffset) + 4;     // the first "previous tag size" is always 0
    ParseResult result;
    if (dataOffset < quint32(kHeaderSize) || dataOffset > quint64(size))
        result.error = QStringLiteral("bad FLV header size");
    else if (firstTag > size)
        result.error = QStringLiteral("FLV file ends inside its header");
    else
        result = parseTags(bytes, firstTag);
    // Set last because the result of parseTags() replaces the whole structure, flags included.
    // They are filled in even when the tags are damaged.
    result.file.hasAudio = p[4] & 4;
    result.file.hasVideo = p[4] & 1;
    return result;
}

FlvFile::ParseResult FlvFile::parseTags(const QByteArray &bytes, qsizetype from)
{
    ParseResult result;
    const qsizetype size = bytes.size();
    const char *p = bytes.constData();
    // A start outside the data is pulled to its nearest end; starting at the very end gives no
    // tags and no error.
    qsizetype pos = std::clamp<qsizetype>(from, 0, size);
    while (pos < size) {
        if (size - pos < kTagHeaderSize) {
            result.error = QStringLiteral("FLV data ends inside a tag header at %1").arg(pos);
            return result;
        }
        const char *h = p + pos;
        const quint8 typeByte = quint8(h[0]) & 0x1f;    // the top bits are reserved / filter flags
        const quint32 dataSize = rtmp::readU24(reinterpret_cast<const uchar *>(h + 1));
        // The fourth byte holds the top eight bits, not the lowest: 00 00 10 01 reads as
        // 0x01000010.
        const quint32 timestamp =
            rtmp::readU24(reinterpret_cast<const uchar *>(h + 4)) | (quint32(quint8(h[7])) << 24);
        // The header check above keeps the left side from going negative, so the unsigned
        // comparison is sound and mid() below gets the full payload.
        if (quint64(size - pos - kTagHeaderSize) < quint64(dataSize)) {
            result.error = QStringLiteral("FLV tag at %1 is cut short").arg(pos);
            return result;
        }
        // Reading stops here, but the tags before this one stay in the result.
        if (quint8(h[0]) & 0x20) {
            result.error = QStringLiteral("encrypted FLV tag at %1").arg(pos);
            return result;
        }
        // Tags of unknown types are skipped, as players do.
        if (isKnownTagType(typeByte))
            result.file.tags.append({FlvTag::Type(typeByte), timestamp,
                                     bytes.mid(pos + kTagHeaderSize, dataSize)});
        // Even an empty tag advances by 11 bytes, so the loop ends.
        pos += kTagHeaderSize + dataSize;
        // The trailing "previous tag size" may be missing after the last tag of a cut run.
        pos = std::min(pos + 4, size);
    }
    return result;
}

QByteArray FlvFile::serialize() const
{
    QByteArray out;
    out.append("FLV\x01", 4);
    out.append(char((hasAudio ? 4 : 0) | (hasVideo ? 1 : 0)));
    rtmp::appendU32(out, kHeaderSize);
    // The back pointer before the first tag, which parse() steps over with its extra 4.
    rtmp::appendU32(out, 0);
    for (const FlvTag &tag : tags) {
        // An FLV tag holds at most 2^24 - 1 bytes; a larger payload cannot be written whole,
        // and a cut one would feed the decoder garbage, so it is left out.
        if (tag.payload.size() > 0xffffff)
            continue;
        const quint32 dataSize = quint32(tag.payload.size());
        out.append(char(tag.type));
        rtmp::appendU24(out, dataSize);
        rtmp::appendU24(out, tag.timestampMs & 0xffffff);
        out.append(char(tag.timestampMs >> 24));
        rtmp::appendU24(out, 0);
        out.append(tag.payload.constData(), dataSize);
        // Counts the tag header and payload but not these four bytes: a 100-byte payload gives
        // 111.
        rtmp::appendU32(out, kTagHeaderSize + dataSize);
    }
    return out;
}

FlvFile::ParseResult FlvFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ParseResult result;
        result.error = file.errorString();
        return result;
    }
    return parse(file.readAll());
}

bool FlvFile::save(const QString &path, QString *error) const
{
    // QSaveFile writes to a temporary file and renames it in commit(), so a failure leaves an
    // existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(serialize()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform::media
