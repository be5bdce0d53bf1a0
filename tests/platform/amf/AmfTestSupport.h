#pragma once

#include "platform/value/Value.h"

#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <utility>

namespace amftest {

// "0a 0b 01" -> bytes; spaces are for the reader only.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline platform::Value obj(std::initializer_list<std::pair<const char *, platform::Value>> fields,
                           const QString &className = QString())
{
    platform::Value v = platform::Value::object(className);
    for (const auto &[name, value] : fields)
        v.set(QString::fromUtf8(name), value);
    return v;
}

inline platform::Value arr(std::initializer_list<platform::Value> items)
{
    return platform::Value::array(QList<platform::Value>(items));
}

} // namespace amftest
