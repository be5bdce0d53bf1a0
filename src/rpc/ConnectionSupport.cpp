#include "rpc/ConnectionSupport.h"

#include "app/Lang.h"
#include "app/WebConfig.h"
#include "common/UITips.h"
#include "event/ConnectEvent.h"
#include "framework/RootViewStack.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/NetConnection.h"
#include "platform/net/Responder.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

QString withSlash(QString address)
{
    address = address.trimmed();
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address;
}

// The first address of a room's video value: a single address, or the first line of an
// "title|address@title|address" list. Cluster values are the room logic's to resolve.
QString firstVideoAddress(const QString &value)
{
    const QString first = value.section(QLatin1Char('@'), 0, 0);
    return first.contains(QLatin1Char('|')) ? first.section(QLatin1Char('|'), 1, 1) : first;
}

void red5Disconnect(QvliveModelLocator *model)
{
    if (const auto connection = model->red5NetConnection()) {
        connection->close();
        model->setRed5NetConnection(nullptr);
    }
}

} // namespace

QString ConnectionSupport::configText(const QString &key)
{
    if (configLookup)
        return QvliveModelLocator::replaceNull(configLookup(key));
    return WebConfig::exists() ? QvliveModelLocator::replaceNull(WebConfig::getInstance()->key(key)) : QString();
}

QString ConnectionSupport::langText(const QString &key)
{
    return langLookup ? langLookup(key) : Lang::getInstance()->getString(key);
}

QString ConnectionSupport::chatAddress(QvliveModelLocator *model)
{
    const auto room = model->currentRoom();
    QString address = room && !room->rtmptChat().isEmpty() ? room->rtmptChat() : configText(QStringLiteral("rtmptChat"));
    return withSlash(address);
}

QString ConnectionSupport::playAddress(QvliveModelLocator *model)
{
    if (model->rtmptVideo().isEmpty()) {
        const auto room = model->currentRoom();
        const QString value = room ? room->rtmptVideo() : QString();
        model->setRtmptVideo(value.isEmpty() ? configText(QStringLiteral("rtmptVideo")) : firstVideoAddress(value));
    }
    return withSlash(model->rtmptVideo());
}

QString ConnectionSupport::publishAddress(QvliveModelLocator *model)
{
    if (model->rtmptPublishVideo().isEmpty()) {
        const auto room = model->currentRoom();
        const QString value = room ? room->rtmptVideo() : QString();
        model->setRtmptPublishVideo(value.isEmpty() ? configText(QStringLiteral("rtmptVideo"))
                                                    : firstVideoAddress(value));
    }
    return withSlash(model->rtmptPublishVideo());
}

platform::Value ConnectionSupport::userArgument(QvliveModelLocator *model)
{
    const auto user = model->currentUser();
    return user ? user->toValue() : platform::Value::null();
}

platform::Value ConnectionSupport::roomArgument(QvliveModelLocator *model)
{
    const auto room = model->currentRoom();
    return room ? room->toValue() : platform::Value::null();
}

QString ConnectionSupport::roomId(QvliveModelLocator *model)
{
    const auto room = model->currentRoom();
    return room ? room->id() : QString();
}

void ConnectionSupport::connectVideo(QvliveModelLocator *model, bool publish, const QString &rtmp)
{
    const QString kind = model->rtmptVideoType();
    QString type;
    if (kind == QLatin1String("0"))
        type = ConnectEvent::CONNECT_P2P_EVENT;
    else
        type = publish ? ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT : ConnectEvent::CONNECT_VIDEO_EVENT;
    auto event = std::make_shared<ConnectEvent>(type);
    event->rtmp = rtmp;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

void ConnectionSupport::disconnect(QvliveModelLocator *model)
{
    if (model->webkit()) {
        const auto connection = model->red5NetConnection();
        if (connection && connection->isConnected()) {
            const auto user = model->currentUser();
            const auto close = [model](const platform::Value &) { red5Disconnect(model); };
            connection->call(QStringLiteral("manualDisconnect"), platform::net::Responder(close, close),
                             {user ? platform::Value(user->id()) : platform::Value::null()});
        }
    } else {
        red5Disconnect(model);
    }
    model->setChatConnectOK(false);
    model->setShareScreenFlag(false);
    model->setCurrentShareFile(nullptr);
    model->setCurrentDibbling(nullptr);
    model->setCurrentServerUser(nullptr);
}

void ConnectionSupport::closeTips() { UITips::close(); }

bool ConnectionSupport::usesRtmpVideo(QvliveModelLocator *model)
{
    const QString kind = model->rtmptVideoType();
    return kind == QLatin1String("1") || kind == QLatin1String("0");
}

void ConnectionSupport::showRoomView(QvliveModelLocator *model)
{
    RootViewStack::show(model->uiMain(), int(QvliveModelLocator::STATE_VIEW_ROOM()));
}

void ConnectionSupport::showConnectErrorView(QvliveModelLocator *model)
{
    RootViewStack::show(model->uiMain(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
}
