/*
 * Brings two registered services together: the shared-object service under the request's id, and
 * the remote-object service under its connID, whose connection carries the object. A successful
 * connectShareObject has to come first, since the slot methods work on the service it found. Data
 * then flows out through the sync and error callbacks, and in through setShareObject.
 */
#include "framework/ConnectSharedObjectDelegate.h"

#include "framework/ConnectSharedObjectEvent.h"
#include "framework/RemoteObjectFMS.h"
#include "framework/RemoteSharedObjectAMF0.h"
#include "framework/ServiceLocator.h"
#include "platform/net/NetConnection.h"

using platform::Value;

ConnectSharedObjectDelegate::ConnectSharedObjectDelegate(Report onResult, Report onFault,
                                                         const std::shared_ptr<platform::net::ClientObject> &client)
    : m_onResult(std::move(onResult)), m_onFault(std::move(onFault)), m_client(client)
{
}

void ConnectSharedObjectDelegate::connectShareObject(const ConnectSharedObjectEvent &event)
{
    ServiceLocator *services = ServiceLocator::getInstance();
    server = services->getServiceAs<RemoteSharedObjectAMF0>(event.id);
    const auto proxy = services->getServiceAs<RemoteObjectFMS>(event.connID);
    // A service of another kind comes back as null; nothing is opened then and neither callback
    // runs.
    if (!server || !proxy)
        return;
    nc = proxy->gatewayConnection();
    server->getRemote(event.name, nc->uri(), event.persistence, false);
    // A service that already has a sync listener gets no second one, so opening again does not
    // report each sync twice.
    if (!server->hasEventListener(RemoteSharedObjectAMF0::SYNC)) {
        auto report = m_onResult;
        server->addEventListener(RemoteSharedObjectAMF0::SYNC,
                                 [report](const platform::events::EventPtr &e) { report(e->data()); });
    }
    if (!server->hasEventListener(RemoteSharedObjectAMF0::ASYNC_ERROR)) {
        auto report = m_onFault;
        server->addEventListener(RemoteSharedObjectAMF0::ASYNC_ERROR,
                                 [report](const platform::events::EventPtr &e) { report(e->data()); });
    }
    // Connecting comes after the listeners are attached, so that an early sync or error finds them
    // in place.
    server->connect(nc.get());
    server->setClient(m_client.lock());
}

Value ConnectSharedObjectDelegate::getShareObjectData() const { return server->sharedObjectData(); }

Value ConnectSharedObjectDelegate::getShareObject(const QString &name) const
{
    return server->sharedObjectData().get(name);
}

void ConnectSharedObjectDelegate::setShareObject(const QString &name, const Value &value)
{
    server->setProperty(name, value);
    server->setDirty(name);
}

QList<Value> ConnectSharedObjectDelegate::getObjectList() const
{
    // Slot names are dropped: slots a=1 and b=2 give the list 1, 2.
    QList<Value> values;
    for (const auto &field : server->sharedObjectData().fields())
        values.append(field.second);
    return values;
}
