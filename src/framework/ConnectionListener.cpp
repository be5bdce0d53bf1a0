/*
 * Registers a caller's callbacks for the outcomes of one connection and closes that connection on
 * request.
 */
#include "framework/ConnectionListener.h"

#include "framework/ConnectStatusEvent.h"
#include "platform/net/NetConnection.h"

CLASSROOM_PROPERTY_TABLE(ConnectionListener, CONNECTION_LISTENER_PROPERTIES)

void ConnectionListener::addEventListenerFunction(Callback onSuccess, Callback onFault, Callback onRejected)
{
    addEventListener(ConnectStatusEvent::CONNECT_SUCCESS_EVENT, std::move(onSuccess));
    addEventListener(ConnectStatusEvent::CONNECT_FAULT_EVENT, std::move(onFault));
    // Two calls with all three callbacks leave two success, two fault but one rejection callback,
    // the first one given.
    if (onRejected && !hasEventListener(ConnectStatusEvent::CONNECT_REJECTED_EVENT))
        addEventListener(ConnectStatusEvent::CONNECT_REJECTED_EVENT, std::move(onRejected));
}

void ConnectionListener::colseConnection()
{
    if (const auto connection = netConnection())
        connection->close();
}
