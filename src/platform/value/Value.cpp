/*
 * Holds a dynamic value in a variant whose active alternative decides its kind, and implements
 * reading, converting, editing, comparing and printing it. Lists, objects, byte arrays and
 * externalizable bodies sit behind shared pointers, so copying such a value copies only a pointer.
 * Readers such as items() and objectBody() look at the shared body directly, while editors go
 * through itemsRef() or objectBodyRef(), which first turn the value into the needed kind and then
 * detach it from other copies. New editing code must take the same path, or a change would show up
 * in the other copies.
 */
#include "platform/value/Value.h"

#include <cmath>
#include <ostream>

namespace platform::value {

namespace {

// items() returns a reference, so the empty case needs a list that outlives the call.
const QList<Value> &emptyItems()
{
    static const QList<Value> empty;
    return empty;
}

const QList<Field> &emptyFields()
{
    static const QList<Field> empty;
    return empty;
}

// Copy-on-write: a shared body is cloned before the first write through this value.
template <typename T>
T &detach(std::shared_ptr<T> &p)
{
    // The clone is shallow: nested values copy their own pointers and are detached only when they
    // are edited in turn. A reference obtained before the value was copied still points at the
    // body both copies now share, so fetch it again after copying.
    if (p.use_count() > 1)
        p = std::make_shared<T>(*p);
    return *p;
}

// Whole numbers below 1e21 print without an exponent, so 1e20 gives all 21 digits. The rest use up
// to 15 significant digits, so 0.1 + 0.2 prints as 0.3, and the text may not read back as the same
// double.
QString numberText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (d == std::floor(d) && std::fabs(d) < 1e21)
        return QString::number(d, 'f', 0);
    return QString::number(d, 'g', 15);
}

} // namespace

const Value *Object::find(const QString &name) const
{
    for (const Field &f : fields)
        if (f.first == name)
            return &f.second;
    return nullptr;
}

// Returns the first match in list order, as nothing forces the names in fields to be unique. The
// pointer leads into the list, so adding or removing a field can invalidate it.
Value *Object::find(const QString &name)
{
    for (Field &f : fields)
        if (f.first == name)
            return &f.second;
    return nullptr;
}

Value::Value(std::nullptr_t) : m_data(NullTag{}) {}
Value::Value(bool b) : m_data(b) {}
Value::Value(int i) : m_data(i) {}
Value::Value(double d) : m_data(d) {}
Value::Value(const QString &s) : m_data(s) {}
// Without this overload a string literal would become a bool, because the built-in pointer to bool
// conversion outranks the one through QString.
Value::Value(const char *utf8) : m_data(QString::fromUtf8(utf8)) {}
Value::Value(QList<Value> items) : m_data(std::make_shared<QList<Value>>(std::move(items))) {}
Value::Value(Object object) : m_data(std::make_shared<Object>(std::move(object))) {}
Value::Value(Externalizable ext) : m_data(std::make_shared<Externalizable>(std::move(ext))) {}

Value Value::date(double msSinceEpoch)
{
    Value v;
    v.m_data = DateTag{msSinceEpoch};
    return v;
}

Value Value::bytes(const QByteArray &data)
{
    Value v;
    v.m_data = std::make_shared<QByteArray>(data);
    return v;
}

Value Value::xml(const QString &text, bool legacyDocument)
{
    Value v;
    v.m_data = XmlTag{text, legacyDocument};
    return v;
}

Value Value::object(const QString &className)
{
    Object o;
    o.className = className;
    return Value(std::move(o));
}

Value Value::array(QList<Value> items) { return Value(std::move(items)); }

bool Value::boolOr(bool fallback) const
{
    if (auto p = std::get_if<bool>(&m_data))
        return *p;
    return fallback;
}

int Value::intOr(int fallback) const
{
    if (auto p = std::get_if<int>(&m_data))
        return *p;
    return fallback;
}

double Value::numberOr(double fallback) const
{
    if (auto p = std::get_if<int>(&m_data))
        return *p;
    if (auto p = std::get_if<double>(&m_data))
        return *p;
    if (auto p = std::get_if<DateTag>(&m_data))
        return p->ms;
    return fallback;
}

QString Value::stringOr(const QString &fallback) const
{
    if (auto p = std::get_if<QString>(&m_data))
        return *p;
    return fallback;
}

QByteArray Value::bytesOr(const QByteArray &fallback) const
{
    if (auto p = std::get_if<std::shared_ptr<QByteArray>>(&m_data))
        return **p;
    return fallback;
}

QString Value::xmlOr(const QString &fallback) const
{
    if (auto p = std::get_if<XmlTag>(&m_data))
        return p->text;
    return fallback;
}

bool Value::isLegacyXmlDocument() const
{
    auto p = std::get_if<XmlTag>(&m_data);
    return p && p->legacyDocument;
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Undefined:
    case Kind::Null: return false;
    case Kind::Bool: return std::get<bool>(m_data);
    case Kind::Int: return std::get<int>(m_data) != 0;
    case Kind::Number: {
        double d = std::get<double>(m_data);
        return d != 0 && !std::isnan(d);
    }
    // Only the length counts, so "0" and "false" are both true.
    case Kind::String: return !std::get<QString>(m_data).isEmpty();
    // Arrays, objects, dates, bytes and XML are true even when empty or zero.
    default: return true;
    }
}

double Value::toNumber() const
{
    switch (kind()) {
    case Kind::Undefined: return std::nan("");
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<bool>(m_data) ? 1 : 0;
    case Kind::Int: return std::get<int>(m_data);
    case Kind::Number: return std::get<double>(m_data);
    case Kind::Date: return std::get<DateTag>(m_data).ms;
    case Kind::String: {
        const QString t = std::get<QString>(m_data).trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        double d = t.toDouble(&ok);
        if (ok)
            return d;
        if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            qlonglong n = t.mid(2).toLongLong(&ok, 16);
            if (ok)
                return double(n);
        }
        return std::nan("");
    }
    default: return std::nan("");
    }
}

int Value::toInt() const
{
    if (auto p = std::get_if<int>(&m_data))
        return *p;
    double d = toNumber();
    if (!std::isfinite(d))
        return 0;
    // Wrap like a 32-bit integer conversion rather than invoking undefined behaviour.
    double t = std::trunc(std::fmod(d, 4294967296.0));
    // The remainder lies strictly between -4294967296 and 4294967296, and this shift makes it
    // non-negative and so in range for quint32. For -1.5, t is -1, becomes 4294967295 and ends as
    // -1; 2147483648 ends as -2147483648.
    if (t < 0)
        t += 4294967296.0;
    auto u = static_cast<quint32>(t);
    return static_cast<qint32>(u);
}

QString Value::toString() const
{
    switch (kind()) {
    case Kind::Undefined: return QStringLiteral("undefined");
    case Kind::Null: return QStringLiteral("null");
    case Kind::Bool: return std::get<bool>(m_data) ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Int: return QString::number(std::get<int>(m_data));
    case Kind::Number: return numberText(std::get<double>(m_data));
    case Kind::String: return std::get<QString>(m_data);
    case Kind::Date: return numberText(std::get<DateTag>(m_data).ms);
    case Kind::Array: {
        QStringList parts;
        // Nullish items leave an empty slot and nested arrays lose their brackets: [1, null, [2,
        // 3]] gives "1,,2,3".
        for (const Value &v : items())
            parts << (v.isNullish() ? QString() : v.toString());
        return parts.join(QLatin1Char(','));
    }
    case Kind::Bytes: return QString::fromUtf8(bytesOr());
    case Kind::Xml: return std::get<XmlTag>(m_data).text;
    default: return QStringLiteral("[object Object]");
    }
}

const QList<Value> &Value::items() const
{
    if (auto p = std::get_if<std::shared_ptr<QList<Value>>>(&m_data))
        return **p;
    return emptyItems();
}

QList<Value> &Value::itemsRef()
{
    // Content of another kind is dropped here, so append() on a string value starts a new list
    // with one item.
    if (!isArray())
        m_data = std::make_shared<QList<Value>>();
    return detach(std::get<std::shared_ptr<QList<Value>>>(m_data));
}

int Value::size() const
{
    if (isArray())
        return int(items().size());
    if (isObject())
        return int(fields().size());
    return 0;
}

Value Value::at(int index) const
{
    const auto &list = items();
    if (index < 0 || index >= list.size())
        return {};
    return list.at(index);
}

void Value::append(const Value &v) { itemsRef().append(v); }

const QList<Field> &Value::fields() const
{
    if (auto p = std::get_if<std::shared_ptr<Object>>(&m_data))
        return (*p)->fields;
    return emptyFields();
}

QString Value::className() const
{
    if (auto p = std::get_if<std::shared_ptr<Object>>(&m_data))
        return (*p)->className;
    if (auto p = std::get_if<std::shared_ptr<Externalizable>>(&m_data))
        return (*p)->className;
    return {};
}

// True also for a field that holds undefined, which get() cannot tell from a missing one.
bool Value::has(const QString &name) const
{
    const Object *o = objectBody();
    return o && o->find(name);
}

Value Value::get(const QString &name) const
{
    const Object *o = objectBody();
    if (!o)
        return {};
    const Value *v = o->find(name);
    return v ? *v : Value();
}

// Replacing keeps the field's place and a new name goes to the end: setting a on {a:1, b:2} leaves
// a first. Returns this value so that calls can be chained.
Value &Value::set(const QString &name, const Value &v)
{
    Object *o = objectBodyRef();
    if (Value *existing = o->find(name))
        *existing = v;
    else
        o->fields.append({name, v});
    return *this;
}

bool Value::remove(const QString &name)
{
    // Needed before objectBodyRef(), which would turn another kind into an empty object. Past this
    // point a shared body is cloned even if the name turns out to be absent.
    if (!isObject())
        return false;
    Object *o = objectBodyRef();
    for (qsizetype i = 0; i < o->fields.size(); ++i) {
        if (o->fields[i].first == name) {
            o->fields.removeAt(i);
            return true;
        }
    }
    return false;
}

const Object *Value::objectBody() const
{
    if (auto p = std::get_if<std::shared_ptr<Object>>(&m_data))
        return p->get();
    return nullptr;
}

Object *Value::objectBodyRef()
{
    if (!isObject())
        m_data = std::make_shared<Object>();
    return &detach(std::get<std::shared_ptr<Object>>(m_data));
}

const Externalizable *Value::externalizable() const
{
    if (auto p = std::get_if<std::shared_ptr<Externalizable>>(&m_data))
        return p->get();
    return nullptr;
}

bool Value::operator==(const Value &other) const
{
    // Once the kinds are known to match, the std::get calls below cannot throw. This also makes
    // Int 1 and Number 1.0 unequal.
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Undefined:
    case Kind::Null: return true;
    case Kind::Bool: return std::get<bool>(m_data) == std::get<bool>(other.m_data);
    case Kind::Int: return std::get<int>(m_data) == std::get<int>(other.m_data);
    case Kind::Number: {
        double a = std::get<double>(m_data), b = std::get<double>(other.m_data);
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Kind::String: return std::get<QString>(m_data) == std::get<QString>(other.m_data);
    case Kind::Date: {
        double a = std::get<DateTag>(m_data).ms, b = std::get<DateTag>(other.m_data).ms;
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Kind::Xml: {
        const XmlTag &a = std::get<XmlTag>(m_data), &b = std::get<XmlTag>(other.m_data);
        return a.text == b.text && a.legacyDocument == b.legacyDocument;
    }
    case Kind::Array: return items() == other.items();
    case Kind::Bytes: return bytesOr() == other.bytesOr();
    case Kind::Object: {
        const Object *a = objectBody(), *b = other.objectBody();
        // Field order matters, as the lists are compared in order. The dynamic, ecmaArray and
        // sealedCount settings take no part, so objects that differ just in those are equal.
        return a->className == b->className && a->fields == b->fields;
    }
    case Kind::Externalizable: {
        const Externalizable *a = externalizable(), *b = other.externalizable();
        return a->className == b->className && a->body == b->body && a->raw == b->raw;
    }
    }
    return false;
}

// Each nesting level lowers maxDepth by one, and at zero even a simple value prints as dots: a
// depth of 1 shows [1,2] as [...,...].
QString Value::debugString(int maxDepth) const
{
    if (maxDepth <= 0)
        return QStringLiteral("...");
    switch (kind()) {
    case Kind::String: {
        QString s = std::get<QString>(m_data);
        // Backslashes go first; otherwise the ones added before quotes would be doubled as well.
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    case Kind::Date: return QStringLiteral("Date(%1)").arg(numberText(std::get<DateTag>(m_data).ms));
    case Kind::Bytes: return QStringLiteral("Bytes(%1)").arg(QString::fromLatin1(bytesOr().toHex()));
    case Kind::Xml: return QStringLiteral("Xml(%1)").arg(std::get<XmlTag>(m_data).text);
    case Kind::Array: {
        QStringList parts;
        for (const Value &v : items())
            parts << v.debugString(maxDepth - 1);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case Kind::Object: {
        QStringList parts;
        for (const Field &f : fields())
            parts << f.first + QLatin1Char(':') + f.second.debugString(maxDepth - 1);
        const QString cls = className();
        return (cls.isEmpty() ? QString() : cls) + QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case Kind::Externalizable: {
        const Externalizable *e = externalizable();
        return e->className + QLatin1Char('(') + e->body.debugString(maxDepth - 1) + QLatin1Char(')');
    }
    // Undefined, null, Booleans and numbers end here. Int 1 and Number 1.0 both print as 1
    // although they compare unequal.
    default: return toString();
    }
}

void PrintTo(const Value &v, std::ostream *os) { *os << v.debugString().toStdString(); }

} // namespace platform::value
