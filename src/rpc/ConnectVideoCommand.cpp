/*
 * Supplies what is particular to the play-video connection: its model accessors, its address, the
 * connection object to store and the steps that follow. Success wakes a publish side that waits
 * for this connection, while the chat connection is requested through a dispatched event.
 */
#include "rpc/ConnectVideoCommand.h"

#include "event/ConnectEvent.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "rpc/ConnectionSupport.h"
#include "rpc/NetConnectionFactory.h"

namespace {

// The entries are positional and must keep the order of the fields of `Kind`; the publish command
// fills the same slots with its own accessors.
const VideoConnectionCommand::Kind &playKind()
{
    using M = QvliveModelLocator;
    static const VideoConnectionCommand::Kind kind{
        &M::videoConnectOK,       &M::setVideoConnectOK,     &M::videoConnectRes,
        &M::setVideoConnectRes,   &M::startVideoReconnected, &M::stopVideoReconnected,
        &M::startWaitChatConnectOk, &M::stopWaitChatConnectOk, false};
    return kind;
}

} // namespace

ConnectVideoCommand::ConnectVideoCommand() : VideoConnectionCommand(playKind()) {}

// A null event, another event type or an empty `rtmp` falls back to the model's play address.
QString ConnectVideoCommand::addressFor(const platform::events::EventPtr &event)
{
    const auto connect = std::dynamic_pointer_cast<ConnectEvent>(event);
    if (connect && !connect->rtmp.isEmpty())
        return connect->rtmp;
    return ConnectionSupport::playAddress(m_model);
}

void ConnectVideoCommand::storeConnection(const QString &address, const platform::Value &streamRecord)
{
    // The status handler holds this pointer, which keeps the command alive as long as the handler;
    // the command must therefore be owned by a shared pointer.
    auto self = std::static_pointer_cast<VideoConnectionCommand>(shared_from_this());
    m_model->setVideoNetConnection(NetConnectionFactory::createVideoNetConnection(
        address, [self](const platform::Value &info) { self->onNCStatusHander(info); }, [](const QString &) {},
        ConnectionSupport::userArgument(m_model), streamRecord, platform::Value::null()));
}

void ConnectVideoCommand::onSuccess()
{
    // The own stream may go on this connection (`rtmptVideoType` "0"): a publish connection that
    // waits for it goes on now.
    m_model->endWaitPublishChatConnectOkNow();
}

void ConnectVideoCommand::goOn()
{
    // An existing chat connection object is left alone even when it is down, since
    // `ConnectCommand` retries it on its own timer.
    if (!m_model->red5NetConnection())
        connectToChatServer();
}

void ConnectVideoCommand::connectToChatServer()
{
    platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<ConnectEvent>(ConnectEvent::CONNECT_EVENT));
}

