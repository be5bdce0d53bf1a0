/*
 * Encodes Value trees as AMF3, numbering strings, objects and traits in the order a reader will
 * count them. write calls writeValue, which emits simple values itself and sends containers to
 * methods that call it again one level deeper. A container writes its marker, tries a reference to
 * a body already written, and otherwise takes an object slot before its contents, so that nested
 * values get later numbers. Bodies are recognised by address, which is why written values are kept
 * alive. An error cuts the buffer back and stops the writer for good.
 */
#include "platform/amf/Amf3Writer.h"

#include "platform/amf/Amf3Marker.h"

#include <algorithm>
#include <vector>

namespace platform::amf {

using platform::Value;
using platform::value::Externalizable;
using platform::value::Object;

namespace {

// U29 references and lengths carry 28 bits once their flag bit is in; traits headers 25.
constexpr quint32 kMaxU28 = 0x0FFFFFFF;
constexpr quint32 kMaxSealedCount = 0x01FFFFFF;

// Traits keys are a kind letter and length-prefixed names, so no two traits share a key.
void appendKeyPart(QString &key, const QString &name)
{
    // The parts "ab", "c" give 2:ab1:c and "a", "bc" give 1:a2:bc. Without the lengths both would
    // spell abc.
    key += QString::number(name.size());
    key += QLatin1Char(':');
    key += name;
}

} // namespace

Amf3Writer::Amf3Writer() : m_out(&m_own) {}

Amf3Writer::Amf3Writer(ByteWriter *shared) : m_out(shared) {}

bool Amf3Writer::write(const Value &value)
{
    if (m_error != EncodeError::None)
        return false;
    // A shared buffer may already hold bytes from its owner, so a failed value is cut back to this
    // point and not to zero.
    const qsizetype start = m_out->size();
    if (!writeValue(value, 0)) {
        m_out->truncate(start);
        return false;
    }
    // Keeping the outermost value also holds the bodies nested in it. If one were freed, a new
    // body could get its address and be written as a reference to the old one.
    if (value.isArray() || value.isObject() || value.isExternalizable())
        m_keepAlive.append(value);
    return true;
}

bool Amf3Writer::fail(EncodeError error)
{
    m_error = error;
    return false;
}

void Amf3Writer::writeU29(quint32 value)
{
    // Drops the upper three bits, which turns a negative integer into its 29-bit two's complement
    // form: -1 becomes 0x1FFFFFFF, written as four 0xFF bytes.
    value &= 0x1FFFFFFF;
    if (value < 0x80) {
        m_out->u8(quint8(value));
    } else if (value < 0x4000) {
        m_out->u8(quint8(0x80 | (value >> 7)));
        m_out->u8(quint8(value & 0x7f));
    } else if (value < 0x200000) {
        m_out->u8(quint8(0x80 | (value >> 14)));
        m_out->u8(quint8(0x80 | ((value >> 7) & 0x7f)));
        m_out->u8(quint8(value & 0x7f));
    } else {
        // The last of four bytes carries 8 bits instead of 7, so the shifts are 22, 15 and 8 and
        // not multiples of 7.
        m_out->u8(quint8(0x80 | (value >> 22)));
        m_out->u8(quint8(0x80 | ((value >> 15) & 0x7f)));
        m_out->u8(quint8(0x80 | ((value >> 8) & 0x7f)));
        m_out->u8(quint8(value & 0xff));
    }
}

bool Amf3Writer::writeSizedBody(const QByteArray &body)
{
    // The size is that of the encoded bytes, not of the characters. It must leave room for the
    // inline flag: 3 bytes give the header (3 << 1) | 1 = 7.
    if (quint64(body.size()) > kMaxU28)
        return fail(EncodeError::TooLarge);
    writeU29((quint32(body.size()) << 1) | 1);
    m_out->raw(body);
    return true;
}

bool Amf3Writer::writeString(const QString &text)
{
    if (text.isEmpty()) {
        writeU29(1); // the empty string is never a reference
        return true;
    }
    if (auto it = m_strings.constFind(text); it != m_strings.constEnd()) {
        writeU29(quint32(*it) << 1);
        return true;
    }
    if (!writeSizedBody(text.toUtf8()))
        return false;
    // Indices that no longer fit in a reference are not stored. Such a string is written in full
    // each time, and earlier indices stay valid.
    if (quint32(m_strings.size()) <= kMaxU28)
        m_strings.insert(text, int(m_strings.size()));
    return true;
}

bool Amf3Writer::writeReference(const void *identity)
{
    // False here means that the body was not written before, not that something failed: nothing is
    // emitted, m_error is untouched and the caller goes on inline.
    auto it = m_objects.constFind(identity);
    if (it == m_objects.constEnd())
        return false;
    writeU29(quint32(*it) << 1);
    return true;
}

// Every inline complex value takes the next object slot, whether or not it can be referenced
// later, so that our indices match the reader's.
void Amf3Writer::countInlineObject(const void *identity)
{
    if (identity && quint32(m_objectCount) <= kMaxU28)
        m_objects.insert(identity, m_objectCount);
    // The count runs apart from the size of m_objects, because values without an identity take a
    // slot but no entry. After a date in slot 0, an array gets slot 1 although it is the first
    // entry.
    ++m_objectCount;
}

bool Amf3Writer::writeArray(const Value &value, int depth)
{
    const QList<Value> &items = value.items();
    m_out->u8(quint8(Amf3Marker::Array));
    if (writeReference(&items))
        return true;
    // Checked after the reference attempt, since a reference adds no nesting and may be written at
    // any depth.
    if (depth >= m_maxDepth)
        return fail(EncodeError::TooDeep);
    if (quint64(items.size()) > kMaxU28)
        return fail(EncodeError::TooLarge);
    countInlineObject(&items);
    writeU29((quint32(items.size()) << 1) | 1);
    writeU29(1); // no associative part
    for (const Value &item : items)
        if (!writeValue(item, depth + 1))
            return false;
    return true;
}

bool Amf3Writer::writeEcmaArray(const Object &object, int depth)
{
    m_out->u8(quint8(Amf3Marker::Array));
    if (writeReference(&object))
        return true;
    if (depth >= m_maxDepth)
        return fail(EncodeError::TooDeep);
    countInlineObject(&object);

    // Members named "0", "1", ... without a gap form the dense part; the rest is associative.
    const QList<platform::value::Field> &fields = object.fields;
    const qsizetype count = fields.size();
    // Maps each index to the position of the field with that name, or -1. With fields "a", "1",
    // "0", "3" it becomes 2, 1, -1, 3, so the dense part is "0" and "1" and "3" stays associative.
    QList<qsizetype> fieldOfIndex(count, -1);
    for (qsizetype i = 0; i < count; ++i) {
        bool ok = false;
        const uint k = fields.at(i).first.toUInt(&ok);
        // An index of count or more cannot belong to a run without gaps. Comparing the text again
        // turns away spellings such as "01", which would come back under another name.
        if (ok && qsizetype(k) < count && fieldOfIndex.at(k) < 0 && QString::number(k) == fields.at(i).first)
            fieldOfIndex[k] = i;
    }
    qsizetype dense = 0;
    while (dense < count && fieldOfIndex.at(dense) >= 0)
        ++dense;
    std::vector<bool> isDense(size_t(count), false);
    for (qsizetype k = 0; k < dense; ++k)
        isDense[size_t(fieldOfIndex.at(k))] = true;

    if (quint64(dense) > kMaxU28)
        return fail(EncodeError::TooLarge);
    writeU29((quint32(dense) << 1) | 1);
    for (qsizetype i = 0; i < count; ++i) {
        const auto &[name, member] = fields.at(i);
        if (isDense[size_t(i)] || name.isEmpty())
            continue;
        if (!writeString(name) || !writeValue(member, depth + 1))
            return false;
    }
    // The empty name closes the associative part and is needed even when that part has no members.
    // The dense items follow in index order, whatever their order in fields.
    writeU29(1);
    for (qsizetype k = 0; k < dense; ++k)
        if (!writeValue(fields.at(fieldOfIndex.at(k)).second, depth + 1))
            return false;
    return true;
}

bool Amf3Writer::writeTraits(const Object &object, int sealed)
{
    // Traits are equal when class, dynamic flag and sealed names are. Every name in the key is
    // length-prefixed so that no two different traits spell the same key.
    QString key = object.dynamic ? QStringLiteral("d") : QStringLiteral("s");
    appendKeyPart(key, object.className);
    for (int i = 0; i < sealed; ++i)
        appendKeyPart(key, object.fields.at(i).first);
    if (auto it = m_traits.constFind(key); it != m_traits.constEnd()) {
        // The low bit says the object is inline and the clear bit above it says its traits are a
        // reference: entry 2 gives (2 << 2) | 1 = 9.
        writeU29((quint32(*it) << 2) | 1);
        return true;
    }
    if (quint32(sealed) > kMaxSealedCount)
        return fail(EncodeError::TooLarge);
    // The low bits 0x03 mark both object and traits as inline. One sealed member on a dynamic
    // object gives 0x10 | 0x08 | 0x03 = 0x1B.
    writeU29((quint32(sealed) << 4) | (object.dynamic ? 0x08 : 0) | 0x03);
    if (!writeString(object.className))
        return false;
    for (int i = 0; i < sealed; ++i)
        if (!writeString(object.fields.at(i).first))
            return false;
    if (quint32(m_traits.size()) <= kMaxSealedCount)
        m_traits.insert(key, int(m_traits.size()));
    return true;
}

bool Amf3Writer::writeObject(const Object &object, int depth)
{
    m_out->u8(quint8(Amf3Marker::Object));
    if (writeReference(&object))
        return true;
    if (depth >= m_maxDepth)
        return fail(EncodeError::TooDeep);
    countInlineObject(&object);

    const int count = int(object.fields.size());
    // The clamp keeps the field accesses in range: with 3 fields, a sealedCount of 5 becomes 3 and
    // -1 becomes 0.
    const int sealed = object.dynamic ? std::clamp(object.sealedCount, 0, count) : count;
    if (!writeTraits(object, sealed))
        return false;
    for (int i = 0; i < sealed; ++i)
        if (!writeValue(object.fields.at(i).second, depth + 1))
            return false;
    // Without the dynamic flag the reader expects no closing name. An extra byte 1 would be taken
    // for the marker of the next value, a null.
    if (!object.dynamic)
        return true;
    for (int i = sealed; i < count; ++i) {
        const auto &[name, member] = object.fields.at(i);
        if (name.isEmpty())
            continue;
        if (!writeString(name) || !writeValue(member, depth + 1))
            return false;
    }
    writeU29(1);
    return true;
}

bool Amf3Writer::writeExternalizable(const Externalizable &ext, int depth)
{
    m_out->u8(quint8(Amf3Marker::Object));
    if (writeReference(&ext))
        return true;
    if (depth >= m_maxDepth)
        return fail(EncodeError::TooDeep);
    countInlineObject(&ext);

    // The letter keeps these traits apart from those of an ordinary object with the same class
    // name, while both kinds share one numbering.
    QString key = QStringLiteral("e");
    appendKeyPart(key, ext.className);
    if (auto it = m_traits.constFind(key); it != m_traits.constEnd()) {
        writeU29((quint32(*it) << 2) | 1);
    } else {
        // The three low bits say inline object, inline traits and externalizable. No sealed names
        // follow, only the class name.
        writeU29(0x07);
        if (!writeString(ext.className))
            return false;
        m_traits.insert(key, int(m_traits.size()));
    }
    if (!ext.raw.isEmpty()) {
        m_out->raw(ext.raw);
        return true;
    }
    return writeValue(ext.body, depth + 1);
}

bool Amf3Writer::writeValue(const Value &value, int depth)
{
    switch (value.kind()) {
    case Value::Kind::Undefined: m_out->u8(quint8(Amf3Marker::Undefined)); return true;
    case Value::Kind::Null: m_out->u8(quint8(Amf3Marker::Null)); return true;
    case Value::Kind::Bool:
        m_out->u8(quint8(value.boolOr(false) ? Amf3Marker::True : Amf3Marker::False));
        return true;
    case Value::Kind::Int: {
        const int i = value.intOr(0);
        if (i >= kAmf3IntMin && i <= kAmf3IntMax) {
            m_out->u8(quint8(Amf3Marker::Integer));
            writeU29(quint32(i) & 0x1FFFFFFF);
        } else {
            m_out->u8(quint8(Amf3Marker::Double));
            m_out->f64(double(i));
        }
        return true;
    }
    case Value::Kind::Number:
        m_out->u8(quint8(Amf3Marker::Double));
        m_out->f64(value.numberOr(0));
        return true;
    case Value::Kind::String:
        m_out->u8(quint8(Amf3Marker::String));
        return writeString(value.stringOr());
    case Value::Kind::Date:
        m_out->u8(quint8(Amf3Marker::Date));
        // Takes a slot without an identity, so a repeated date is written in full again but the
        // indices after it still match the reader's.
        countInlineObject(nullptr);
        writeU29(1);
        m_out->f64(value.numberOr(0));
        return true;
    case Value::Kind::Xml:
        m_out->u8(quint8(value.isLegacyXmlDocument() ? Amf3Marker::XmlDocument : Amf3Marker::Xml));
        countInlineObject(nullptr);
        // XML text goes out through writeSizedBody because it has no place in the string table.
        // Entering it there would shift the string indices.
        return writeSizedBody(value.xmlOr().toUtf8());
    case Value::Kind::Bytes: {
        m_out->u8(quint8(Amf3Marker::ByteArray));
        countInlineObject(nullptr);
        return writeSizedBody(value.bytesOr());
    }
    case Value::Kind::Array: return writeArray(value, depth);
    case Value::Kind::Object: {
        const Object *object = value.objectBody();
        return object->ecmaArray ? writeEcmaArray(*object, depth) : writeObject(*object, depth);
    }
    case Value::Kind::Externalizable: return writeExternalizable(*value.externalizable(), depth);
    }
    return fail(EncodeError::TooLarge);
}

} // namespace platform::amf
