#pragma once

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

} // namespace platform::binding
