#pragma once

#include "platform/events/Command.h"
#include "platform/net/ClientObject.h"
#include "platform/value/Value.h"

#include <memory>

class ConnectFMSEvent;
class ConnectionListener;
class NetConnectionDelegate;
namespace platform::device {
class Timer;
}

// The reusable layer's generic connection command: opens the connection of a named
// remote-object service, reports its outcome on a listener registered under the request's id,
// and after a closed or failed connection dispatches the request again 3,000 ms later while
// the listener asks for reconnection. It is also the connection's client object; the server's
// notifications ("onRed5EventListener") go on to the product's notification client, given by
// whoever makes the command (none: they are not answered).
class ConnectFMSCommand : public platform::events::Command, public platform::net::ClientObject
{
public:
    explicit ConnectFMSCommand(std::unique_ptr<platform::net::ClientObject> notifications = nullptr);
    ~ConnectFMSCommand() override;

    void execute(const platform::events::EventPtr &event) override;
    void onResult(const platform::Value &info);
    void onFault(const platform::Value &info);
    void reconnect();
    void connect();

    bool invoke(const QString &method, const QList<platform::Value> &arguments, platform::Value &result) override;

    std::shared_ptr<ConnectionListener> connectionListener;
    std::shared_ptr<ConnectFMSEvent> connectFMSEvent;
    bool isRejected = false;
    bool isConnecting = false;

private:
    std::unique_ptr<platform::device::Timer> m_reConnectionTimer;
    std::shared_ptr<NetConnectionDelegate> m_delegate;
    std::unique_ptr<platform::net::ClientObject> m_notifications;
};
