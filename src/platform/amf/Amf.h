#pragma once

// One-call forms of the AMF readers and writers, for messages of a single body.

#include "platform/amf/DecodeError.h"
#include "platform/amf/ObjectEncoding.h"
#include "platform/value/Value.h"

#include <QByteArray>
#include <QList>

namespace platform::amf {

// One value as AMF0 / AMF3. Empty when the value cannot be written (containers nested deeper
// than kDefaultMaxDepth, or a string too long for the format): every valid encoding has at
// least one byte.
QByteArray encodeAmf0(const platform::Value &value);
QByteArray encodeAmf3(const platform::Value &value);

// A sequence of values sharing one set of reference tables, as a message body carries them:
// with ObjectEncoding::Amf0 plain AMF0 values; with Amf3 each value behind the avmplus-object
// marker. Empty when one of them cannot be written.
QByteArray encodeValues(const QList<platform::Value> &values, ObjectEncoding encoding);

// The values read from a message body, and where reading stopped.
struct DecodeResult
{
    QList<platform::Value> values;  // every value read completely, in order
    qsizetype consumed = 0;         // offset just past the last complete value
    DecodeFailure failure;          // None when the whole input was read

    bool ok() const { return !failure.isError(); }
};

// Reads AMF0 values (switching to AMF3 where the data says so) from data[begin, end) until the
// end; stops at the first bad value.
DecodeResult decodeAmf0All(const QByteArray &data, qsizetype begin = 0, qsizetype end = -1);
// Reads AMF3 values from data[begin, end) until the end; stops at the first bad value.
DecodeResult decodeAmf3All(const QByteArray &data, qsizetype begin = 0, qsizetype end = -1);

} // namespace platform::amf
