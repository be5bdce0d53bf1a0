#pragma once

#include "platform/amf/Amf3Marker.h"
#include "platform/amf/ByteReader.h"
#include "platform/amf/DecodeError.h"
#include "platform/amf/ExpansionBudget.h"
#include "platform/amf/MemberCollector.h"
#include "platform/amf/ObjectEncoding.h"
#include "platform/value/Value.h"

#include <QList>
#include <QStringList>

namespace platform::amf {

// Reads AMF3 values into platform::Value, keeping the three reference tables (strings,
// objects, traits) for as long as the reader lives: one reader per message.
//
// Mapping:
// - undefined and null stay apart; integers become Int, doubles Number; strings String.
// - XMLDocument (0x07) and XML (0x0B) become Value::xml, the first with legacyDocument set.
// - Date becomes Value::date (milliseconds since the epoch); ByteArray becomes Value::bytes.
// - An array with only a dense part becomes an array. An array with an associative part becomes
//   an object with ecmaArray set, holding the named members in wire order followed by the dense
//   items under the names "0", "1", ... (a dense item replaces a named member of the same name).
//   The writers turn such an object back into the same array.
// - An object keeps its class name ("" when anonymous), its sealed members followed by its
//   dynamic members in wire order, `dynamic` and `sealedCount`, so that writing it again gives
//   the same traits. A member named twice (sealed or dynamic) keeps its first place and its
//   last value.
// - An externalizable object of a class from isSingleValueExternalizable() becomes
//   Value::Externalizable with the decoded body; any other externalizable class is an error.
//
// A reference to an object whose reading has not finished (a cycle) is refused: Value cannot
// hold cycles. Lengths and counts are checked against the remaining bytes before anything is
// allocated, containers nested deeper than maxDepth are refused, and so are references that
// expand the values beyond the ExpansionBudget.
class Amf3Reader
{
public:
    explicit Amf3Reader(const QByteArray &data, qsizetype begin = 0, qsizetype end = -1);

    // Reads the next value. Returns false, and leaves the reason in failure(), when the data is
    // bad or ends early; once failed, the reader stays failed.
    bool read(platform::Value &out);

    bool atEnd() const { return m_in->atEnd(); }
    qsizetype position() const { return m_in->position(); }
    const DecodeFailure &failure() const { return m_failure; }
    bool failed() const { return m_failure.isError(); }

    void setMaxDepth(int depth) { m_maxDepth = depth; }
    void setExpansionLimit(quint64 units) { m_budget->setLimit(units); }

private:
    friend class Amf0Reader;
    // Reads from another reader's cursor (the AMF0 reader after an avmplus-object marker).
    Amf3Reader(ByteReader *shared, ExpansionBudget *budget);

    struct Traits
    {
        QString className;
        QStringList sealedNames;
        bool dynamic = false;
        bool externalizable = false;
        qsizetype memberHint = 0;   // members of the last object read with these traits
    };
    struct ObjectEntry
    {
        platform::Value value;
        quint64 weight = 0;     // the budget units the value cost; again for each reference
        bool complete = false;
    };

    bool readValue(platform::Value &out, int depth);
    bool readU29(quint32 &out);
    bool readString(QString &out);
    bool readReference(quint32 index, platform::Value &out);
    bool readComplex(Amf3Marker marker, platform::Value &out, int depth);
    bool readSized(quint32 length, QByteArray &out);
    bool readDynamicMembers(QList<platform::value::Field> &fields, int depth);
    bool readArray(quint32 denseCount, platform::Value &out, int depth, quint64 start);
    bool readObject(quint32 header, platform::Value &out, int depth, quint64 start);
    bool readTraits(quint32 header, Traits &traits, qsizetype &index);
    bool checkCount(quint32 count, const char *what);
    bool enter(int depth);
    int beginObject();
    void completeObject(int index, const platform::Value &value, quint64 start);
    bool spend(quint64 units);
    bool fail(DecodeError error, const QString &message, qsizetype offset = -1);
    bool truncated() { return fail(DecodeError::Truncated, QStringLiteral("data ends inside an AMF3 value")); }

    ByteReader m_own;
    ByteReader *m_in;
    ExpansionBudget m_ownBudget;
    ExpansionBudget *m_budget;
    QList<QString> m_strings;
    QList<ObjectEntry> m_objects;
    QList<Traits> m_traits;
    MemberIndexPool m_memberIndexes;
    DecodeFailure m_failure;
    int m_maxDepth = kDefaultMaxDepth;
};

} // namespace platform::amf
