#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <variant>

namespace platform::value {

class Value;

// Ordered named fields of an object, kept in the order they arrived or were set.
using Field = std::pair<QString, Value>;

// An object body: named fields plus an optional class name ("" for anonymous objects).
// `dynamic` and `ecmaArray` only matter to the encoders; they are kept so that a value read
// from the wire can be written back unchanged.
struct Object;
struct Externalizable;

// A dynamic value as the media server and the web application send it: undefined and null
// kept apart, Booleans, 32-bit integers, doubles (NaN is a value like any other), strings,
// dates, arrays, objects with ordered named fields, byte arrays and externalizable objects.
// Copies are cheap: compound bodies are shared and copied on the first write.
class Value
{
public:
    enum class Kind { Undefined, Null, Bool, Int, Number, String, Date, Array, Object, Bytes, Externalizable, Xml };

    Value() = default;                       // undefined
    Value(std::nullptr_t);                   // null
    Value(bool b);
    Value(int i);
    Value(double d);
    Value(const QString &s);
    Value(const char *utf8);
    Value(QList<Value> items);              // array
    Value(Object object);
    Value(Externalizable ext);
    static Value undefined() { return {}; }
    static Value null() { return Value(nullptr); }
    static Value date(double msSinceEpoch);
    static Value bytes(const QByteArray &data);
    static Value object(const QString &className = QString());
    static Value array(QList<Value> items = {});
    // An XML text. `legacyDocument` marks the older XMLDocument type (AMF0's only XML type,
    // AMF3's 0x07) as opposed to the E4X XML type (AMF3's 0x0B); the encoders keep it apart.
    static Value xml(const QString &text, bool legacyDocument = false);

    Kind kind() const { return Kind(m_data.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isNumeric() const { return isInt() || isNumber(); }
    bool isString() const { return kind() == Kind::String; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isBytes() const { return kind() == Kind::Bytes; }
    bool isExternalizable() const { return kind() == Kind::Externalizable; }
    bool isXml() const { return kind() == Kind::Xml; }

    // Exact accessors: the stored value when the kind matches, else the given fallback.
    bool boolOr(bool fallback) const;
    int intOr(int fallback) const;              // Int only
    double numberOr(double fallback) const;     // Int or Number (or Date's milliseconds)
    QString stringOr(const QString &fallback = QString()) const;
    QByteArray bytesOr(const QByteArray &fallback = {}) const;
    QString xmlOr(const QString &fallback = QString()) const;  // Xml only
    bool isLegacyXmlDocument() const;           // Xml made with legacyDocument = true

    // Loose conversions in the manner of a dynamic language: numbers, Booleans and numeric
    // strings convert to one another. Non-finite numbers never turn into integers: toInt of
    // NaN or infinity is 0.
    bool toBool() const;
    double toNumber() const;                    // undefined -> NaN, null -> 0, "" -> 0, bad text -> NaN
    int toInt() const;
    QString toString() const;                   // undefined -> "undefined", null -> "null"

    // Arrays.
    const QList<Value> &items() const;          // empty list for non-arrays
    QList<Value> &itemsRef();                   // makes this an array if it is not one
    int size() const;                           // items of an array, fields of an object
    Value at(int index) const;                  // undefined when out of range
    void append(const Value &v);

    // Objects (and externalizable bodies are reached through externalBody()).
    const QList<Field> &fields() const;         // empty list for non-objects
    QString className() const;
    bool has(const QString &name) const;
    Value get(const QString &name) const;       // undefined when absent or not an object
    Value operator[](const QString &name) const { return get(name); }
    Value &set(const QString &name, const Value &v); // makes this an object if it is not one
    bool remove(const QString &name);
    const Object *objectBody() const;
    Object *objectBodyRef();

    // Externalizable objects: the class name and the body its class wrote.
    const Externalizable *externalizable() const;

    // Structural equality; NaN equals NaN here so that decoded values compare in tests.
    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

    // A compact, JSON-like rendering for diagnostics and test failure messages.
    QString debugString(int maxDepth = 8) const;

private:
    struct NullTag { bool operator==(const NullTag &) const = default; };
    struct DateTag { double ms; };
    struct XmlTag { QString text; bool legacyDocument; };
    using Data = std::variant<std::monostate, NullTag, bool, int, double, QString, DateTag,
                              std::shared_ptr<QList<Value>>, std::shared_ptr<Object>,
                              std::shared_ptr<QByteArray>, std::shared_ptr<Externalizable>, XmlTag>;
    Data m_data;
};

struct Object
{
    QString className;          // empty for an anonymous object
    QList<Field> fields;
    bool dynamic = true;        // AMF3 traits: members beyond the sealed ones
    bool ecmaArray = false;     // AMF0 associative array
    int sealedCount = -1;       // AMF3 traits: how many leading fields are sealed (-1: all dynamic)

    const Value *find(const QString &name) const;
    Value *find(const QString &name);
};

struct Externalizable
{
    QString className;
    Value body;                 // decoded body where the class is known (e.g. an array)
    QByteArray raw;             // the body's bytes where it is not
};

// How GoogleTest prints a value in a failure message (it finds the function by name).
void PrintTo(const Value &v, std::ostream *os);

} // namespace platform::value

namespace platform {
using value::Value;
}
