/*
 * Opens the connection of a named remote-object service and passes the service's reports to the
 * two callbacks given at construction. connectStart finds the service, attaches the listeners,
 * connects, and hands over the client object last.
 */
#include "framework/NetConnectionDelegate.h"

#include "framework/ConnectFMSEvent.h"
#include "framework/RemoteObjectFMS.h"
#include "framework/ServiceLocator.h"
#include "platform/net/NetConnection.h"

#include <QDebug>

NetConnectionDelegate::NetConnectionDelegate(Report onResult, Report onFault,
                                             const std::shared_ptr<platform::net::ClientObject> &client)
    : m_onResult(std::move(onResult)), m_onFault(std::move(onFault)), m_client(client)
{
}

std::shared_ptr<platform::net::NetConnection> NetConnectionDelegate::connectStart(const ConnectFMSEvent &event)
{
    service = ServiceLocator::getInstance()->getServiceAs<RemoteObjectFMS>(event.id);
    if (!service)
        return nullptr;
    // Listeners go on before the connection is opened, so its first status is not missed. A
    // service that already has one keeps it, so connecting again does not report each status
    // twice.
    if (!service->hasEventListener(RemoteObjectFMS::NET_STATUS)) {
        auto report = m_onResult;
        service->addEventListener(RemoteObjectFMS::NET_STATUS,
                                  [report](const platform::events::EventPtr &e) { report(e->data()); });
    }
    // A refused connection is a fault of the connect request, not a status.
    if (!service->hasEventListener(RemoteObjectFMS::SECURITY_ERROR)) {
        auto report = m_onFault;
        service->addEventListener(RemoteObjectFMS::SECURITY_ERROR,
                                  [report](const platform::events::EventPtr &e) { report(e->data()); });
    }
    qInfo() << "connecting" << event.url << "for user" << event.obj.get(QStringLiteral("id")).toString();
    netConnection = service->gatewayConnection(event.url, {event.obj});
    // setClient asks the service for its connection and would open one itself if there were none,
    // so it follows the call that supplies the address and user.
    service->setClient(m_client.lock());
    return netConnection;
}
