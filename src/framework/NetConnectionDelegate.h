#pragma once

#include "platform/value/Value.h"

#include <functional>
#include <memory>

class ConnectFMSEvent;
class RemoteObjectFMS;
namespace platform::net {
class ClientObject;
class NetConnection;
}

// Opens a connection through the remote-object service named by a connect request and reports
// its status events to the responder's result and its security errors to the responder's
// fault; the responder becomes the connection's client object.
class NetConnectionDelegate
{
public:
    using Report = std::function<void(const platform::Value &)>;

    NetConnectionDelegate(Report onResult, Report onFault, const std::shared_ptr<platform::net::ClientObject> &client);

    // Null when the service under the request's id is of another kind; raises the registry's
    // error when there is none.
    std::shared_ptr<platform::net::NetConnection> connectStart(const ConnectFMSEvent &event);

    std::shared_ptr<RemoteObjectFMS> service;
    std::shared_ptr<platform::net::NetConnection> netConnection;

private:
    Report m_onResult;
    Report m_onFault;
    // The command that made this delegate owns it: a weak reference back, so that the two do not
    // keep each other alive. The connection or shared object holds the client it is handed.
    std::weak_ptr<platform::net::ClientObject> m_client;
};
