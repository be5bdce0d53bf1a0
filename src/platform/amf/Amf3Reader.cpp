/*
 * Decodes AMF3 bytes into Value trees by recursive descent. readValue takes a marker byte and
 * either finishes a simple value or hands it to readComplex, which resolves references and passes
 * arrays and objects to readers that call readValue again one level deeper. The string, object and
 * traits tables must gain entries in the order the sender counted them, or later references
 * resolve to the wrong entry. A failing step returns false and its callers return at once, so one
 * failure ends the whole read.
 */
#include "platform/amf/Amf3Reader.h"

#include "platform/amf/Amf3Marker.h"
#include "platform/amf/ExternalizableClasses.h"
#include "platform/amf/MemberCollector.h"

#include <algorithm>

namespace platform::amf {

using platform::Value;
using platform::value::Externalizable;
using platform::value::Object;

// The budget limit is computed from m_own and m_budget points at m_ownBudget, so this relies on
// the header declaring the members in that order.
Amf3Reader::Amf3Reader(const QByteArray &data, qsizetype begin, qsizetype end)
    : m_own(data, begin, end), m_in(&m_own), m_ownBudget(ExpansionBudget::defaultLimit(m_own.remaining())),
      m_budget(&m_ownBudget)
{
}

Amf3Reader::Amf3Reader(ByteReader *shared, ExpansionBudget *budget) : m_in(shared), m_budget(budget) {}

bool Amf3Reader::spend(quint64 units)
{
    if (m_budget->spend(units))
        return true;
    return fail(DecodeError::ExpandsTooFar,
                QStringLiteral("AMF values expand beyond %1 units through references").arg(m_budget->limit()));
}

bool Amf3Reader::read(Value &out)
{
    if (failed())
        return false;
    return readValue(out, 0);
}

bool Amf3Reader::fail(DecodeError error, const QString &message, qsizetype offset)
{
    // Only the first failure is kept, with its offset. The constant false result lets callers
    // write return fail(...).
    if (!failed())
        m_failure = DecodeFailure{error, offset < 0 ? m_in->position() : offset, message};
    return false;
}

bool Amf3Reader::enter(int depth)
{
    // Depth starts at 0, so a limit of 2 admits containers at depths 0 and 1 and refuses a third
    // level. Simple values are not checked.
    if (depth >= m_maxDepth)
        return fail(DecodeError::TooDeep, QStringLiteral("AMF3 containers nested deeper than %1").arg(m_maxDepth));
    return true;
}

// Every element of a list takes at least one byte, so a count above the bytes that remain is a
// lie; refusing it keeps a few hostile bytes from reserving gigabytes.
bool Amf3Reader::checkCount(quint32 count, const char *what)
{
    if (qsizetype(count) > m_in->remaining())
        return fail(DecodeError::LengthTooLarge,
                    QStringLiteral("AMF3 %1 of %2 exceeds the %3 bytes left").arg(QLatin1String(what)).arg(count).arg(m_in->remaining()));
    return true;
}

// The first three bytes carry 7 bits each, with the high bit meaning that more follow. A fourth
// byte gives all 8 of its bits, making 29. For example, 0x82 0x2C is (2 << 7) | 44 = 300.
bool Amf3Reader::readU29(quint32 &out)
{
    quint32 value = 0;
    quint8 b = 0;
    for (int i = 0; i < 3; ++i) {
        if (!m_in->readU8(b))
            return truncated();
        value = (value << 7) | (b & 0x7f);
        if (!(b & 0x80)) {
            out = value;
            return true;
        }
    }
    if (!m_in->readU8(b))
        return truncated();
    out = (value << 8) | b;
    return true;
}

bool Amf3Reader::readString(QString &out)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    // A clear low bit means a reference: header 6 is table entry 3, while header 7 is an inline
    // string of 3 bytes.
    if (!(header & 1)) {
        const quint32 index = header >> 1;
        if (index >= quint32(m_strings.size()))
            return fail(DecodeError::BadReference, QStringLiteral("AMF3 string reference %1 outside a table of %2").arg(index).arg(m_strings.size()));
        out = m_strings.at(index);
        return spend(quint64(out.size()));
    }
    const quint32 length = header >> 1;
    if (!checkCount(length, "string length"))
        return false;
    m_in->readUtf8(length, out);
    // The empty string takes no table slot. Storing it would shift the index of each string after
    // it.
    if (length > 0)
        m_strings.append(out);
    return spend(quint64(out.size()));
}

bool Amf3Reader::readReference(quint32 index, Value &out)
{
    if (index >= quint32(m_objects.size()))
        return fail(DecodeError::BadReference, QStringLiteral("AMF3 object reference %1 outside a table of %2").arg(index).arg(m_objects.size()));
    const ObjectEntry &entry = m_objects.at(index);
    // The slot exists from beginObject on, but holds no value until completeObject fills it, so an
    // object that refers to itself ends up here.
    if (!entry.complete)
        return fail(DecodeError::BadReference, QStringLiteral("AMF3 object reference %1 points into itself (cycles are not supported)").arg(index));
    out = entry.value;
    // The weight includes what references inside the value cost, so nested sharing multiplies. If
    // an array weighs 5, an outer array with ten references to it weighs 1 + 10 * (1 + 5) = 61.
    return spend(entry.weight);
}

// Callers keep the index and not a reference to the entry, because nested values append to the
// table and may move its storage.
int Amf3Reader::beginObject()
{
    m_objects.append(ObjectEntry{});
    return int(m_objects.size() - 1);
}

void Amf3Reader::completeObject(int index, const Value &value, quint64 start)
{
    m_objects[index] = ObjectEntry{value, m_budget->used() - start, true};
}

bool Amf3Reader::readSized(quint32 length, QByteArray &out)
{
    if (!checkCount(length, "length"))
        return false;
    m_in->readBytes(length, out);
    return spend(length);
}

bool Amf3Reader::readDynamicMembers(QList<platform::value::Field> &fields, int depth)
{
    // Nested values are read at depth + 1, so their containers use another index of the pool than
    // the one in use here. For an object, fields may already hold the sealed members.
    MemberCollector members(fields, m_memberIndexes.at(depth));
    for (;;) {
        QString name;
        if (!readString(name))
            return false;
        if (name.isEmpty())
            return true;
        Value member;
        if (!readValue(member, depth + 1))
            return false;
        members.put(name, std::move(member));
    }
}

bool Amf3Reader::readArray(quint32 denseCount, Value &out, int depth, quint64 start)
{
    if (!enter(depth))
        return false;
    const int index = beginObject();

    QList<platform::value::Field> named;
    if (!readDynamicMembers(named, depth))
        return false;
    // The associative part comes first on the wire, so the count is checked only now, against the
    // bytes that are left for the dense items.
    if (!checkCount(denseCount, "dense array count"))
        return false;
    QList<Value> dense;
    // A Value takes more memory than the single byte an item may occupy on the wire, so the
    // reservation is capped and append grows the list beyond it.
    dense.reserve(std::min<qsizetype>(denseCount, kMaxReserveAhead));
    for (quint32 i = 0; i < denseCount; ++i) {
        Value item;
        if (!readValue(item, depth + 1))
            return false;
        dense.append(std::move(item));
    }

    if (named.isEmpty()) {
        out = Value(std::move(dense));
    } else {
        Object object;
        object.ecmaArray = true;
        object.fields = std::move(named);
        // With named members "a" and "1" and dense items x and y, the fields end up as "a", "1" =
        // y, "0" = x: y takes the existing place and x is appended.
        MemberCollector members(object.fields, m_memberIndexes.at(depth));
        for (qsizetype i = 0; i < dense.size(); ++i)
            members.put(QString::number(i), dense.at(i));
        out = Value(std::move(object));
    }
    completeObject(index, out, start);
    return true;
}

// An object header of 0x1B arrives here as 0x0D: inline traits, not externalizable, dynamic, one
// sealed name. The index returned lets readObject update the table entry later.
bool Amf3Reader::readTraits(quint32 header, Traits &traits, qsizetype &index)
{
    // header is the U29O without its object-inline bit.
    if (!(header & 1)) {
        const quint32 reference = header >> 1;
        if (reference >= quint32(m_traits.size()))
            return fail(DecodeError::BadReference, QStringLiteral("AMF3 traits reference %1 outside a table of %2").arg(reference).arg(m_traits.size()));
        index = qsizetype(reference);
        // This is a copy because the members read next may add traits and move the table's
        // storage.
        traits = m_traits.at(index);
        return true;
    }
    traits.externalizable = (header >> 1) & 1;
    traits.dynamic = (header >> 2) & 1;
    const quint32 sealedCount = header >> 3;
    if (!readString(traits.className))
        return false;
    if (!traits.externalizable) {
        if (!checkCount(sealedCount, "sealed member count"))
            return false;
        traits.sealedNames.reserve(std::min<qsizetype>(sealedCount, kMaxReserveAhead));
        for (quint32 i = 0; i < sealedCount; ++i) {
            QString name;
            if (!readString(name))
                return false;
            traits.sealedNames.append(name);
        }
    }
    index = m_traits.size();
    m_traits.append(traits);
    return true;
}

bool Amf3Reader::readObject(quint32 header, Value &out, int depth, quint64 start)
{
    if (!enter(depth))
        return false;
    Traits traits;
    qsizetype traitsIndex = 0;
    if (!readTraits(header, traits, traitsIndex))
        return false;
    const int index = beginObject();

    if (traits.externalizable) {
        // An externalizable body carries no length, so a class whose layout is not known cannot be
        // skipped either and the read has to stop.
        if (!isSingleValueExternalizable(traits.className))
            return fail(DecodeError::UnknownExternalizable,
                        QStringLiteral("AMF3 externalizable class \"%1\" cannot be read").arg(traits.className));
        Externalizable ext;
        ext.className = traits.className;
        if (!readValue(ext.body, depth + 1))
            return false;
        out = Value(std::move(ext));
        completeObject(index, out, start);
        return true;
    }

    Object object;
    object.className = traits.className;
    object.dynamic = traits.dynamic;
    // Room for as many members as the last object of these traits had.
    object.fields.reserve(std::min(std::max(traits.sealedNames.size(), traits.memberHint), kMaxReserveAhead));
    {
        // Traits may name a member twice; like a repeated dynamic name, the last value wins.
        MemberCollector sealed(object.fields, m_memberIndexes.at(depth));
        for (const QString &name : std::as_const(traits.sealedNames)) {
            Value member;
            // The names were sent once with the traits, but each object holds them again as field
            // names, so they are charged per object.
            if (!spend(quint64(name.size())) || !readValue(member, depth + 1))
                return false;
            sealed.put(name, std::move(member));
        }
    }
    // Counted from the fields and not from sealedNames, since repeated names collapse: a, b, a
    // gives 2. It must be taken before dynamic members join the list.
    object.sealedCount = int(object.fields.size());
    if (traits.dynamic && !readDynamicMembers(object.fields, depth))
        return false;
    // Looked up again by index, as nested objects may have grown the table since the traits were
    // read.
    m_traits[traitsIndex].memberHint = object.fields.size();
    // The hint came from another object: never keep room this one did not use, or a huge first
    // object would make every small one after it hold as much.
    if (object.fields.capacity() > 2 * object.fields.size() + 8)
        object.fields.squeeze();
    out = Value(std::move(object));
    completeObject(index, out, start);
    return true;
}

// Dates, arrays, objects, XML and byte arrays open with a U29 whose low bit says whether the
// value is inline (the rest is its length, count or traits) or a reference into the object
// table. Inline ones take their table slot before their contents are read.
bool Amf3Reader::readComplex(Amf3Marker marker, Value &out, int depth)
{
    const quint64 start = m_budget->used() - 1; // the marker's unit is part of the value
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return readReference(header >> 1, out);
    header >>= 1;

    switch (marker) {
    case Amf3Marker::Array: return readArray(header, out, depth, start);
    case Amf3Marker::Object: return readObject(header, out, depth, start);
    case Amf3Marker::Date: {
        double ms = 0;
        if (!m_in->readDouble(ms))
            return truncated();
        out = Value::date(ms);
        break;
    }
    case Amf3Marker::ByteArray: {
        QByteArray bytes;
        if (!readSized(header, bytes))
            return false;
        out = Value::bytes(bytes);
        break;
    }
    default: { // XML and XMLDocument
        QByteArray utf8;
        if (!readSized(header, utf8))
            return false;
        out = Value::xml(QString::fromUtf8(utf8), marker == Amf3Marker::XmlDocument);
        break;
    }
    }
    // Taking the slot after the contents is fine here: dates, XML and byte arrays contain no other
    // objects, so the numbering comes out the same.
    completeObject(beginObject(), out, start);
    return true;
}

bool Amf3Reader::readValue(Value &out, int depth)
{
    quint8 marker = 0;
    if (!m_in->readU8(marker))
        return truncated();
    // The unit is charged before the value is read, and readComplex counts on that when it
    // subtracts one to find the start of the value.
    if (!spend(1))
        return false;
    switch (Amf3Marker(marker)) {
    case Amf3Marker::Undefined: out = Value(); return true;
    case Amf3Marker::Null: out = Value(nullptr); return true;
    case Amf3Marker::False: out = Value(false); return true;
    case Amf3Marker::True: out = Value(true); return true;
    // Bit 0x10000000 is the sign. 0x1FFFFFFF has it set and becomes 0x1FFFFFFF - 0x20000000 = -1,
    // while 0x0FFFFFFF stays 268435455.
    case Amf3Marker::Integer: {
        quint32 u = 0;
        if (!readU29(u))
            return false;
        // Sign-extend the 29-bit two's complement value.
        out = Value(int(u & 0x10000000 ? qint32(u) - 0x20000000 : qint32(u)));
        return true;
    }
    case Amf3Marker::Double: {
        double d = 0;
        if (!m_in->readDouble(d))
            return truncated();
        out = Value(d);
        return true;
    }
    case Amf3Marker::String: {
        QString s;
        if (!readString(s))
            return false;
        out = Value(s);
        return true;
    }
    case Amf3Marker::XmlDocument:
    case Amf3Marker::Date:
    case Amf3Marker::Array:
    case Amf3Marker::Object:
    case Amf3Marker::Xml:
    case Amf3Marker::ByteArray: return readComplex(Amf3Marker(marker), out, depth);
    }
    // The marker byte has already been consumed, so the offset steps back one to point at it.
    return fail(DecodeError::UnknownMarker, QStringLiteral("unknown AMF3 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')),
                m_in->position() - 1);
}

} // namespace platform::amf
