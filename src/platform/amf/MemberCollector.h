#pragma once

#include "platform/value/Value.h"

#include <QHash>

namespace platform::amf {

// Appends named members to a field list as a reader meets them; a name met again replaces the
// earlier value in its place. Linear in the number of members whatever the input: past a few
// members it looks names up in a hash, so that a hostile object with a huge number of members
// costs no quadratic time.
class MemberCollector
{
public:
    explicit MemberCollector(QList<platform::value::Field> &fields) : m_fields(fields) {}

    void put(const QString &name, platform::Value value);

private:
    static constexpr qsizetype kLinearLimit = 16;

    QList<platform::value::Field> &m_fields;
    QHash<QString, qsizetype> m_index;  // filled once the list outgrows kLinearLimit
};

} // namespace platform::amf
