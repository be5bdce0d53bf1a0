/*
 * Opens the media-server connections, keeping chat, play and publish in one static slot each and
 * handing peer-to-peer ones straight to the caller. The creators for the slots differ in slot and
 * kind, while fillOrReuse does their work: it builds the object on the first request and closes
 * and reconnects it on later ones. Callers share the pointer, so a repeated request also
 * reconnects the object that earlier callers hold.
 */
#include "rpc/NetConnectionFactory.h"

#include "model/QvliveModelLocator.h"
#include "platform/net/NetConnection.h"
#include "rpc/NetClient.h"

#include <QDebug>

using platform::Value;
using platform::net::NetConnection;

namespace {

bool given(const Value &v) { return !v.isNullish(); }

} // namespace

NetConnectionFactory::ConnectionPtr NetConnectionFactory::createChatNetConnection(
    const QString &url, StatusHandler status, AsyncErrorHandler asyncError, const Value &first, const Value &second,
    const Value &third)
{
    return fillOrReuse(s_chat, Kind::Chat, url, std::move(status), std::move(asyncError), first, second, third);
}

NetConnectionFactory::ConnectionPtr NetConnectionFactory::createVideoNetConnection(
    const QString &url, StatusHandler status, AsyncErrorHandler asyncError, const Value &first, const Value &second,
    const Value &third)
{
    return fillOrReuse(s_video, Kind::Video, url, std::move(status), std::move(asyncError), first, second, third);
}

NetConnectionFactory::ConnectionPtr NetConnectionFactory::createPublishVideoNetConnection(
    const QString &url, StatusHandler status, AsyncErrorHandler asyncError, const Value &first, const Value &second,
    const Value &third)
{
    return fillOrReuse(s_publishVideo, Kind::PublishVideo, url, std::move(status), std::move(asyncError), first,
                       second, third);
}

NetConnectionFactory::ConnectionPtr NetConnectionFactory::createP2PNetConnection(const QString &url,
                                                                                 StatusHandler status,
                                                                                 AsyncErrorHandler asyncError)
{
    // Handlers are attached before connect, so that a status raised during the call reaches them.
    // No slot keeps this connection, so the caller has to hold the pointer.
    auto connection = std::make_shared<NetConnection>();
    attachHandlers(connection, std::move(status), std::move(asyncError));
    connection->connect(url);
    return connection;
}

void NetConnectionFactory::resetForTesting()
{
    // The signals come off before the close, so that a status raised by closing does not reach
    // handlers left from the previous test.
    for (ConnectionPtr *slot : {&s_chat, &s_video, &s_publishVideo}) {
        if (*slot) {
            (*slot)->disconnect();
            (*slot)->close();
        }
        slot->reset();
    }
}

NetConnectionFactory::ConnectionPtr NetConnectionFactory::fillOrReuse(ConnectionPtr &slot, Kind kind,
                                                                      const QString &url, StatusHandler status,
                                                                      AsyncErrorHandler asyncError, const Value &first,
                                                                      const Value &second, const Value &third)
{
    if (slot) {
        // The object and its first handlers stay; only the new arguments are used.
        slot->close();
    } else {
        // The counter moves when an object is made, not when one is reused: with 2 stored, the new
        // client gets 3 and 3 is stored.
        const double id = QvliveModelLocator::netConnectionID() + 1;
        QvliveModelLocator::setNetConnectionID(id);
        slot = std::make_shared<NetConnection>();
        slot->setObjectEncoding(kind == Kind::Chat ? platform::amf::ObjectEncoding::Amf3
                                                   : platform::amf::ObjectEncoding::Amf0);
        auto client = std::make_shared<NetClient>();
        client->id = id;
        slot->setClient(client);
        // Attached ahead of the logging slot below: Qt calls direct connections in the order they
        // were made, so the caller's handler sees a status before it is logged.
        attachHandlers(slot, std::move(status), std::move(asyncError));
        QObject::connect(slot.get(), &NetConnection::netStatus, slot.get(), [kind](const Value &info) {
            qInfo().noquote() << nameOf(kind) << "connection:" << info.get(QStringLiteral("code")).toString();
        });
    }
    // The address names the room, never the user: the session key goes in the arguments.
    qInfo().noquote() << "connecting the" << nameOf(kind) << "connection to" << url;
    // The first argument is sent even when it is null. With second given and third null, chat
    // sends (first) while play and publish send (first, second). A third without a second is
    // dropped for each kind, because it would otherwise move into the second's position.
    QList<Value> arguments{first};
    if (given(second) && given(third))
        arguments << second << third;
    else if (kind != Kind::Chat && given(second))
        arguments << second;
    slot->connect(url, arguments);
    return slot;
}

const char *NetConnectionFactory::nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Chat: return "room";
    case Kind::Video: return "play";
    case Kind::PublishVideo: return "publish";
    }
    return "";
}

void NetConnectionFactory::attachHandlers(const ConnectionPtr &connection, StatusHandler status,
                                          AsyncErrorHandler asyncError)
{
    // The connection is also the context object, so Qt drops the handler when the connection is
    // destroyed. An empty std::function is not connected, since calling one throws.
    if (asyncError)
        QObject::connect(connection.get(), &NetConnection::asyncError, connection.get(), std::move(asyncError));
    if (status)
        QObject::connect(connection.get(), &NetConnection::netStatus, connection.get(), std::move(status));
}
