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
public:
    BaseRed5Event(const QString &type, platform::Value record)
        : Event(type), red5Type(type), serverRecord(std::move(record))
    {
    }

    QString red5Type;
    platform::Value serverRecord;

    // The handler type of a server type: the first "Event" replaced by "HandlerEvent" (a type
    // without "Event" stays as it is).
    static QString handlerType(const QString &serverType);

    // Copies share the record: Value bodies are shared until written, as the original record is
    // shared with every copy until someone changes it.
    platform::events::EventPtr clone() const override
    {
        return std::make_shared<BaseRed5Event>(type(), serverRecord);
    }
};
