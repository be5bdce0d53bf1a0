#pragma once

#include "platform/binding/ObservableObject.h"
#include "platform/binding/VariantValue.h"

#include <QString>

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

namespace platform::binding {

// Reads a named field of a list item for sorting. Lists of dynamic values read the object
// field; lists of observable objects (or pointers to them) read the property by name.
// Other item types have no named fields (every field reads as undefined): specialise the
// reader for them or give each SortField its own key.
template <typename T, typename Enable = void>
struct FieldReader
{
    static Value read(const T &, const QString &) { return Value::undefined(); }
};

template <>
struct FieldReader<Value>
{
    static Value read(const Value &item, const QString &name) { return item.get(name); }
};

template <typename P>
struct FieldReader<P, std::enable_if_t<std::is_base_of_v<ObservableObject, std::remove_cvref_t<decltype(*std::declval<P>())>>>>
{
    static Value read(const P &item, const QString &name)
    {
        return item ? valueFromVariant(item->propertyValue(name)) : Value::null();
    }
};

// One key of a list's sort: a named field, compared as text (code-point order, case
// sensitive) or as numbers, ascending or descending. A missing field (undefined; null too when
// compared as text, while as a number null is 0) and a NaN sort after every other value when
// ascending; descending reverses the whole order.
template <typename T>
struct SortField
{
    QString name;
    bool descending = false;
    bool numeric = false;
    std::function<Value(const T &)> key;   // empty: FieldReader<T> by `name`

    static SortField text(QString name, bool descending = false) { return {std::move(name), descending, false, {}}; }
    static SortField number(QString name, bool descending = false) { return {std::move(name), descending, true, {}}; }

    Value keyOf(const T &item) const { return key ? key(item) : FieldReader<T>::read(item, name); }

    // <0, 0 or >0 as a sorts before, with or after b.
    int compare(const T &a, const T &b) const
    {
        const int r = compareKeys(keyOf(a), keyOf(b));
        return descending ? -r : r;
    }

    int compareKeys(const Value &a, const Value &b) const
    {
        if (numeric) {
            const double x = a.toNumber();
            const double y = b.toNumber();
            const bool xNaN = std::isnan(x), yNaN = std::isnan(y);
            if (xNaN || yNaN)
                return int(xNaN) - int(yNaN);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const bool xMissing = a.isNullish(), yMissing = b.isNullish();
        if (xMissing || yMissing)
            return int(xMissing) - int(yMissing);
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
};

} // namespace platform::binding
