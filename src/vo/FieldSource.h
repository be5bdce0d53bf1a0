#pragma once

#include "platform/value/Value.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <pugixml.hpp>

// Where a record is read from: an untyped server object or an XML element (the `room` element
// of the web application's "roomInfo" reply), read field by field under the record's property
// names with the rules every record shares:
//   text     absent or null -> null text; numbers give their decimal text, Booleans "true" and
//            "false"; an XML child gives its text and a missing child empty text.
//   number   absent -> NaN; null, empty text and false -> 0; true -> 1; numeric text -> its
//            value, other text -> NaN; a missing XML child reads as empty text, so 0.
//   integer  like number, then cut toward zero and wrapped to 32 bits; NaN and infinities -> 0.
//   Boolean  absent, null, 0, NaN and empty text -> false; anything else (even "false") true.
//   dynamic  the field's value itself; absent -> null.
// A source that is absent as a whole (undefined, null, an empty XML node) is `missing`: the
// parsers stop before the first field and hand back the record with its initial values.
class FieldSource
{
public:
    FieldSource() = default;
    FieldSource(const platform::Value &object);
    FieldSource(pugi::xml_node element);

    bool isMissing() const;
    bool isXml() const { return m_isXml; }

    // True when the field equals null: absent, null or undefined, or a missing XML child.
    bool isNull(const QString &name) const;

    QString text(const QString &name) const;
    double number(const QString &name) const;
    int integer(const QString &name) const;
    bool boolean(const QString &name) const;
    platform::Value value(const QString &name) const;

    // The field read by the rule of `type` (QString, double, int, bool, Value); an invalid
    // QVariant for any other type.
    QVariant read(const QString &name, QMetaType type) const;

    // The field as it stands: an XML child as its text (empty text when missing), an object
    // field as its value (undefined when absent).
    platform::Value field(const QString &name) const;

    // The rules above applied to one value (undefined standing for an absent field).
    static QString toText(const platform::Value &v);
    static double toNumber(const platform::Value &v) { return v.toNumber(); }
    static int toInteger(const platform::Value &v) { return v.toInt(); }
    static bool toBoolean(const platform::Value &v) { return v.toBool(); }
    static platform::Value toDynamic(const platform::Value &v);
    template <typename T>
    static T convert(const platform::Value &v);

private:

    platform::Value m_object;
    pugi::xml_node m_element;
    bool m_isXml = false;
};

template <>
inline QString FieldSource::convert<QString>(const platform::Value &v) { return toText(v); }
template <>
inline double FieldSource::convert<double>(const platform::Value &v) { return toNumber(v); }
template <>
inline int FieldSource::convert<int>(const platform::Value &v) { return toInteger(v); }
template <>
inline bool FieldSource::convert<bool>(const platform::Value &v) { return toBoolean(v); }
template <>
inline platform::Value FieldSource::convert<platform::Value>(const platform::Value &v) { return toDynamic(v); }
