#pragma once

#include "platform/amf/ByteWriter.h"
#include "platform/amf/EncodeError.h"
#include "platform/amf/ObjectEncoding.h"
#include "platform/value/Value.h"

#include <QHash>
#include <QList>

namespace platform::amf {

// Writes platform::Value as AMF3, using the three reference tables as the format intends: a
// repeated non-empty string is written as a reference, so are repeated traits, and so is an
// array, object or externalizable object whose body is shared with one written before (the
// same Value copied into two places). The tables live for as long as the writer: one writer per
// message.
//
// Mapping (the reverse of Amf3Reader's):
// - Int within the 29-bit signed range -> integer; other Ints and every Number -> double.
// - an object with ecmaArray set -> an array whose dense part is the members named "0", "1", ...
//   (as far as they run without a gap) and whose associative part is the other members.
// - an object's traits come from its class name, `dynamic` and `sealedCount`: the first
//   sealedCount fields are sealed members (all of them when the object is not dynamic; none
//   when sealedCount is negative), the rest dynamic members.
// - an externalizable value writes its raw bytes when it has them, else its body as one value.
// - Value::bytes -> ByteArray; Value::date -> Date; Value::xml -> XMLDocument or XML.
// Members with an empty name cannot be written as dynamic or associative members (the empty
// name ends the list) and are left out.
class Amf3Writer
{
public:
    Amf3Writer();

    // Appends one value. Returns false, leaves the reason in error() and removes the partly
    // written value when the value nests deeper than maxDepth or holds something too long;
    // the writer then refuses further values (its tables would name bytes that are gone).
    bool write(const platform::Value &value);

    const QByteArray &data() const { return m_out->buffer(); }
    QByteArray take() { return m_out->take(); } // the bytes written so far; the buffer starts over
    EncodeError error() const { return m_error; }
    void setMaxDepth(int depth) { m_maxDepth = depth; }

private:
    friend class Amf0Writer;
    // Appends to another writer's buffer (the AMF0 writer after an avmplus-object marker).
    explicit Amf3Writer(ByteWriter *shared);

    bool writeValue(const platform::Value &value, int depth);
    void writeU29(quint32 value);
    bool writeString(const QString &text);
    bool writeSizedBody(const QByteArray &body);
    bool writeReference(const void *identity);
    bool writeArray(const platform::Value &value, int depth);
    bool writeEcmaArray(const platform::value::Object &object, int depth);
    bool writeObject(const platform::value::Object &object, int depth);
    bool writeExternalizable(const platform::value::Externalizable &ext, int depth);
    bool writeTraits(const platform::value::Object &object, int sealed);
    void countInlineObject(const void *identity);
    bool fail(EncodeError error);

    ByteWriter m_own;
    ByteWriter *m_out;
    QHash<QString, int> m_strings;
    QHash<const void *, int> m_objects;
    int m_objectCount = 0;              // dates, XML and byte arrays take slots too
    QHash<QString, int> m_traits;
    QList<platform::Value> m_keepAlive; // keeps bodies alive so that their addresses stay unique
    EncodeError m_error = EncodeError::None;
    int m_maxDepth = kDefaultMaxDepth;
};

} // namespace platform::amf
