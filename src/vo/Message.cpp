/*
 * Converts a message between its members and untyped values, with MESSAGE_FIELDS as the shared
 * list of fields. The macros below expand that list into names, parsing, lookup and assignment,
 * and toValue and print read through field(). A field added to the list reaches all of these but
 * print, which keeps its own selection.
 */
#include "vo/Message.h"

#include <QDebug>

using platform::Value;

namespace {

// Null text goes out as a null value, which FieldSource::convert reads back as null text; empty
// text stays a text. The overloads let one macro serve members of different types.
Value wireValue(const QString &text)
{
    return text.isNull() ? Value::null() : Value(text);
}
Value wireValue(int v) { return Value(v); }
Value wireValue(double v) { return Value(v); }
Value wireValue(bool v) { return Value(v); }
Value wireValue(const Value &v) { return v; }

// The text a field shows in print(): null text as "null", numbers in their usual form.
QString printed(const Value &v)
{
    return v.isNull() ? QStringLiteral("null") : v.toString();
}

} // namespace

#define MESSAGE_FIELD_NAME_(Type, name, ...) QStringLiteral(#name),
// Expects locals called `message` and `source`. The key is the member's own spelling, so renaming
// a member changes the key it is read and written under.
#define MESSAGE_FIELD_PARSE_(Type, name, ...) message.name = FieldSource::convert<Type>(source.get(QStringLiteral(#name)));
#define MESSAGE_FIELD_GET_(Type, name, ...)                                                        \
    if (key == QLatin1String(#name))                                                               \
        return wireValue(name);
#define MESSAGE_FIELD_SET_(Type, name, ...)                                                        \
    if (key == QLatin1String(#name)) {                                                             \
        name = FieldSource::convert<Type>(value);                                                  \
        return true;                                                                               \
    }

Message Message::parseObject(const Value &source)
{
    Message message;
    if (source.isNullish()) {
        qWarning().noquote() << "Message.parseObject: cannot read a message from"
                             << (source.isNull() ? "null" : "undefined");
        return message;
    }
    MESSAGE_FIELDS(MESSAGE_FIELD_PARSE_)
    return message;
}

QString Message::print() const
{
    static const char *const shown[] = {"messageSID", "sendUserID", "sendUserKey", "sendUserName",
                                        "acceptUserID", "acceptUserKey", "acceptUserName", "content",
                                        "messageType", "messageAction", "faceWord"};
    QStringList lines;
    for (const char *name : shown)
        lines.append(QLatin1String(name) + QLatin1Char(':') + printed(field(QLatin1String(name))));
    const QString text = lines.join(QLatin1Char('\n'));
    qDebug().noquote() << text;
    return text;
}

Value Message::toValue() const
{
    Value out = Value::object();
    for (const QString &name : fieldNames())
        out.set(name, field(name));
    return out;
}

const QStringList &Message::fieldNames()
{
    static const QStringList names{MESSAGE_FIELDS(MESSAGE_FIELD_NAME_)};
    return names;
}

// An unknown key gives undefined, which stays distinct from the null of a known field holding null
// text.
Value Message::field(const QString &key) const
{
    MESSAGE_FIELDS(MESSAGE_FIELD_GET_)
    return Value::undefined();
}

// Values are converted, not rejected: on a double member null stores 0 and undefined stores NaN,
// and the result is still true. False means an unknown key, with nothing changed.
bool Message::setField(const QString &key, const Value &value)
{
    MESSAGE_FIELDS(MESSAGE_FIELD_SET_)
    return false;
}
