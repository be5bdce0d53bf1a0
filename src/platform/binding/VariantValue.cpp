/*
 * Translates between QVariant and the dynamic Value by switching on the variant's type id. A
 * variant that already wraps a Value is unwrapped before the switch, which is what makes
 * variantFromValue followed by valueFromVariant return the same value.
 */
#include "platform/binding/VariantValue.h"

#include <QStringList>

#include <limits>

namespace platform::binding {

Value valueFromVariant(const QVariant &v)
{
    if (!v.isValid())
        return Value::undefined();
    const int type = v.metaType().id();
    if (type == qMetaTypeId<Value>())
        return v.value<Value>();
    switch (type) {
    case QMetaType::Nullptr:
        return Value::null();
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Value(v.toInt());
    // Keep 32-bit values as integers; larger ones travel as numbers, as the wire does.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long: {
        // Every UInt fits in a qint64, so 3000000000 is read intact, fails the int range check and
        // becomes the double 3000000000.0.
        const qint64 n = v.toLongLong();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return Value(int(n));
        return Value(double(n));
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        // Read unsigned: above 2^63 a signed read would turn the number negative.
        const quint64 n = v.toULongLong();
        return n <= quint64(std::numeric_limits<int>::max()) ? Value(int(n)) : Value(double(n));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QString:
        return Value(v.toString());
    case QMetaType::QByteArray:
        return Value::bytes(v.toByteArray());
    case QMetaType::QStringList: {
        QList<Value> items;
        for (const QString &s : v.toStringList())
            items.append(Value(s));
        return Value::array(std::move(items));
    }
    default:
        break;
    }
    // Other types fall back to their text form, a QUrl for instance; one with no conversion to
    // text ends up undefined, just like an invalid variant.
    if (v.canConvert<QString>())
        return Value(v.toString());
    return Value::undefined();
}

QVariant variantFromValue(const Value &v)
{
    return QVariant::fromValue(v);
}

} // namespace platform::binding
