#include "event/ActionEvent.h"

namespace {

// A record as it may leave in an event: every member but the password.
platform::Value withoutPassword(const platform::Value &v)
{
    if (!v.isObject() || !v.has(QStringLiteral("password")))
        return v;
    platform::Value copy = v;
    copy.remove(QStringLiteral("password"));
    return copy;
}

} // namespace

namespace EventKind {

platform::Value Object::wire(const platform::Value &v) { return withoutPassword(v); }

platform::Value List::wire(const platform::Value &v)
{
    if (!v.isArray())
        return platform::Value::null();
    QList<platform::Value> items;
    items.reserve(v.size());
    for (const platform::Value &item : v.items())
        items.append(withoutPassword(item));
    return platform::Value(platform::value::Externalizable{ARRAY_COLLECTION, platform::Value(items), {}});
}

} // namespace EventKind

platform::Value ActionEvent::toWire() const
{
    platform::Value record = platform::Value::object();
    record.set(QStringLiteral("data"), platform::Value::undefined());
    record.set(QStringLiteral("red5Type"), EventKind::String::wire(red5Type));
    writeFields(record);
    // The members are a fixed set, as for any instance of a class without a registered alias:
    // sealed traits with an empty class name.
    if (platform::value::Object *body = record.objectBodyRef()) {
        body->dynamic = false;
        body->sealedCount = int(body->fields.size());
    }
    return record;
}
