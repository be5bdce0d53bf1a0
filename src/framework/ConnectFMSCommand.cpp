/*
 * Opens a connection for a ConnectFMSEvent and turns the statuses that come back into
 * ConnectStatusEvents on a listener registered under the request's id. execute() starts the
 * delegate, whose callbacks lead to onResult() and onFault(). A closed or failed connection can
 * start a timer that dispatches the stored request again, while invoke() answers calls by method
 * name.
 */
#include "framework/ConnectFMSCommand.h"

#include "framework/ConnectFMSEvent.h"
#include "framework/ConnectStatusEvent.h"
#include "framework/ConnectionListenerManager.h"
#include "framework/NetConnectionDelegate.h"
#include "platform/device/Timer.h"
#include "platform/events/EventDispatcher.h"

#include <QDebug>

using platform::Value;

ConnectFMSCommand::ConnectFMSCommand(std::unique_ptr<platform::net::ClientObject> notifications)
    : m_notifications(std::move(notifications))
{
}

ConnectFMSCommand::~ConnectFMSCommand() = default;

void ConnectFMSCommand::execute(const platform::events::EventPtr &event)
{
    if (isConnecting) {
        qWarning() << "connection request refused: a connection is being opened";
        qWarning() << "wait for its outcome before asking again";
        return;
    }
    const auto request = std::dynamic_pointer_cast<ConnectFMSEvent>(event);
    if (!request)
        return;
    isConnecting = true;
    connectFMSEvent = request;
    auto self = std::static_pointer_cast<ConnectFMSCommand>(shared_from_this());
    std::weak_ptr<ConnectFMSCommand> weak = self;
    // The callbacks hold the command weakly, so they do not keep it alive and do nothing once it
    // is gone.
    m_delegate = std::make_shared<NetConnectionDelegate>(
        [weak](const Value &info) { if (auto c = weak.lock()) c->onResult(info); },
        [weak](const Value &info) { if (auto c = weak.lock()) c->onFault(info); }, self);
    // Created before connectStart so that a status reported during that call already has a
    // listener to go to.
    connectionListener = std::make_shared<ConnectionListener>(request->id);
    // An unknown service raises the registry's error to whoever dispatched the request.
    connectionListener->setNetConnection(m_delegate->connectStart(*request));
    ConnectionListenerManager::getInstance()->addListener(request->id, connectionListener);
}

void ConnectFMSCommand::onResult(const Value &info)
{
    if (!info.isObject())
        return;
    qInfo() << "connection status" << info.get(QStringLiteral("code")).toString();
    // Cleared before any dispatch or reconnect, or a new request made to this command in response
    // would be refused by execute().
    isConnecting = false;
    const QString code = info.get(QStringLiteral("code")).toString();
    const auto dispatch = [this](const QString &type, const QString &status) {
        if (connectionListener)
            connectionListener->dispatchEvent(std::make_shared<ConnectStatusEvent>(type, status));
    };
    if (code == QLatin1String("NetConnection.Connect.Success")) {
        dispatch(ConnectStatusEvent::CONNECT_SUCCESS_EVENT, QStringLiteral("success"));
    } else if (code == QLatin1String("NetConnection.Connect.Closed")) {
        // After a rejection, the closing that follows is neither reported as a fault nor retried.
        if (isRejected)
            return;
        dispatch(ConnectStatusEvent::CONNECT_FAULT_EVENT, QStringLiteral("Closed"));
        reconnect();
    } else if (code == QLatin1String("NetConnection.Connect.Failed")) {
        dispatch(ConnectStatusEvent::CONNECT_FAULT_EVENT, QStringLiteral("Failed"));
        reconnect();
    } else if (code == QLatin1String("NetConnection.Connect.Rejected")) {
        isRejected = true;
        dispatch(ConnectStatusEvent::CONNECT_REJECTED_EVENT, info.get(QStringLiteral("application")).toString());
    }
}

void ConnectFMSCommand::onFault(const Value &info)
{
    // Only logs: isConnecting and the retry are left to onResult(), which acts on the status.
    qWarning() << "connection error:" << info.toString();
}

void ConnectFMSCommand::reconnect()
{
    if (!connectionListener || !connectionListener->isReConnection())
        return;
    if (!m_reConnectionTimer) {
        m_reConnectionTimer = std::make_unique<platform::device::Timer>(3000, false);
        // The timer serves as the connection's context and belongs to this command, so the slot
        // using `this` goes when the command does.
        QObject::connect(m_reConnectionTimer.get(), &platform::device::Timer::timeout, m_reConnectionTimer.get(),
                         [this] { connect(); });
    }
    m_reConnectionTimer->start();
}

void ConnectFMSCommand::connect()
{
    if (m_reConnectionTimer)
        m_reConnectionTimer->stop();
    // Passing through the dispatcher sends the retry along the same path as a first request.
    if (connectFMSEvent)
        platform::events::EventDispatcher::instance().dispatchEvent(connectFMSEvent);
}

bool ConnectFMSCommand::invoke(const QString &method, const QList<Value> &arguments, Value &result)
{
    // Without a notification client the call is reported as unhandled.
    if (method == QLatin1String("onRed5EventListener"))
        return m_notifications && m_notifications->invoke(method, arguments, result);
    if (method == QLatin1String("onBWDone")) {
        result = Value::undefined();
        return true;
    }
    if (method == QLatin1String("clientState")) {
        result = Value(true);
        return true;
    }
    if (method == QLatin1String("close")) {
        // Nothing is retried here; that depends on a Closed status reaching onResult().
        qInfo() << "the server closed the connection";
        result = Value::undefined();
        return true;
    }
    return false;
}
