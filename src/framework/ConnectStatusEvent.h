#pragma once

#include "platform/events/Event.h"

#include <QString>

#include <memory>
#include <utility>

// The outcome of a connection opened by the reusable layer, dispatched on its listener.
class ConnectStatusEvent : public platform::events::Event
{
public:
    static inline const QString CONNECT_SUCCESS_EVENT = QStringLiteral("connectSuccessEvent");
    static inline const QString CONNECT_FAULT_EVENT = QStringLiteral("connectFaultEvent");
    static inline const QString CONNECT_REJECTED_EVENT = QStringLiteral("connectRejectedEvent");

    ConnectStatusEvent(const QString &type, QString statusWord) : Event(type), status(std::move(statusWord)) {}

    QString status;

    platform::events::EventPtr clone() const override { return std::make_shared<ConnectStatusEvent>(*this); }
};
