#pragma once

#include "framework/IListener.h"
#include "platform/binding/ObservableProperties.h"

#include <memory>

namespace platform::net {
class NetConnection;
}

#define CONNECTION_LISTENER_PROPERTIES(P)                                                         \
    P(std::shared_ptr<platform::net::NetConnection>, netConnection, setNetConnection, nullptr)   \
    P(bool, isReConnection, setIsReConnection, true)

// The callbacks and the connection of one connection opened by the reusable layer; its command
// reconnects after a closed or failed connection while `isReConnection` holds.
class ConnectionListener : public platform::binding::ObservableObject, public IListener
{
    Q_OBJECT
public:
    explicit ConnectionListener(QString listenerId) : id(std::move(listenerId)) {}

    CLASSROOM_PROPERTIES(ConnectionListener, CONNECTION_LISTENER_PROPERTIES)

public:
    const QString id;

    // Success and fault callbacks are added on every call; the rejection callback only when
    // given and none is registered yet.
    void addEventListenerFunction(Callback onSuccess, Callback onFault, Callback onRejected = {});
    // Closes the connection when there is one. (The name is the layer's own.)
    void colseConnection();
};
