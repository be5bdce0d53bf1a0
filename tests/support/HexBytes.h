#pragma once

#include <QByteArray>

// "0a 0b 01" -> bytes; spaces are for the reader only.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
