#pragma once


#include <QPointer>
#include <QString>
#include <QVariant>

#include <cmath>
#include <memory>
#include <type_traits>

// The network value's rule lives beside its QVariant bridge (VariantValue.h), so that a widget
// with plain observable properties does not compile the value type.
namespace platform::value {
class Value;
}

namespace platform::binding {

// How an observable property of type T decides that a write is a change, and how its value
// travels as a QVariant (change notifications, access by name). Specialise it for a type whose
// rule differs from the default.
//
// The default compares with ==, which already gives the rule for numbers (NaN is unequal to
// everything, itself included, so writing NaN always counts as a change), text by content and
// Booleans by value. Pointers, shared pointers and QPointers compare by identity.
template <typename T, typename Enable = void>
struct PropertyTraits
{
    static_assert(!std::is_same_v<T, platform::value::Value>,
                  "include platform/binding/VariantValue.h for the rule of a Value property");

    static bool changed(const T &oldValue, const T &newValue) { return !(oldValue == newValue); }

    static QVariant toVariant(const T &value) { return QVariant::fromValue(value); }

    // Returns false, leaving `out` alone, when the variant cannot become a T. Null (an invalid
    // variant or nullptr) gives the type's empty value: null text, 0, false, a null pointer.
    static bool fromVariant(const QVariant &v, T &out)
    {
        if (!v.isValid() || v.metaType().id() == QMetaType::Nullptr) {
            out = T{};
            return true;
        }
        const QMetaType target = QMetaType::fromType<T>();
        if (v.metaType() == target) {
            out = v.value<T>();
            return true;
        }
        if (!QMetaType::canConvert(v.metaType(), target))
            return false;
        QVariant copy = v;
        if (!copy.convert(target))
            return false;
        out = copy.value<T>();
        return true;
    }
};

template <typename T>
struct PropertyTraits<T, std::enable_if_t<std::is_floating_point_v<T>>>
    : PropertyTraits<T, int>
{
    // Spelled out so that nobody "optimises" it into a bitwise compare: NaN to NaN is a change.
    static bool changed(T oldValue, T newValue)
    {
        return std::isnan(oldValue) || std::isnan(newValue) || oldValue != newValue;
    }
};

template <typename T>
struct PropertyTraits<std::shared_ptr<T>> : PropertyTraits<std::shared_ptr<T>, int>
{
    static bool changed(const std::shared_ptr<T> &a, const std::shared_ptr<T> &b) { return a.get() != b.get(); }
};

template <typename T>
struct PropertyTraits<QPointer<T>> : PropertyTraits<QPointer<T>, int>
{
    static bool changed(const QPointer<T> &a, const QPointer<T> &b) { return a.data() != b.data(); }
};

template <>
struct PropertyTraits<QString> : PropertyTraits<QString, int>
{
    // Null text and empty text are different values (null travels as null, empty text as "").
    static bool changed(const QString &a, const QString &b) { return a.isNull() != b.isNull() || a != b; }
};

template <>
struct PropertyTraits<QVariant>
{
    static bool changed(const QVariant &a, const QVariant &b)
    {
        if (isNaN(a) || isNaN(b))
            return true;
        return a.metaType() != b.metaType() || !(a == b);
    }
    static QVariant toVariant(const QVariant &value) { return value; }
    static bool fromVariant(const QVariant &v, QVariant &out)
    {
        out = v;
        return true;
    }

private:
    static bool isNaN(const QVariant &v)
    {
        const int id = v.metaType().id();
        return (id == QMetaType::Double || id == QMetaType::Float) && std::isnan(v.toDouble());
    }
};

// One write to an observable property: applies the change rule, stores, and when `listening`
// calls `announce(oldVariant, newVariant)`. An unchanged value costs one comparison.
template <typename T, typename Announce>
bool writeProperty(T &field, const T &value, bool listening, Announce &&announce)
{
    using Traits = PropertyTraits<T>;
    if (!Traits::changed(field, value))
        return false;
    if (!listening) {
        field = value;
        return true;
    }
    T old = field;
    field = value;
    announce(Traits::toVariant(old), Traits::toVariant(field));
    return true;
}

} // namespace platform::binding
