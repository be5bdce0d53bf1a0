#include "platform/amf/ExternalizableClasses.h"

namespace platform::amf {

bool isSingleValueExternalizable(const QString &className)
{
    static const QString known[] = {
        kArrayCollectionClass,
        QStringLiteral("flex.messaging.io.ArrayList"),
        QStringLiteral("flex.messaging.io.ObjectProxy"),
        QStringLiteral("mx.collections.ArrayCollection"),
        QStringLiteral("mx.collections.ArrayList"),
        QStringLiteral("mx.utils.ObjectProxy"),
    };
    for (const QString &name : known)
        if (name == className)
            return true;
    return false;
}

} // namespace platform::amf
