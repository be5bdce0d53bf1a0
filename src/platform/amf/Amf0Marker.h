#pragma once

#include <QtGlobal>

namespace platform::amf {

// The AMF0 type markers.
enum class Amf0Marker : quint8 {
    Number = 0x00,
    Boolean = 0x01,
    String = 0x02,
    Object = 0x03,
    MovieClip = 0x04,       // reserved, never sent
    Null = 0x05,
    Undefined = 0x06,
    Reference = 0x07,
    EcmaArray = 0x08,
    ObjectEnd = 0x09,
    StrictArray = 0x0A,
    Date = 0x0B,
    LongString = 0x0C,
    Unsupported = 0x0D,
    RecordSet = 0x0E,       // reserved, never sent
    XmlDocument = 0x0F,
    TypedObject = 0x10,
    AvmPlusObject = 0x11,   // the value that follows is AMF3
};

} // namespace platform::amf
