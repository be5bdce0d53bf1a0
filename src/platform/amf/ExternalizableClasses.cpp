/*
 * Recognises externalizable classes by name and converts between a plain item list and its
 * collection form.
 */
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
    // The match is exact and case-sensitive, package included.
    for (const QString &name : known)
        if (name == className)
            return true;
    return false;
}

platform::Value makeArrayCollection(QList<platform::Value> items)
{
    return platform::Value(platform::value::Externalizable{kArrayCollectionClass, platform::Value::array(std::move(items)), {}});
}

QList<platform::Value> collectionItems(const platform::Value &list)
{
    // The class name is not checked: the body of whichever externalizable arrives is asked for its
    // items.
    if (const platform::value::Externalizable *ext = list.externalizable())
        return ext->body.items();
    return list.items();
}

} // namespace platform::amf
