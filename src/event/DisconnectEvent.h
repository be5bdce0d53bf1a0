#pragma once

#include "platform/events/Event.h"

#include <QString>

#include <memory>

// A local request to end the stay in the room. Nothing in the client dispatches it: the
// server's own removal arrives as the notification DisconnectHandlerEvent.
class DisconnectEvent : public platform::events::Event
{
public:
    static inline const QString DISCONNECT_EVENT = QStringLiteral("disconnectEvent");

    explicit DisconnectEvent(const QString &type) : Event(type) {}

    platform::events::EventPtr clone() const override { return std::make_shared<DisconnectEvent>(type()); }
};
