/*
 * Decodes a byte range by recursive descent: readValue() takes one marker and dispatches on it,
 * and containers call it again one level deeper. All steps share one cursor, one unit budget and
 * one failure record, so helpers only have to return false on the way up. Containers enter the
 * reference table in the order of their markers. A switch to AMF3 hands the same cursor and budget
 * to a nested reader, which goes on at the current byte.
 */
#include "platform/amf/Amf0Reader.h"

#include "platform/amf/Amf0Marker.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/MemberCollector.h"

#include <algorithm>

namespace platform::amf {

using platform::Value;
using platform::value::Object;

// The budget's limit is derived from the bytes in range, so m_in must be initialised before
// m_budget; their order in the class ensures that.
Amf0Reader::Amf0Reader(const QByteArray &data, qsizetype begin, qsizetype end)
    : m_in(data, begin, end), m_budget(ExpansionBudget::defaultLimit(m_in.remaining()))
{
}

// A marker costs one unit and text one per UTF-16 unit, so the string "abc" costs 4. A reference
// costs the full weight of its target again, which makes short input with nested references run
// into the limit.
bool Amf0Reader::spend(quint64 units)
{
    if (m_budget.spend(units))
        return true;
    return fail(DecodeError::ExpandsTooFar,
                QStringLiteral("AMF values expand beyond %1 units through references").arg(m_budget.limit()));
}

// Defined here because deleting m_amf3 needs the complete Amf3Reader type.
Amf0Reader::~Amf0Reader() = default;

void Amf0Reader::setMaxDepth(int depth)
{
    // An existing nested reader gets the new limit at once; one created later picks it up in
    // readAmf3().
    m_maxDepth = depth;
    if (m_amf3)
        m_amf3->setMaxDepth(depth);
}

bool Amf0Reader::read(Value &out)
{
    if (failed())
        return false;
    return readValue(out, 0);
}

bool Amf0Reader::readUtf8(QString &out)
{
    if (failed())
        return false;
    quint16 length = 0;
    if (!m_in.readU16(length))
        return truncated();
    if (!checkCount(length, "string length"))
        return false;
    // checkCount() has shown that this many bytes remain, so the read cannot run past the end.
    m_in.readUtf8(length, out);
    return spend(quint64(out.size()));
}

// Records only the first failure. Offset -1 stands for the current position; readValue() passes
// the marker's own offset where the marker or a reference is at fault.
bool Amf0Reader::fail(DecodeError error, const QString &message, qsizetype offset)
{
    if (!failed())
        m_failure = DecodeFailure{error, offset < 0 ? m_in.position() : offset, message};
    return false;
}

// Serves byte lengths and item counts alike, since an array item takes at least its marker byte: a
// count of 1000 with 20 bytes left is refused.
bool Amf0Reader::checkCount(quint32 count, const char *what)
{
    if (qsizetype(count) > m_in.remaining())
        return fail(DecodeError::LengthTooLarge,
                    QStringLiteral("AMF0 %1 of %2 exceeds the %3 bytes left").arg(QLatin1String(what)).arg(count).arg(m_in.remaining()));
    return true;
}

bool Amf0Reader::readProperties(Object &object, int depth)
{
    // Each depth uses its own index from the pool, because this object is still being filled while
    // objects inside it are read.
    MemberCollector members(object.fields, m_memberIndexes.at(depth));
    for (;;) {
        QString name;
        if (!readUtf8(name))
            return false;
        // An empty name ends the object only when the end marker follows, as in 00 00 09. The
        // marker is peeked at, so any other byte is still there for readValue() and the member is
        // kept under its empty name.
        if (name.isEmpty()) {
            quint8 marker = 0;
            if (!m_in.peekU8(marker))
                return truncated();
            if (marker == quint8(Amf0Marker::ObjectEnd)) {
                m_in.readU8(marker);
                return true;
            }
        }
        Value member;
        if (!readValue(member, depth + 1))
            return false;
        members.put(name, std::move(member));
    }
}

// Objects, typed objects, ECMA arrays and strict arrays: the values AMF0's reference table
// holds. Each takes its table slot before its members are read, as the writer numbered them.
bool Amf0Reader::readComplex(Value &out, quint8 marker, int depth)
{
    if (depth >= m_maxDepth)
        return fail(DecodeError::TooDeep, QStringLiteral("AMF0 containers nested deeper than %1").arg(m_maxDepth));
    const quint64 start = m_budget.used() - 1; // the marker's unit is part of the value
    m_objects.append(ObjectEntry{});
    // An index rather than a reference, since nested containers append to m_objects and may move
    // its entries.
    const qsizetype index = m_objects.size() - 1;

    if (marker == quint8(Amf0Marker::StrictArray)) {
        quint32 count = 0;
        if (!m_in.readU32(count))
            return truncated();
        if (!checkCount(count, "strict array count"))
            return false;
        QList<Value> items;
        // Capped, because a count that passed the check can still ask for far more memory than the
        // input has bytes.
        items.reserve(std::min<qsizetype>(count, kMaxReserveAhead));
        for (quint32 i = 0; i < count; ++i) {
            Value item;
            if (!readValue(item, depth + 1))
                return false;
            items.append(std::move(item));
        }
        out = Value(std::move(items));
    } else {
        Object object;
        if (marker == quint8(Amf0Marker::EcmaArray)) {
            quint32 countHint = 0;
            if (!m_in.readU32(countHint))
                return truncated();
            object.ecmaArray = true;
        } else if (marker == quint8(Amf0Marker::TypedObject)) {
            if (!readUtf8(object.className))
                return false;
        }
        if (!readProperties(object, depth))
            return false;
        out = Value(std::move(object));
    }
    // From here on references may use the entry. Its weight is all that was spent since its
    // marker: an array of two numbers weighs 1 + 2 = 3, and each later reference to it spends 3
    // more.
    m_objects[index] = ObjectEntry{out, m_budget.used() - start, true};
    return true;
}

bool Amf0Reader::readAmf3(Value &out, int depth)
{
    if (!m_amf3) {
        m_amf3.reset(new Amf3Reader(&m_in, &m_budget));
        m_amf3->setMaxDepth(m_maxDepth);
    }
    // Handing over the depth lets AMF3 containers count on top of the AMF0 ones around them.
    if (m_amf3->readValue(out, depth))
        return true;
    // The nested reader has its own failure record, so the reason is copied to where callers of
    // this reader look.
    if (!failed())
        m_failure = m_amf3->failure();
    return false;
}

bool Amf0Reader::readValue(Value &out, int depth)
{
    const qsizetype start = m_in.position();
    quint8 marker = 0;
    if (!m_in.readU8(marker))
        return truncated();
    if (!spend(1))
        return false;
    switch (Amf0Marker(marker)) {
    case Amf0Marker::Number: {
        double d = 0;
        if (!m_in.readDouble(d))
            return truncated();
        out = Value(d);
        return true;
    }
    case Amf0Marker::Boolean: {
        quint8 b = 0;
        if (!m_in.readU8(b))
            return truncated();
        out = Value(b != 0);
        return true;
    }
    case Amf0Marker::String: {
        QString s;
        if (!readUtf8(s))
            return false;
        out = Value(s);
        return true;
    }
    case Amf0Marker::LongString:
    case Amf0Marker::XmlDocument: {
        quint32 length = 0;
        if (!m_in.readU32(length))
            return truncated();
        if (!checkCount(length, "long string length"))
            return false;
        QString s;
        m_in.readUtf8(length, s);
        out = marker == quint8(Amf0Marker::LongString) ? Value(s) : Value::xml(s, true);
        return spend(quint64(s.size()));
    }
    case Amf0Marker::Null: out = Value(nullptr); return true;
    case Amf0Marker::Undefined:
    case Amf0Marker::Unsupported: out = Value(); return true;
    case Amf0Marker::Reference: {
        quint16 index = 0;
        if (!m_in.readU16(index))
            return truncated();
        if (index >= m_objects.size())
            return fail(DecodeError::BadReference, QStringLiteral("AMF0 reference %1 outside a table of %2").arg(index).arg(m_objects.size()), start);
        // A container takes its slot before its members are read, so a reference from inside it
        // finds the entry incomplete.
        if (!m_objects.at(index).complete)
            return fail(DecodeError::BadReference, QStringLiteral("AMF0 reference %1 points into itself (cycles are not supported)").arg(index), start);
        out = m_objects.at(index).value;
        return spend(m_objects.at(index).weight);
    }
    case Amf0Marker::Date: {
        double ms = 0;
        qint16 timeZone = 0;
        // The time zone is read only to move the cursor past it.
        if (!m_in.readDouble(ms) || !m_in.readS16(timeZone))
            return truncated();
        out = Value::date(ms);
        return true;
    }
    case Amf0Marker::Object:
    case Amf0Marker::EcmaArray:
    case Amf0Marker::StrictArray:
    case Amf0Marker::TypedObject: return readComplex(out, marker, depth);
    case Amf0Marker::AvmPlusObject: return readAmf3(out, depth);
    // The end marker of an object is consumed by readProperties(), so one that arrives here
    // belongs to no object.
    case Amf0Marker::ObjectEnd:
        return fail(DecodeError::UnexpectedObjectEnd, QStringLiteral("AMF0 object-end marker where a value should start"), start);
    // These two leave the switch and get the same error as a byte that is no marker, such as 0x12.
    case Amf0Marker::MovieClip:
    case Amf0Marker::RecordSet: break;
    }
    return fail(DecodeError::UnknownMarker, QStringLiteral("unknown AMF0 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')), start);
}

} // namespace platform::amf
