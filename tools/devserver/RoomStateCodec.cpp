/*
 * Packs the whole room state into one checked block of bytes and unpacks it again. `encode` writes
 * the value as AMF3 and puts a fixed header before it; `decode` tests that header field by field
 * and parses the body only after the length and the hash agree. A refusal carries no state, just
 * the kind of failure and a reason.
 */
#include "RoomStateCodec.h"

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/ObjectEncoding.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace devserver {

namespace {

const QByteArray kMagic = QByteArrayLiteral("classroom-devserver-state\n");
constexpr qsizetype kHashBytes = 32;
// 26 + 4 + 8 + 32 = 70: the version lies at offset 26, the length at 30, the hash at 38 and the
// body from 70 on.
constexpr qsizetype kHeaderBytes = 26 + 4 + 8 + kHashBytes;     // magic, version, length, hash
// The state nests the clients' values a few levels below its root: they may nest as deep as
// the network lets them and still be kept.
constexpr int kMaxDepth = platform::amf::kDefaultMaxDepth + 16;

QByteArray hashOf(const QByteArray &body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256);
}

RoomStateCodec::Decoded refused(RoomStateCodec::Failure failure, const QString &reason)
{
    return {platform::Value(), failure, reason};
}

} // namespace

QByteArray RoomStateCodec::encode(const platform::Value &state)
{
    platform::amf::Amf3Writer writer;
    writer.setMaxDepth(kMaxDepth);
    if (!writer.write(state))
        return {};
    const QByteArray body = writer.take();
    QByteArray out = kMagic;
    char number[8];
    qToBigEndian<quint32>(kVersion, number);
    out.append(number, 4);
    qToBigEndian<quint64>(quint64(body.size()), number);
    out.append(number, 8);
    out += hashOf(body);
    out += body;
    return out;
}

RoomStateCodec::Decoded RoomStateCodec::decode(const QByteArray &bytes)
{
    static_assert(sizeof("classroom-devserver-state\n") - 1 == 26);
    if (!bytes.startsWith(kMagic))
        return refused(Failure::Damaged, QStringLiteral("not a state file of this server"));
    if (bytes.size() < kHeaderBytes)
        return refused(Failure::Damaged, QStringLiteral("cut short in its header"));
    const char *header = bytes.constData() + kMagic.size();
    const quint32 version = qFromBigEndian<quint32>(header);
    // Tested before the length and the hash, so that a file of another version is reported as such
    // and not as damaged.
    if (version != kVersion)
        return refused(Failure::OtherVersion,
                       QStringLiteral("written by version %1 of the format, this server reads version %2").arg(version).arg(kVersion));
    const quint64 length = qFromBigEndian<quint64>(header + 4);
    // Must match exactly: a 100-byte file has to name 30, and missing as well as extra bytes
    // refuse it. The header check above keeps the difference from going negative.
    if (length != quint64(bytes.size() - kHeaderBytes))
        return refused(Failure::Damaged, QStringLiteral("%1 bytes of state where the header names %2")
                                             .arg(bytes.size() - kHeaderBytes).arg(length));
    const QByteArray body = bytes.mid(kHeaderBytes);
    if (hashOf(body) != bytes.mid(kHeaderBytes - kHashBytes, kHashBytes))
        return refused(Failure::Damaged, QStringLiteral("its contents do not match their checksum"));
    platform::amf::Amf3Reader reader(body);
    reader.setMaxDepth(kMaxDepth);
    // The reader's own budget for the body's size: references that would make the state
    // larger than any the server writes refuse it.
    Decoded decoded;
    // A value that reads well but is no object, such as a bare number, is refused too; `failed`
    // tells the two cases apart for the reason.
    if (!reader.read(decoded.state) || !decoded.state.isObject())
        return refused(Failure::Damaged, reader.failed() ? QStringLiteral("its contents cannot be read: %1").arg(reader.failure().message)
                                                         : QStringLiteral("its contents are not a state"));
    return decoded;
}

} // namespace devserver
