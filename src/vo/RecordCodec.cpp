/*
 * Copies between observable records and dynamic values by looking properties up by name, so one
 * loop serves records of different classes.
 */
#include "vo/RecordCodec.h"

#include "platform/binding/VariantValue.h"

using platform::Value;
using platform::binding::ObservableObject;

namespace {

Value fieldValue(const QVariant &v)
{
    // Only a null QString becomes null; an empty but non-null one takes the general conversion.
    if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
        return Value::null();
    return platform::binding::valueFromVariant(v);
}

} // namespace

// Not atomic: fields set before a stop keep their new values. With order {a, b, c} and no property
// b, a is copied, c is never tried and the result is false.
bool RecordCodec::fill(ObservableObject &record, const FieldSource &source, const QStringList &order)
{
    if (source.isMissing())
        return false;
    for (const QString &name : order) {
        const auto *entry = record.findProperty(name);
        if (!entry)
            return false;
        const QVariant value = source.read(name, entry->type);
        if (!value.isValid() || !entry->set(record, value))
            return false;
    }
    return true;
}

Value RecordCodec::toValue(const ObservableObject &record, const QStringList &omit)
{
    Value out = Value::object();
    for (const QString &name : record.propertyNames()) {
        if (!omit.contains(name))
            out.set(name, fieldValue(record.propertyValue(name)));
    }
    return out;
}

QString RecordCodec::debugString(const ObservableObject &record, const QStringList &omit)
{
    QStringList parts;
    for (const QString &name : record.propertyNames()) {
        // An omitted name keeps its place in the text, but its value is not even read.
        const QString shown = omit.contains(name) ? QStringLiteral("***")
                                                  : fieldValue(record.propertyValue(name)).debugString(2);
        parts.append(name + QStringLiteral(": ") + shown);
    }
    return QString::fromLatin1(record.metaObject()->className()) + QLatin1Char('{') +
           parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}
