/*
 * Turns a Value tree into JSON text by appending to one byte buffer, which write() creates and
 * nested calls share through m_out. value() picks the form by kind and calls itself for array
 * items, object fields and externalizable bodies, so the text comes out in a single pass from
 * front to back. Commas are written by the code that loops or lists the keys, while string() and
 * number() each add one complete token or tagged object.
 */
#include "platform/store/ValueJsonWriter.h"

#include <QLocale>

#include <cmath>

namespace platform::store {

namespace {

const char kTypeKey[] = "$type";

// The plain form is only for objects whose class name and flags equal the defaults of Object,
// because it has nowhere to store them. A sealedCount of 0 already needs the tagged form, as only
// -1 is the default.
bool isPlainObject(const value::Object &o)
{
    if (!o.className.isEmpty() || !o.dynamic || o.ecmaArray || o.sealedCount != -1)
        return false;
    // A field of this name would look like a tag when read back. Nested objects are checked in
    // turn when value() reaches them.
    for (const value::Field &f : o.fields) {
        if (f.first == QLatin1String(kTypeKey))
            return false;
    }
    return true;
}

} // namespace

QByteArray ValueJsonWriter::write(const Value &value)
{
    QByteArray out;
    ValueJsonWriter(out).value(value);
    return out;
}

void ValueJsonWriter::key(const char *name)
{
    string(QString::fromLatin1(name));
    m_out += ':';
}

void ValueJsonWriter::value(const Value &v)
{
    using Kind = Value::Kind;
    switch (v.kind()) {
    case Kind::Null: m_out += "null"; return;
    case Kind::Bool: m_out += v.boolOr(false) ? "true" : "false"; return;
    case Kind::Int: m_out += QByteArray::number(v.intOr(0)); return;
    case Kind::Number: number(v.numberOr(0)); return;
    case Kind::String: string(v.stringOr()); return;
    case Kind::Array: {
        m_out += '[';
        bool first = true;
        for (const Value &item : v.items()) {
            if (!first)
                m_out += ',';
            first = false;
            value(item);
        }
        m_out += ']';
        return;
    }
    case Kind::Object: {
        const value::Object &o = *v.objectBody();
        if (isPlainObject(o)) {
            fields(o.fields);
            return;
        }
        m_out += "{\"$type\":\"object\",";
        key("class"); string(o.className); m_out += ',';
        key("dynamic"); m_out += o.dynamic ? "true" : "false"; m_out += ',';
        key("ecmaArray"); m_out += o.ecmaArray ? "true" : "false"; m_out += ',';
        key("sealedCount"); m_out += QByteArray::number(o.sealedCount); m_out += ',';
        // As [name, value] pairs: a nested plain object could not hold a "$type" field.
        key("fields");
        m_out += '[';
        for (qsizetype i = 0; i < o.fields.size(); ++i) {
            m_out += i ? ",[" : "[";
            string(o.fields.at(i).first);
            m_out += ',';
            value(o.fields.at(i).second);
            m_out += ']';
        }
        m_out += "]}";
        return;
    }
    case Kind::Date:
        m_out += "{\"$type\":\"date\",";
        // numberOr() also returns a date's milliseconds. A NaN date nests a tagged number:
        // {"$type":"date","ms":{"$type":"number","value":"NaN"}}.
        key("ms"); number(v.numberOr(0));
        m_out += '}';
        return;
    case Kind::Bytes:
        m_out += "{\"$type\":\"bytes\",";
        // Base64 text holds no quotes, backslashes or control characters, so it can skip string()
        // and its escaping.
        key("base64"); m_out += '"' + v.bytesOr().toBase64() + '"';
        m_out += '}';
        return;
    case Kind::Externalizable: {
        const value::Externalizable &e = *v.externalizable();
        m_out += "{\"$type\":\"externalizable\",";
        key("class"); string(e.className); m_out += ',';
        key("body"); value(e.body); m_out += ',';
        key("raw"); m_out += '"' + e.raw.toBase64() + '"';
        m_out += '}';
        return;
    }
    case Kind::Xml:
        m_out += "{\"$type\":\"xml\",";
        key("text"); string(v.xmlOr()); m_out += ',';
        key("legacy"); m_out += v.isLegacyXmlDocument() ? "true" : "false";
        m_out += '}';
        return;
    case Kind::Undefined:
    default:
        // Kinds without a stored form of their own (and undefined itself) come back undefined.
        m_out += "{\"$type\":\"undefined\"}";
        return;
    }
}

void ValueJsonWriter::number(double d)
{
    // This has to come first: the text Qt gives for NaN or infinity is not JSON, and the suffix
    // rule below would turn "inf" into "inf.0".
    if (!std::isfinite(d)) {
        m_out += "{\"$type\":\"number\",\"value\":";
        m_out += std::isnan(d) ? "\"NaN\"" : d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        m_out += '}';
        return;
    }
    // Gives the fewest digits that still read back as the same double: 0.1 stays "0.1", 3 gives
    // "3" and becomes "3.0" below, and negative zero ends as "-0.0".
    QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    if (d == 0 && std::signbit(d) && !text.startsWith('-'))
        text.prepend('-');
    // A double is always written with a fraction or an exponent so it reads back as a double.
    if (!text.contains('.') && !text.contains('e'))
        text += ".0";
    m_out += text;
}

void ValueJsonWriter::string(const QString &s)
{
    m_out += '"';
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c == u'"' || c == u'\\') {
            m_out += '\\';
            m_out += char(c);
        } else if (c < 0x20) {
            switch (c) {
            case u'\n': m_out += "\\n"; break;
            case u'\r': m_out += "\\r"; break;
            case u'\t': m_out += "\\t"; break;
            default: m_out += "\\u00" + QByteArray::number(int(c), 16).rightJustified(2, '0');
            }
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
            // Both halves must be converted together, since UTF-8 encodes the whole code point;
            // the extra increment then skips the low half.
            m_out += s.mid(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate has no UTF-8 form; the escape keeps it unchanged.
            m_out += "\\u" + QByteArray::number(int(c), 16).rightJustified(4, '0');
        } else {
            m_out += QString(QChar(c)).toUtf8();
        }
    }
    m_out += '"';
}

void ValueJsonWriter::fields(const QList<value::Field> &fields)
{
    m_out += '{';
    bool first = true;
    for (const value::Field &f : fields) {
        if (!first)
            m_out += ',';
        first = false;
        string(f.first);
        m_out += ':';
        value(f.second);
    }
    m_out += '}';
}

} // namespace platform::store
