#pragma once

#include "platform/value/Value.h"

#include <functional>
#include <memory>

class ConnectSharedObjectEvent;
class RemoteSharedObjectAMF0;
namespace platform::net {
class ClientObject;
class NetConnection;
}

// Opens the remote shared object named by a request on the connection of the request's
// remote-object service, reports its sync events and errors to its responder, and reads and
// writes its slots.
class ConnectSharedObjectDelegate
{
public:
    using Report = std::function<void(const platform::Value &)>;

    ConnectSharedObjectDelegate(Report onResult, Report onFault, const std::shared_ptr<platform::net::ClientObject> &client);

    // Raises the registry's error when a service is missing.
    void connectShareObject(const ConnectSharedObjectEvent &event);

    platform::Value getShareObjectData() const;
    platform::Value getShareObject(const QString &name) const;
    void setShareObject(const QString &name, const platform::Value &value);
    // Every slot value, in the slots' order.
    QList<platform::Value> getObjectList() const;

    std::shared_ptr<RemoteSharedObjectAMF0> server;
    std::shared_ptr<platform::net::NetConnection> nc;

private:
    Report m_onResult;
    Report m_onFault;
    // The command that made this delegate owns it: a weak reference back, so that the two do not
    // keep each other alive. The connection or shared object holds the client it is handed.
    std::weak_ptr<platform::net::ClientObject> m_client;
};
