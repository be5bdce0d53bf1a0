#pragma once

#include <QtGlobal>

namespace platform::amf {

// The AMF3 type markers this client reads and writes. Vector (0x0D-0x10) and Dictionary
// (0x11) are not used by the media server and are refused by the reader.
enum class Amf3Marker : quint8 {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDocument = 0x07,
    Date = 0x08,
    Array = 0x09,
    Object = 0x0A,
    Xml = 0x0B,
    ByteArray = 0x0C,
};

// The signed range of AMF3's 29-bit integer; integers outside it are written as doubles.
inline constexpr int kAmf3IntMin = -0x10000000;
inline constexpr int kAmf3IntMax = 0x0FFFFFFF;

} // namespace platform::amf
