#pragma once

#include <QString>

namespace platform::amf {

// Why a decoder stopped. Every failure of the AMF readers is one of these; none of them throws.
enum class DecodeError {
    None,
    Truncated,              // the data ends inside a value
    UnknownMarker,          // a type marker this format does not define (or one we cannot read)
    UnexpectedObjectEnd,    // an AMF0 object-end marker where a value should start
    BadReference,           // a reference index outside its table, or to a value still being read
    LengthTooLarge,         // a length or count larger than the bytes that remain
    TooDeep,                // containers nested deeper than the reader's limit
    UnknownExternalizable,  // an externalizable class whose body we cannot read (or skip)
    ExpandsTooFar,          // references that make the values far larger than the data
};

// The failure of one decode: what went wrong, at which byte offset of the input, and a short
// text for logs.
struct DecodeFailure
{
    DecodeError error = DecodeError::None;
    qsizetype offset = 0;
    QString message;

    bool isError() const { return error != DecodeError::None; }
};

// A stable English name for the error, for log lines and test messages.
QString decodeErrorName(DecodeError error);

} // namespace platform::amf
