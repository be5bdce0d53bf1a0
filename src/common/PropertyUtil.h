#pragma once

#include "platform/value/Value.h"

namespace platform::binding {
class ObservableObject;
}

// Copies the fields of an untyped server object into a typed record.
class PropertyUtil
{
public:
    // For each property the record declares, base class properties first: when the source has
    // a field of that name whose value is neither null nor undefined and whose text form is not
    // empty, the value is converted to the property's type (text, integer, number, Boolean, or
    // the value itself) and assigned. Other properties keep their values, so the record's
    // defaults stand for absent, null and empty fields. A source that is no object copies nothing.
    static void copy(platform::binding::ObservableObject &target, const platform::Value &source);
};
