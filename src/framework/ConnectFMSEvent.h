#pragma once

#include "platform/events/Event.h"
#include "platform/value/Value.h"

#include <QString>

#include <memory>
#include <utility>

// The reusable layer's request to open a media-server connection through a named remote-object
// service. Nothing in the classroom dispatches it; the base controller routes it all the same.
class ConnectFMSEvent : public platform::events::Event
{
public:
    static inline const QString CONNECT_FMS_EVENT = QStringLiteral("connectFMSEvent");

    ConnectFMSEvent(const QString &type, QString serviceId, platform::Value user, QString address = QString())
        : Event(type), id(std::move(serviceId)), obj(std::move(user)), url(std::move(address))
    {
    }

    QString id;            // the service's name, also the key of the connection listener
    platform::Value obj;   // the connecting user, the one connect argument
    QString url;           // the connection address

    platform::events::EventPtr clone() const override { return std::make_shared<ConnectFMSEvent>(*this); }
};
