/*
 * Parses JSON text into a Value by recursive descent. value() looks at the next character and
 * hands over to the parser for that kind, and object() and array() call value() again for what
 * they contain. These parsers advance the one position m_pos and return false after fail() has
 * recorded the reason, which read() passes on. Each non-empty object goes through untag() when it
 * closes, so inner values are restored before the object around them is looked at.
 */
#include "platform/store/ValueJsonReader.h"

#include <cmath>
#include <limits>

namespace platform::store {

namespace {

// Deep enough for any settings value, shallow enough that a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 256;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<Value> ValueJsonReader::read(const QByteArray &json, QString *error)
{
    ValueJsonReader reader(json);
    Value result;
    bool ok = reader.value(result, 0);
    if (ok) {
        reader.skipSpace();
        // Only white space may follow the value: "1 2" fails at offset 2.
        if (reader.m_pos != json.size())
            ok = reader.fail("text after the value");
    }
    if (!ok) {
        if (error)
            *error = reader.m_error;
        return std::nullopt;
    }
    return result;
}

bool ValueJsonReader::fail(const char *what)
{
    // The first reason wins. Returning false lets a parser fail and return in one statement.
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 at offset %2").arg(QLatin1String(what)).arg(m_pos);
    return false;
}

void ValueJsonReader::skipSpace()
{
    while (m_pos < m_text.size()) {
        const char c = m_text.at(m_pos);
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            break;
        ++m_pos;
    }
}

bool ValueJsonReader::value(Value &out, int depth)
{
    // The outermost value has depth 0; a value at depth 256 is still read, one at 257 is refused.
    if (depth > kMaxDepth)
        return fail("nesting too deep");
    skipSpace();
    if (m_pos >= m_text.size())
        return fail("unexpected end");
    // The character is only looked at, not consumed, so each parser starts on its own first
    // character.
    switch (m_text.at(m_pos)) {
    case '{': return object(out, depth);
    case '[': return array(out, depth);
    case '"': {
        QString s;
        if (!string(s))
            return false;
        out = Value(s);
        return true;
    }
    // `out` is set before the word is checked; a wrong word discards it, since read() then returns
    // nothing.
    case 't': out = Value(true); return literal("true");
    case 'f': out = Value(false); return literal("false");
    case 'n': out = Value::null(); return literal("null");
    // Takes any other character too, so the ']' in "[1,]" ends up as number()'s "unexpected
    // character".
    default: return number(out);
    }
}

bool ValueJsonReader::literal(const char *word)
{
    const QByteArray w(word);
    // Near the end of the text mid() returns fewer bytes, which simply do not match.
    if (m_text.mid(m_pos, w.size()) != w)
        return fail("unknown word");
    m_pos += w.size();
    return true;
}

bool ValueJsonReader::object(Value &out, int depth)
{
    ++m_pos; // '{'
    Value result = Value::object();
    value::Object *body = result.objectBodyRef();
    skipSpace();
    // An empty object is handled before the loop, so inside it a '}' right after a comma is an
    // error. Having no "$type", it needs no untag().
    if (m_pos < m_text.size() && m_text.at(m_pos) == '}') {
        ++m_pos;
        out = result;
        return true;
    }
    for (;;) {
        skipSpace();
        if (m_pos >= m_text.size() || m_text.at(m_pos) != '"')
            return fail("expected a field name");
        QString name;
        if (!string(name))
            return false;
        skipSpace();
        if (m_pos >= m_text.size() || m_text.at(m_pos) != ':')
            return fail("expected ':'");
        ++m_pos;
        Value v;
        if (!value(v, depth + 1))
            return false;
        // Appended rather than set: the written order (and any repeated name) comes back as it was.
        body->fields.append({name, v});
        skipSpace();
        if (m_pos >= m_text.size())
            return fail("unexpected end in an object");
        // Consumes the character before judging it, so the offset in the error below is one past
        // it.
        const char c = m_text.at(m_pos++);
        if (c == '}')
            break;
        if (c != ',')
            return fail("expected ',' or '}'");
    }
    out = untag(result);
    return true;
}

bool ValueJsonReader::array(Value &out, int depth)
{
    ++m_pos; // '['
    QList<Value> items;
    skipSpace();
    if (m_pos < m_text.size() && m_text.at(m_pos) == ']') {
        ++m_pos;
        out = Value::array();
        return true;
    }
    for (;;) {
        Value v;
        if (!value(v, depth + 1))
            return false;
        items.append(v);
        skipSpace();
        if (m_pos >= m_text.size())
            return fail("unexpected end in an array");
        const char c = m_text.at(m_pos++);
        if (c == ']')
            break;
        if (c != ',')
            return fail("expected ',' or ']'");
    }
    out = Value::array(std::move(items));
    return true;
}

bool ValueJsonReader::hex4(char16_t &out)
{
    // mid() would quietly return fewer digits, so the length is checked first.
    if (m_pos + 4 > m_text.size())
        return fail("short \\u escape");
    bool ok = false;
    const uint code = m_text.mid(m_pos, 4).toUInt(&ok, 16);
    if (!ok)
        return fail("bad \\u escape");
    m_pos += 4;
    // Four hex digits give at most 0xFFFF, so the cast loses nothing.
    out = char16_t(code);
    return true;
}

bool ValueJsonReader::string(QString &out)
{
    ++m_pos; // opening quote
    QByteArray run;     // raw UTF-8 between escapes
    out.clear();
    for (;;) {
        if (m_pos >= m_text.size())
            return fail("unterminated string");
        const char c = m_text.at(m_pos++);
        if (c == '"')
            break;
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        if (uchar(c) < 0x20)
            return fail("control character in a string");
        if (c != '\\') {
            // Bytes are collected and not converted one by one, because a character beyond ASCII
            // takes several of them.
            run += c;
            continue;
        }
        // The raw text goes out before the escape to keep the order. A backslash is never part of
        // a multi-byte UTF-8 character, so the run is not cut inside one.
        out += QString::fromUtf8(run);
        run.clear();
        if (m_pos >= m_text.size())
            return fail("unterminated escape");
        const char e = m_text.at(m_pos++);
        switch (e) {
        case '"': out += u'"'; break;
        case '\\': out += u'\\'; break;
        case '/': out += u'/'; break;
        case 'b': out += u'\b'; break;
        case 'f': out += u'\f'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'u': {
            char16_t unit = 0;
            if (!hex4(unit))
                return false;
            out += QChar(unit);
            break;
        }
        default: return fail("unknown escape");
        }
    }
    out += QString::fromUtf8(run);
    return true;
}

bool ValueJsonReader::number(Value &out)
{
    const qsizetype start = m_pos;
    // Set by a fraction or an exponent, so "2" gives an int and "2.0" a double.
    bool isDouble = false;
    if (m_pos < m_text.size() && m_text.at(m_pos) == '-')
        ++m_pos;
    const qsizetype intStart = m_pos;
    while (m_pos < m_text.size() && isDigit(m_text.at(m_pos)))
        ++m_pos;
    if (m_pos == intStart)
        return fail("unexpected character");
    // Counted from after the sign: "0" and "-0.5" pass, "01" and "-01" do not.
    if (m_text.at(intStart) == '0' && m_pos - intStart > 1)
        return fail("leading zero");
    if (m_pos < m_text.size() && m_text.at(m_pos) == '.') {
        isDouble = true;
        const qsizetype fracStart = ++m_pos;
        while (m_pos < m_text.size() && isDigit(m_text.at(m_pos)))
            ++m_pos;
        if (m_pos == fracStart)
            return fail("bad fraction");
    }
    if (m_pos < m_text.size() && (m_text.at(m_pos) == 'e' || m_text.at(m_pos) == 'E')) {
        isDouble = true;
        ++m_pos;
        if (m_pos < m_text.size() && (m_text.at(m_pos) == '+' || m_text.at(m_pos) == '-'))
            ++m_pos;
        const qsizetype expStart = m_pos;
        while (m_pos < m_text.size() && isDigit(m_text.at(m_pos)))
            ++m_pos;
        if (m_pos == expStart)
            return fail("bad exponent");
    }
    const QByteArray text = m_text.mid(start, m_pos - start);
    bool ok = false;
    if (!isDouble) {
        const qlonglong i = text.toLongLong(&ok);
        if (ok && i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
            out = Value(int(i));
            return true;
        }
    }
    const double d = text.toDouble(&ok);
    // An exponent too large for a double reads as infinity; JSON itself never says infinity.
    out = Value(ok ? d : (text.startsWith('-') ? -HUGE_VAL : HUGE_VAL));
    return true;
}

// Turns the tagged objects of ValueJsonWriter back into the values they stand for. An object
// with an unknown or ill-typed "$type" stays an ordinary object.
Value ValueJsonReader::untag(Value object)
{
    const Value tag = object.get(QStringLiteral("$type"));
    if (!tag.isString())
        return object;
    const QString type = tag.stringOr();
    auto field = [&](const char *name) { return object.get(QString::fromLatin1(name)); };
    auto base64 = [&](const char *name) { return QByteArray::fromBase64(field(name).stringOr().toLatin1()); };
    if (type == QLatin1String("undefined"))
        return Value::undefined();
    // JSON has no number form for these three, so they travel as text; any other text leaves the
    // object as it is.
    if (type == QLatin1String("number")) {
        const QString text = field("value").stringOr();
        if (text == QLatin1String("NaN"))
            return Value(std::numeric_limits<double>::quiet_NaN());
        if (text == QLatin1String("Infinity"))
            return Value(std::numeric_limits<double>::infinity());
        if (text == QLatin1String("-Infinity"))
            return Value(-std::numeric_limits<double>::infinity());
        return object;
    }
    if (type == QLatin1String("date"))
        return Value::date(field("ms").numberOr(std::numeric_limits<double>::quiet_NaN()));
    if (type == QLatin1String("bytes"))
        return Value::bytes(base64("base64"));
    if (type == QLatin1String("object")) {
        Value result = Value::object(field("class").stringOr());
        value::Object *body = result.objectBodyRef();
        // Fields come as [name, value] pairs: ["a", 1] is kept, while ["a"] or [1, 2] is passed
        // over. The values were already untagged when their own text was parsed.
        for (const Value &pair : field("fields").items()) {
            if (pair.size() == 2 && pair.at(0).isString())
                body->fields.append({pair.at(0).stringOr(), pair.at(1)});
        }
        // The fallbacks apply when a property was left out: dynamic, not an ECMA array, sealed
        // count -1.
        body->dynamic = field("dynamic").boolOr(true);
        body->ecmaArray = field("ecmaArray").boolOr(false);
        body->sealedCount = field("sealedCount").intOr(-1);
        return result;
    }
    if (type == QLatin1String("externalizable")) {
        value::Externalizable e;
        e.className = field("class").stringOr();
        e.body = field("body");
        e.raw = base64("raw");
        return Value(std::move(e));
    }
    if (type == QLatin1String("xml"))
        return Value::xml(field("text").stringOr(), field("legacy").boolOr(false));
    return object;
}

} // namespace platform::store
