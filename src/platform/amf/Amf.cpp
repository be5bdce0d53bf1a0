/*
 * Wraps the streaming readers and writers for callers that hold a whole message. Each call builds
 * its own reader or writer, so reference tables do not carry over between calls. Writing gives all
 * or nothing, while reading keeps the values completed before a failure.
 */
#include "platform/amf/Amf.h"

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"

namespace platform::amf {

using platform::Value;

QByteArray encodeAmf0(const Value &value)
{
    Amf0Writer writer;
    return writer.write(value) ? writer.take() : QByteArray();
}

QByteArray encodeAmf3(const Value &value)
{
    Amf3Writer writer;
    return writer.write(value) ? writer.take() : QByteArray();
}

QByteArray encodeValues(const QList<Value> &values, ObjectEncoding encoding)
{
    Amf0Writer writer;
    for (const Value &value : values) {
        // On failure the writer cuts off only the failed value; the empty return also drops those
        // written before it.
        const bool written = encoding == ObjectEncoding::Amf3 ? writer.writeAsAmf3(value) : writer.write(value);
        if (!written)
            return {};
    }
    return writer.take();
}

namespace {

template <typename Reader>
DecodeResult readAll(Reader &reader)
{
    DecodeResult result;
    // Taken before the first read, so that a bad first value leaves consumed at the starting
    // position.
    result.consumed = reader.position();
    while (!reader.atEnd()) {
        Value value;
        if (!reader.read(value)) {
            result.failure = reader.failure();
            break;
        }
        result.values.append(std::move(value));
        result.consumed = reader.position();
    }
    return result;
}

} // namespace

DecodeResult decodeAmf0All(const QByteArray &data, qsizetype begin, qsizetype end)
{
    Amf0Reader reader(data, begin, end);
    return readAll(reader);
}

DecodeResult decodeAmf3All(const QByteArray &data, qsizetype begin, qsizetype end)
{
    Amf3Reader reader(data, begin, end);
    return readAll(reader);
}

} // namespace platform::amf
