#pragma once

// A classroom event record as a client sends it: its type in "red5Type" and the given fields.
#include "platform/value/Value.h"

#include <initializer_list>
#include <utility>

namespace e2e {

inline platform::Value eventRecord(const char *type, std::initializer_list<std::pair<const char *, platform::Value>> fields)
{
    platform::Value value = platform::Value::object();
    value.set(QStringLiteral("red5Type"), QString::fromLatin1(type));
    for (const auto &[name, field] : fields)
        value.set(QString::fromLatin1(name), field);
    return value;
}

} // namespace e2e
