#pragma once

#include "platform/amf/ByteReader.h"
#include "platform/amf/DecodeError.h"
#include "platform/amf/ExpansionBudget.h"
#include "platform/amf/MemberCollector.h"
#include "platform/amf/ObjectEncoding.h"
#include "platform/value/Value.h"

#include <memory>

namespace platform::amf {

class Amf3Reader;

// Reads AMF0 values into platform::Value, keeping AMF0's object reference table for as long as
// the reader lives (one reader per message).
//
// Mapping: number -> Number; boolean -> Bool; string and long string -> String; object ->
// anonymous object; typed object -> object with its class name; ECMA array -> object with
// ecmaArray set (its count is only a hint and is ignored); strict array -> array; date ->
// Value::date (the time-zone field is ignored); XML document -> Value::xml(text, true);
// null and undefined stay apart; the unsupported marker reads as undefined. A member named twice
// keeps its first place and its last value.
//
// After an avmplus-object marker (0x11) one AMF3 value follows. The AMF3 reference tables are
// shared by all the switched values of one reader, as one message's values share them.
//
// A reference to an object whose reading has not finished (a cycle) is refused. Counts and
// lengths are checked against the remaining bytes before anything is allocated, containers
// nested deeper than maxDepth (AMF3 containers inside included) are refused, and so are
// references (AMF0 and AMF3 together) that expand the values beyond the ExpansionBudget.
class Amf0Reader
{
public:
    explicit Amf0Reader(const QByteArray &data, qsizetype begin = 0, qsizetype end = -1);
    ~Amf0Reader();
    Amf0Reader(const Amf0Reader &) = delete;
    Amf0Reader &operator=(const Amf0Reader &) = delete;

    // Reads the next value. Returns false, and leaves the reason in failure(), when the data is
    // bad or ends early; once failed, the reader stays failed.
    bool read(platform::Value &out);
    // Reads a marker-less UTF-8 string with a 16-bit length, as shared-object messages carry
    // their names.
    bool readUtf8(QString &out);

    bool atEnd() const { return m_in.atEnd(); }
    qsizetype position() const { return m_in.position(); }
    const DecodeFailure &failure() const { return m_failure; }
    bool failed() const { return m_failure.isError(); }
    // The cursor itself, for message formats that mix raw fields with AMF0 values.
    ByteReader &bytes() { return m_in; }

    void setMaxDepth(int depth);
    void setExpansionLimit(quint64 units) { m_budget.setLimit(units); }

private:
    struct ObjectEntry
    {
        platform::Value value;
        quint64 weight = 0;     // the budget units the value cost; again for each reference
        bool complete = false;
    };

    bool readValue(platform::Value &out, int depth);
    bool readProperties(platform::value::Object &object, int depth);
    bool readComplex(platform::Value &out, quint8 marker, int depth);
    bool readAmf3(platform::Value &out, int depth);
    bool fail(DecodeError error, const QString &message, qsizetype offset = -1);
    bool truncated() { return fail(DecodeError::Truncated, QStringLiteral("data ends inside an AMF0 value")); }
    bool checkCount(quint32 count, const char *what);
    bool spend(quint64 units);

    ByteReader m_in;
    ExpansionBudget m_budget;
    std::unique_ptr<Amf3Reader> m_amf3; // reads from m_in and spends m_budget
    QList<ObjectEntry> m_objects;
    MemberIndexPool m_memberIndexes;
    DecodeFailure m_failure;
    int m_maxDepth = kDefaultMaxDepth;
};

} // namespace platform::amf
