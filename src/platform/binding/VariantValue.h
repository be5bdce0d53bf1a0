#pragma once

#include "platform/binding/PropertyTraits.h"
#include "platform/value/Value.h"

#include <QMetaType>
#include <QVariant>

Q_DECLARE_METATYPE(platform::value::Value)

namespace platform::binding {

// Bridges between the dynamic network value and QVariant, so that properties of any type can
// be read by name and compared by named fields. Plain Qt scalars and strings map to the
// matching Value kinds; a QVariant that already holds a Value hands it back unchanged; an
// invalid QVariant is undefined and a null pointer-like variant is null.
Value valueFromVariant(const QVariant &v);
QVariant variantFromValue(const Value &v);

template <>
struct PropertyTraits<Value>
{
    // Value's own equality is structural and treats NaN as equal to NaN (useful for decoded
    // data); a property write must still count a NaN number as a change.
    static bool changed(const Value &a, const Value &b)
    {
        if (isNaN(a) || isNaN(b))
            return true;
        return a != b;
    }
    static QVariant toVariant(const Value &value) { return variantFromValue(value); }
    static bool fromVariant(const QVariant &v, Value &out)
    {
        out = valueFromVariant(v);
        return true;
    }

private:
    static bool isNaN(const Value &v) { return v.isNumber() && std::isnan(v.numberOr(0)); }
};

} // namespace platform::binding
