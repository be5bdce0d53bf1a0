#pragma once

#include "platform/value/Value.h"

#include <QByteArray>

namespace platform::store {

// Writes a Value as JSON text that ValueJsonReader turns back into an equal Value.
//
// Plain JSON carries what it can: null, Booleans, strings, arrays and anonymous objects as
// themselves, field order kept. An integer is written without a fraction and a double always with
// one ("1.0"), so the two kinds stay apart. What JSON has no form for is written as a tagged
// object whose first key is "$type":
//   {"$type":"undefined"}
//   {"$type":"number","value":"NaN"}            (also "Infinity" and "-Infinity")
//   {"$type":"date","ms":<number>}
//   {"$type":"bytes","base64":"..."}
//   {"$type":"object","class":"...","dynamic":true,"ecmaArray":false,"sealedCount":-1,
//    "fields":[["name",<value>],...]}
//   {"$type":"externalizable","class":"...","body":<value>,"raw":"..."}
//   {"$type":"xml","text":"...","legacy":false}
// An anonymous object that itself has a field named "$type" takes the tagged object form, so a
// plain JSON object never carries "$type" and reading back is unambiguous.
class ValueJsonWriter
{
public:
    static QByteArray write(const Value &value);

private:
    explicit ValueJsonWriter(QByteArray &out) : m_out(out) {}
    void value(const Value &v);
    void number(double d);
    void string(const QString &s);
    void fields(const QList<value::Field> &fields);
    void key(const char *name);

    QByteArray &m_out;
};

} // namespace platform::store
