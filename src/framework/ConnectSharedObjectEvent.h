#pragma once

#include "platform/events/Event.h"

#include <QString>

#include <memory>
#include <utility>

// The reusable layer's request to open a remote shared object on the connection of a named
// remote-object service. Note the constructor's order: the name comes before the connection's
// service name, unlike the fields.
class ConnectSharedObjectEvent : public platform::events::Event
{
public:
    static inline const QString CONNECTION_SHAREOBJECT_EVENT = QStringLiteral("connectShareObjectEvent");
    static inline const QString CONNECTION_SHAREOBJECT_SUCCESS_EVENT =
        QStringLiteral("connectShareObjectSuccessEvent");

    ConnectSharedObjectEvent(const QString &type, QString serviceId, QString objectName, QString connectionId,
                             bool persistent = false, bool secureFlag = false)
        : Event(type), id(std::move(serviceId)), connID(std::move(connectionId)), name(std::move(objectName)),
          persistence(persistent), secure(secureFlag)
    {
    }

    QString id;       // the shared-object service, also the key of its listener
    QString connID;   // the remote-object service whose connection carries the shared object
    QString name;     // the shared object's name
    bool persistence = false;
    bool secure = false;

    platform::events::EventPtr clone() const override { return std::make_shared<ConnectSharedObjectEvent>(*this); }
};
