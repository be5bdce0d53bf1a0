#pragma once

#include "platform/events/Event.h"
#include "platform/value/Value.h"

#include <QString>

#include <memory>
#include <utility>

// One server notification on its way to its handler command. The type is the server's type
// with its first "Event" turned into "HandlerEvent"; `serverRecord` is the record exactly as it
// arrived, so its own `red5Type` still names the server's type.
class BaseRed5Event : public platform::events::Event
{
    // The one record of this notification, shared by every copy of the event; declared first
    // so that it exists before `serverRecord` refers to it.
    std::shared_ptr<platform::Value> m_record;

public:
    BaseRed5Event(const QString &type, platform::Value record)
        : Event(type), m_record(std::make_shared<platform::Value>(std::move(record))), red5Type(type),
          serverRecord(*m_record)
    {
    }

    QString red5Type;
    // Values copy on write, so the record lives in one shared place: a change made through a
    // copy of the event is seen through every other copy.
    platform::Value &serverRecord;

    // The handler type of a server type: the first "Event" replaced by "HandlerEvent" (a type
    // without "Event" stays as it is).
    static QString handlerType(const QString &serverType);

    // A copy of the same type that shares this event's record.
    platform::events::EventPtr clone() const override { return std::make_shared<BaseRed5Event>(*this); }
};
