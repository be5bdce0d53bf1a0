#pragma once

#include "platform/events/Event.h"
#include "platform/value/Value.h"

#include <QString>

#include <cmath>
#include <limits>
#include <memory>

// The kinds of field a classroom action event can have, each with its initial value and its
// form on the wire. Unset fields keep their initial value on the wire: a text or record field
// goes as null, a Number as NaN (never 0), an int as 0.
namespace EventKind {

struct String {
    using Type = QString;
    static QString initial() { return {}; }
    static platform::Value wire(const QString &s)
    {
        return s.isNull() ? platform::Value::null() : platform::Value(s);
    }
};

// A text field that starts as the empty text rather than null.
struct EmptyString : String {
    static QString initial() { return QStringLiteral(""); }
};

struct Number {
    using Type = double;
    static double initial() { return std::numeric_limits<double>::quiet_NaN(); }
    static platform::Value wire(double d) { return platform::Value(d); }
};

// A Number field that starts at 0 rather than NaN.
struct ZeroNumber : Number {
    static double initial() { return 0.0; }
};

struct Int {
    using Type = int;
    static int initial() { return 0; }
    static platform::Value wire(int i) { return platform::Value(i); }
};

// A record (user, message, shared file, vote) or an untyped object. Records travel as
// anonymous objects of their public fields; whatever a sender put in, a user's password never
// leaves inside an event, because other participants receive these records from the server.
struct Object {
    using Type = platform::Value;
    static platform::Value initial() { return platform::Value::null(); }
    static platform::Value wire(const platform::Value &v);
};

// An ordered list of records. It travels as the messaging layer's externalizable array
// collection whose body is the array of its items; an unset list goes as null.
struct List {
    using Type = platform::Value;
    static platform::Value initial() { return platform::Value::null(); }
    static platform::Value wire(const platform::Value &v);
};

// The class name under which list collections travel.
inline const QString ARRAY_COLLECTION = QStringLiteral("flex.messaging.io.ArrayCollection");

} // namespace EventKind

// Base of every classroom event that is sent to the media server as the one argument of the
// remote classroom call. The event's own type does not travel; `red5Type`, its copy, does.
class ActionEvent : public platform::events::Event
{
public:
    explicit ActionEvent(const QString &type) : Event(type), red5Type(type) {}

    QString red5Type;

    // The record the server receives: an anonymous object of `data` (always undefined),
    // `red5Type` and the class's own fields in declaration order.
    platform::Value toWire() const;

protected:
    virtual void writeFields(platform::Value &record) const = 0;
};

#define CLASSROOM_EVENT_MEMBER(kind, name) EventKind::kind::Type name = EventKind::kind::initial();
#define CLASSROOM_EVENT_WIRE(kind, name) record.set(QStringLiteral(#name), EventKind::kind::wire(name));

// Declares the fields of an action event class from its field table, with the wire form.
#define CLASSROOM_ACTION_EVENT_FIELDS(FIELDS)                                                 \
    FIELDS(CLASSROOM_EVENT_MEMBER)                                                            \
                                                                                              \
protected:                                                                                    \
    void writeFields(platform::Value &record) const override { FIELDS(CLASSROOM_EVENT_WIRE) } \
                                                                                              \
public:

// The same with the constructor from the type and the copy operation (a copy carries only the
// type, as every event copy does).
#define CLASSROOM_ACTION_EVENT(Class, FIELDS)                                                 \
    explicit Class(const QString &type) : ActionEvent(type) {}                               \
    platform::events::EventPtr clone() const override { return std::make_shared<Class>(type()); } \
    CLASSROOM_ACTION_EVENT_FIELDS(FIELDS)
