#pragma once

#include "event/ActionEvent.h"

#include <utility>

// A chat line sent to the room. `user` is never set and travels as null.
#define MESSAGE_EVENT_FIELDS(F) \
    F(Object, message) \
    F(Object, user)

class MessageEvent : public ActionEvent
{
public:
    static inline const QString MESSAGE_EVENT = QStringLiteral("messageEvent");

    // `message` is the chat message record in its wire form; a record class is accepted as
    // well and stored through its toValue().
    MessageEvent(const QString &type, platform::Value messageRecord)
        : ActionEvent(type)
    {
        message = std::move(messageRecord);
    }
    template <typename Record, typename = decltype(std::declval<const Record &>().toValue())>
    MessageEvent(const QString &type, const Record &record) : MessageEvent(type, record.toValue())
    {
    }

    // A copy keeps its message.
    platform::events::EventPtr clone() const override
    {
        return std::make_shared<MessageEvent>(type(), message);
    }

    CLASSROOM_ACTION_EVENT_FIELDS(MESSAGE_EVENT_FIELDS)
};
