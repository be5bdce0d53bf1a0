#pragma once

#include <QString>

namespace platform::amf {

// Externalizable classes whose body is exactly one AMF3 value (a collection's array, a proxy's
// object). Other externalizable classes write a body only their own code can read, so the
// reader cannot even skip them.
bool isSingleValueExternalizable(const QString &className);

inline const QString kArrayCollectionClass = QStringLiteral("flex.messaging.io.ArrayCollection");

} // namespace platform::amf
