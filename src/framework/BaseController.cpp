/*
 * Registers the two connection commands during construction and guards addRow calls against
 * duplicate types. Since init runs before a derived constructor's body, a derived row for either
 * connection type is refused.
 */
#include "framework/BaseController.h"

#include "framework/ConnectFMSCommand.h"
#include "framework/ConnectFMSEvent.h"
#include "framework/ConnectSharedObjectCommand.h"
#include "framework/ConnectSharedObjectEvent.h"

#include <QDebug>

BaseController::BaseController(platform::events::EventDispatcher &dispatcher, NotificationClient notifications)
    : FrontController(dispatcher)
{
    init(std::move(notifications));
}

bool BaseController::addRow(const QString &type, Factory factory)
{
    if (hasCommand(type)) {
        qWarning() << "front controller: type registered twice, keeping the first:" << type;
        return false;
    }
    addCommand(type, std::move(factory));
    return true;
}

void BaseController::init(NotificationClient notifications)
{
    // The client maker is captured by copy and run once per command made, so each command owns its
    // own client object, or null when no maker was supplied.
    addRow(ConnectFMSEvent::CONNECT_FMS_EVENT, [notifications] {
        return std::make_shared<ConnectFMSCommand>(notifications ? notifications() : nullptr);
    });
    addRow(ConnectSharedObjectEvent::CONNECTION_SHAREOBJECT_EVENT,
           [] { return std::make_shared<ConnectSharedObjectCommand>(); });
}
