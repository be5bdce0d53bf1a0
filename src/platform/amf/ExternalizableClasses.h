#pragma once

#include "platform/value/Value.h"

#include <QString>

namespace platform::amf {

// Externalizable classes whose body is exactly one AMF3 value (a collection's array, a proxy's
// object). Other externalizable classes write a body only their own code can read, so the
// reader cannot even skip them.
bool isSingleValueExternalizable(const QString &className);

inline const QString kArrayCollectionClass = QStringLiteral("flex.messaging.io.ArrayCollection");

// A list collection as the server expects one: an ArrayCollection whose body is the items.
platform::Value makeArrayCollection(QList<platform::Value> items);

// The items of a list the server sent either as a plain array or as a collection (an
// externalizable whose body is an array); empty for anything else.
QList<platform::Value> collectionItems(const platform::Value &list);

} // namespace platform::amf
