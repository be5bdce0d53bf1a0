/*
 * Encodes values into one growing buffer: writeValue() picks the form by kind, and containers call
 * it again one level deeper. write() and writeAsAmf3() meet in writeTopLevel(), which cuts off a
 * value that failed partway; the error stays set and later writes are refused. Containers are
 * numbered by the address of their body, for optional references. Values without an AMF0 form go
 * to a nested AMF3 writer that appends to the same buffer.
 */
#include "platform/amf/Amf0Writer.h"

#include "platform/amf/Amf0Marker.h"
#include "platform/amf/Amf3Writer.h"

namespace platform::amf {

using platform::Value;
using platform::value::Object;

Amf0Writer::Amf0Writer() : Amf0Writer(Options{}) {}

Amf0Writer::Amf0Writer(Options options) : m_options(options) {}

// Defined here because deleting m_amf3 needs the complete Amf3Writer type.
Amf0Writer::~Amf0Writer() = default;

void Amf0Writer::setMaxDepth(int depth)
{
    m_maxDepth = depth;
    if (m_amf3)
        m_amf3->setMaxDepth(depth);
}

bool Amf0Writer::write(const Value &value) { return writeTopLevel(value, false); }

bool Amf0Writer::writeAsAmf3(const Value &value) { return writeTopLevel(value, true); }

bool Amf0Writer::writeTopLevel(const Value &value, bool asAmf3)
{
    if (m_error != EncodeError::None)
        return false;
    // On failure the buffer is cut back to this size, which leaves the values written earlier in
    // place.
    const qsizetype start = m_out.size();
    if (!(asAmf3 ? writeAmf3(value, 0) : writeValue(value, 0))) {
        m_out.truncate(start);
        return false;
    }
    // Body addresses are the keys of the reference table. If a written container died, a new one
    // could get its address and be written as a reference to the old one; the kept copy prevents
    // that.
    if (value.isArray() || value.isObject() || value.isExternalizable())
        m_keepAlive.append(value);
    return true;
}

bool Amf0Writer::writeUtf8(const QString &text)
{
    if (m_error != EncodeError::None)
        return false;
    return writeName(text);
}

bool Amf0Writer::fail(EncodeError error)
{
    m_error = error;
    return false;
}

bool Amf0Writer::writeName(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The length field has 16 bits and names have no long form, so 65536 bytes fail here, although
    // a string value of that size can still be written.
    if (utf8.size() > 0xFFFF)
        return fail(EncodeError::TooLarge);
    m_out.u16(quint16(utf8.size()));
    m_out.raw(utf8);
    return true;
}

bool Amf0Writer::writeAmf3(const Value &value, int depth)
{
    if (!m_amf3) {
        m_amf3.reset(new Amf3Writer(&m_out));
        m_amf3->setMaxDepth(m_maxDepth);
    }
    m_out.u8(quint8(Amf0Marker::AvmPlusObject));
    if (m_amf3->writeValue(value, depth))
        return true;
    // Takes over the nested writer's reason, which also stops this writer.
    return fail(m_amf3->m_error);
}

bool Amf0Writer::writeProperties(const Object &object, int depth)
{
    // Only an empty name followed by the end marker ends the object, and no value starts with
    // that marker: a member with an empty name is written like any other.
    for (const auto &[name, member] : object.fields) {
        if (!writeName(name) || !writeValue(member, depth + 1))
            return false;
    }
    m_out.u16(0);
    m_out.u8(quint8(Amf0Marker::ObjectEnd));
    return true;
}

// Objects, typed objects, ECMA arrays and strict arrays: the values AMF0's reference table
// holds, each numbered in the order it is first written.
bool Amf0Writer::writeComplex(const Value &value, int depth)
{
    const Object *object = value.objectBody();
    // Copies of one Value share a body and thus an identity. Equal containers built separately do
    // not, and both are written in full.
    const void *identity = object ? static_cast<const void *>(object) : static_cast<const void *>(&value.items());
    if (m_options.useReferences) {
        if (auto it = m_objects.constFind(identity); it != m_objects.constEnd()) {
            m_out.u8(quint8(Amf0Marker::Reference));
            m_out.u16(quint16(*it));
            return true;
        }
    }
    // Tested after the reference lookup, since a reference adds no nesting.
    if (depth >= m_maxDepth)
        return fail(EncodeError::TooDeep);
    // A reference holds a 16-bit index, so containers numbered above 65535 are not recorded and
    // their copies are written in full.
    if (m_objectCount <= 0xFFFF)
        m_objects.insert(identity, m_objectCount);
    // Counted before the members are written: an array gets 0 and the first object inside it 1,
    // the order in which the reader fills its table.
    ++m_objectCount;

    if (!object) {
        const QList<Value> &items = value.items();
        if (quint64(items.size()) > 0xFFFFFFFFu)
            return fail(EncodeError::TooLarge);
        m_out.u8(quint8(Amf0Marker::StrictArray));
        m_out.u32(quint32(items.size()));
        for (const Value &item : items)
            if (!writeValue(item, depth + 1))
                return false;
        return true;
    }
    // Tested before the class name, so an object with both goes out as an ECMA array without its
    // class name.
    if (object->ecmaArray) {
        m_out.u8(quint8(Amf0Marker::EcmaArray));
        m_out.u32(quint32(object->fields.size()));
    } else if (!object->className.isEmpty()) {
        m_out.u8(quint8(Amf0Marker::TypedObject));
        if (!writeName(object->className))
            return false;
    } else {
        m_out.u8(quint8(Amf0Marker::Object));
    }
    return writeProperties(*object, depth);
}

bool Amf0Writer::writeValue(const Value &value, int depth)
{
    switch (value.kind()) {
    case Value::Kind::Undefined: m_out.u8(quint8(Amf0Marker::Undefined)); return true;
    case Value::Kind::Null: m_out.u8(quint8(Amf0Marker::Null)); return true;
    case Value::Kind::Bool:
        m_out.u8(quint8(Amf0Marker::Boolean));
        m_out.u8(value.boolOr(false) ? 1 : 0);
        return true;
    case Value::Kind::Int:
    // AMF0 has a single numeric type, so an Int 5 is written as the double 5.0 and reads back as a
    // Number.
    case Value::Kind::Number:
        m_out.u8(quint8(Amf0Marker::Number));
        m_out.f64(value.numberOr(0));
        return true;
    case Value::Kind::String: {
        const QByteArray utf8 = value.stringOr().toUtf8();
        // The limit counts UTF-8 bytes, not characters: 40000 two-byte letters make 80000 bytes
        // and need the long form.
        if (utf8.size() <= 0xFFFF) {
            m_out.u8(quint8(Amf0Marker::String));
            m_out.u16(quint16(utf8.size()));
        } else {
            if (quint64(utf8.size()) > 0xFFFFFFFFu)
                return fail(EncodeError::TooLarge);
            m_out.u8(quint8(Amf0Marker::LongString));
            m_out.u32(quint32(utf8.size()));
        }
        m_out.raw(utf8);
        return true;
    }
    case Value::Kind::Xml: {
        const QByteArray utf8 = value.xmlOr().toUtf8();
        if (quint64(utf8.size()) > 0xFFFFFFFFu)
            return fail(EncodeError::TooLarge);
        m_out.u8(quint8(Amf0Marker::XmlDocument));
        m_out.u32(quint32(utf8.size()));
        m_out.raw(utf8);
        return true;
    }
    case Value::Kind::Date:
        m_out.u8(quint8(Amf0Marker::Date));
        m_out.f64(value.numberOr(0));
        m_out.s16(0);
        return true;
    case Value::Kind::Array:
    case Value::Kind::Object: return writeComplex(value, depth);
    case Value::Kind::Bytes:
    case Value::Kind::Externalizable: return writeAmf3(value, depth);
    }
    // The cases above all return, so only a kind the switch does not name gets here.
    return fail(EncodeError::TooLarge);
}

} // namespace platform::amf
