/*
 * Acts as a proxy for remote methods over one AMF0 connection, which gatewayConnection creates,
 * reuses or reopens for the other operations. callProperty sends a call and files its responder
 * under the method's name. The answer returns through setQueryResult or setQueryFault, which find
 * the token by that name and tell the token's responders first, then the proxy's listeners, then
 * the method declaration of that name.
 */
#include "framework/RemoteObjectFMS.h"

#include "framework/RemoteCallEvent.h"
#include "platform/net/NetConnection.h"

#include <QPointer>

using platform::Value;
using platform::net::NetConnection;

RemoteObjectFMS::RemoteObjectFMS() = default;

RemoteObjectFMS::~RemoteObjectFMS()
{
    if (m_gatewayConnection)
        QObject::disconnect(m_statusConnection);
}

void RemoteObjectFMS::attachStatusListener()
{
    // Reopening uses the same connection object, so without dropping the old link each status
    // would be dispatched twice.
    QObject::disconnect(m_statusConnection);
    m_statusConnection = connect(m_gatewayConnection.get(), &NetConnection::netStatus, this, [this](const Value &info) {
        checkRemoveBusyCursor();
        dispatchEvent(std::make_shared<platform::events::Event>(NET_STATUS, info));
    });
}

// A null address means "the current connection": an existing one is returned whether open or not.
// With an address, a connected one is returned unchanged, though source already holds the new
// address; a closed one is reopened on the same object, so other holders keep a valid pointer.
std::shared_ptr<NetConnection> RemoteObjectFMS::gatewayConnection(const QString &url, const QList<Value> &args)
{
    if (!url.isNull())
        source = url;
    if (m_gatewayConnection && (m_gatewayConnection->isConnected() || url.isNull()))
        return m_gatewayConnection;
    if (m_gatewayConnection) {
        // Detached before the close, so that a status raised by closing does not reach listeners
        // as if it belonged to the new attempt.
        QObject::disconnect(m_statusConnection);
        m_gatewayConnection->close();
    } else {
        m_gatewayConnection = std::make_shared<NetConnection>();
    }
    m_gatewayConnection->setObjectEncoding(platform::amf::ObjectEncoding::Amf0);
    attachStatusListener();
    // Exactly one argument is sent: entries after the first are ignored, and an empty list sends a
    // default Value.
    m_gatewayConnection->connect(source, QList<Value>{args.value(0)});
    return m_gatewayConnection;
}

std::shared_ptr<AsyncToken> RemoteObjectFMS::callProperty(const QString &name, const QList<Value> &args)
{
    if (showBusyCursor && busyCursor)
        busyCursor(true);
    // "connect" is not sent as a remote call. Arguments address, a, b open the address with the
    // single list argument a, b, and the caller gets no token.
    if (name == QLatin1String("connect")) {
        gatewayConnection(args.value(0).toString(), {Value(args.mid(1))});
        return nullptr;
    }
    // The connection can outlive the proxy (its users hold it too): an answer that arrives
    // after the proxy has gone has nobody left to tell.
    const QPointer<RemoteObjectFMS> self(this);
    auto responder = std::make_shared<ResponderAMF0>(
        name,
        [self](const QString &op, const Value &result) {
            if (self)
                self->setQueryResult(op, result);
        },
        [self](const QString &op, const Value &info) {
            if (self)
                self->setQueryFault(op, info);
        });
    gatewayConnection()->call(name, responder->netResponder(), args);
    m_methodResponderLookup.insert(name, responder);
    return responder->getAsyncToken();
}

Value RemoteObjectFMS::getProperty(const QString &name) const
{
    const Value value = m_methodResultLookup.value(name);
    // A stored null reads back as undefined.
    return value.isNull() ? Value::undefined() : value;
}

void RemoteObjectFMS::setProperty(const QString &name, const Value &value)
{
    if (name != QLatin1String("destination"))
        m_methodResultLookup.insert(name, value);
}

void RemoteObjectFMS::setQueryResult(const QString &methodName, const Value &result)
{
    // Answers are matched to the latest call of the method: an older call's answer is reported
    // with the newer call's token.
    const auto responder = m_methodResponderLookup.value(methodName);
    // With no call on record a fresh token is made, so the event and the loop below have one to
    // use.
    const auto token = responder ? responder->getAsyncToken() : std::make_shared<AsyncToken>(methodName);
    auto event = std::make_shared<RemoteCallEvent>(RemoteCallEvent::RESULT, token);
    event->result = result;
    for (const auto &r : token->responders)
        if (r.result)
            r.result(result);
    dispatchEventHandler(event, methodName);
    checkRemoveBusyCursor();
}

void RemoteObjectFMS::setQueryFault(const QString &methodName, const Value &info)
{
    const auto responder = m_methodResponderLookup.value(methodName);
    const auto token = responder ? responder->getAsyncToken() : std::make_shared<AsyncToken>(methodName);
    auto event = std::make_shared<RemoteCallEvent>(RemoteCallEvent::FAULT, token);
    const Value code = info.get(QStringLiteral("code"));
    const Value level = info.get(QStringLiteral("level"));
    const Value description = info.get(QStringLiteral("description"));
    // Code "X" with level "error" and no description gives "X", "level: error" and an empty
    // detail; an info with none of the three gives "unknown fault" and "level: ".
    event->faultCode = code.isNullish() ? QStringLiteral("unknown fault") : code.toString();
    event->faultString = QStringLiteral("level: ") + (level.isNullish() ? QString() : level.toString());
    event->faultDetail = description.isNullish() ? QString() : description.toString();
    event->result = info;
    for (const auto &r : token->responders)
        if (r.fault)
            r.fault(info);
    dispatchEventHandler(event, methodName);
    checkRemoveBusyCursor();
}

// The search stops at the first declaration with the name, so a second one of the same name gets
// no event.
void RemoteObjectFMS::dispatchEventHandler(const platform::events::EventPtr &event, const QString &methodName)
{
    dispatchEvent(event);
    for (const auto &method : std::as_const(methods)) {
        if (method && method->name == methodName) {
            method->dispatchEvent(event);
            break;
        }
    }
}

// This is a switch, not a count: the first answer or connection status after a call turns the
// cursor off.
void RemoteObjectFMS::checkRemoveBusyCursor()
{
    if (showBusyCursor && busyCursor)
        busyCursor(false);
}

std::shared_ptr<platform::net::ClientObject> RemoteObjectFMS::client() { return gatewayConnection()->client(); }

void RemoteObjectFMS::setClient(std::shared_ptr<platform::net::ClientObject> client)
{
    gatewayConnection()->setClient(std::move(client));
}

// Like client and setClient, this creates a connection and connects it to the stored source when
// there is none yet.
QString RemoteObjectFMS::uri() { return gatewayConnection()->uri(); }
