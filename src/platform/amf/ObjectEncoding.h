#pragma once

#include <QtGlobal>

namespace platform::amf {

// The object encoding a connection negotiates: the numbers are those sent in the connect
// command's "objectEncoding" field.
enum class ObjectEncoding { Amf0 = 0, Amf3 = 3 };

// Containers (objects, arrays, externalizable bodies) nested deeper than this are refused by
// the readers and the writers alike, so that whatever we write we can also read back.
inline constexpr int kDefaultMaxDepth = 64;

// The most list slots a reader reserves before the elements arrive. A count from the data is
// checked against the bytes left, but a chain of nested containers could each claim all of
// them; past this bound lists grow as elements are actually read.
inline constexpr qsizetype kMaxReserveAhead = 1024;

} // namespace platform::amf
