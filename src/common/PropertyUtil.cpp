/*
 * Fills a typed record from an untyped object, one field at a time. copyFields walks the names the
 * record declares, so extra source fields are never looked at, and leaves the writing to its
 * `assign` callback. The copy for observable objects passes a callback that looks up each
 * property's type and converts to it.
 */
#include "common/PropertyUtil.h"

#include "platform/binding/ObservableObject.h"
#include "platform/binding/VariantValue.h"

namespace {

QVariant converted(const platform::Value &value, QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Int: return value.toInt();
    // Goes through a signed int, so -1 arrives as 4294967295.
    case QMetaType::UInt: return uint(value.toInt());
    case QMetaType::Double: return value.toNumber();
    case QMetaType::Bool: return value.toBool();
    default:
        // This type's id is not a compile-time constant, so it cannot be a case label.
        if (type == QMetaType::fromType<platform::Value>())
            return QVariant::fromValue(value);
        return platform::binding::variantFromValue(value);
    }
}

} // namespace

void PropertyUtil::copyFields(const QStringList &names, const platform::Value &source,
                              const std::function<void(const QString &, const platform::Value &)> &assign)
{
    if (!source.isObject())
        return;
    for (const QString &name : names) {
        if (!source.has(name))
            continue;
        const platform::Value value = source.get(name);
        if (value.isNullish() || value.toString().isEmpty())
            continue;
        assign(name, value);
    }
}

void PropertyUtil::copy(platform::binding::ObservableObject &target, const platform::Value &source)
{
    copyFields(target.propertyNames(), source, [&target](const QString &name, const platform::Value &value) {
        if (const auto *entry = target.findProperty(name))
            target.setPropertyValue(name, converted(value, entry->type));
    });
}
