#pragma once

#include "platform/amf/ByteWriter.h"
#include "platform/amf/EncodeError.h"
#include "platform/amf/ObjectEncoding.h"
#include "platform/value/Value.h"

#include <QHash>
#include <QList>

#include <memory>

namespace platform::amf {

class Amf3Writer;

// Writes platform::Value as AMF0 (the reverse of Amf0Reader's mapping):
// Int and Number -> number; String -> string, or long string beyond 65535 UTF-8 bytes;
// Date -> date with time zone 0; Xml -> XML document; array -> strict array; object with
// ecmaArray -> ECMA array; object with a class name -> typed object; other objects -> object.
// Byte arrays and externalizable values have no AMF0 form and go through the avmplus-object
// switch as AMF3 values, as does every value given to writeAsAmf3() (the arguments of a command
// on an AMF3-encoded connection). The AMF3 reference tables are shared by all the switched
// values of one writer: one writer per message.
//
// AMF0 object references are optional (Options::useReferences): some peers do not read them.
class Amf0Writer
{
public:
    struct Options
    {
        // Write an object, ECMA array or strict array whose body is shared with one written
        // before (the same Value copied into two places) as a reference to it.
        bool useReferences = false;
    };

    Amf0Writer();
    explicit Amf0Writer(Options options);
    ~Amf0Writer();
    Amf0Writer(const Amf0Writer &) = delete;
    Amf0Writer &operator=(const Amf0Writer &) = delete;

    // Appends one value. Returns false, leaves the reason in error() and removes the partly
    // written value when the value nests deeper than maxDepth or holds something too long;
    // the writer then refuses further values.
    bool write(const platform::Value &value);
    // Appends the avmplus-object marker and the value in AMF3.
    bool writeAsAmf3(const platform::Value &value);
    // Appends a marker-less UTF-8 string with a 16-bit length (shared-object names).
    bool writeUtf8(const QString &text);

    const QByteArray &data() const { return m_out.buffer(); }
    QByteArray take() { return m_out.take(); } // the bytes written so far; the buffer starts over
    EncodeError error() const { return m_error; }
    // The buffer itself, for message formats that mix raw fields with AMF0 values.
    ByteWriter &bytes() { return m_out; }
    void setMaxDepth(int depth);

private:
    bool writeTopLevel(const platform::Value &value, bool asAmf3);
    bool writeValue(const platform::Value &value, int depth);
    bool writeAmf3(const platform::Value &value, int depth);
    bool writeName(const QString &text);
    bool writeProperties(const platform::value::Object &object, int depth);
    bool writeComplex(const platform::Value &value, int depth);
    bool fail(EncodeError error);

    Options m_options;
    ByteWriter m_out;
    std::unique_ptr<Amf3Writer> m_amf3; // appends to m_out
    QHash<const void *, int> m_objects;
    int m_objectCount = 0;
    QList<platform::Value> m_keepAlive; // keeps bodies alive so that their addresses stay unique
    EncodeError m_error = EncodeError::None;
    int m_maxDepth = kDefaultMaxDepth;
};

} // namespace platform::amf
