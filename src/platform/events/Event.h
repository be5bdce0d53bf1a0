#pragma once

#include "platform/value/Value.h"

#include <QString>

#include <memory>

namespace platform::events {

class Event;
using EventPtr = std::shared_ptr<Event>;

// The base of every event that travels through the application-wide dispatcher: a type string
// and an optional dynamic payload. Subclasses add their own fields and override clone().
class Event
{
public:
    explicit Event(QString type, Value data = {}) : m_type(std::move(type)), m_data(std::move(data)) {}
    virtual ~Event() = default;

    const QString &type() const { return m_type; }
    const Value &data() const { return m_data; }
    void setData(const Value &data) { m_data = data; }

    Event(const Event &) = default;
    Event &operator=(const Event &) = default;

    virtual EventPtr clone() const { return std::make_shared<Event>(*this); }

private:
    QString m_type;
    Value m_data;
};

} // namespace platform::events
