#include "rpc/ConnectPublishVideoCommand.h"

#include "event/ConnectEvent.h"
#include "framework/LocalVideoPublisher.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "rpc/ConnectionSupport.h"
#include "rpc/NetConnectionFactory.h"

namespace {

const VideoConnectionCommand::Kind &publishKind()
{
    using M = QvliveModelLocator;
    static const VideoConnectionCommand::Kind kind{
        &M::publishVideoConnectOK,        &M::setPublishVideoConnectOK,       &M::publishVideoConnectRes,
        &M::setPublishVideoConnectRes,    &M::startPublishVideoReconnected,   &M::stopPublishVideoReconnected,
        &M::startWaitPublishChatConnectOk, &M::stopWaitPublishChatConnectOk, true};
    return kind;
}

} // namespace

ConnectPublishVideoCommand::ConnectPublishVideoCommand() : VideoConnectionCommand(publishKind()) {}

QString ConnectPublishVideoCommand::addressFor(const platform::events::EventPtr &)
{
    return ConnectionSupport::publishAddress(m_model);
}

void ConnectPublishVideoCommand::storeConnection(const QString &address, const platform::Value &streamRecord)
{
    auto self = std::static_pointer_cast<VideoConnectionCommand>(shared_from_this());
    m_model->setPublishVideoNetConnection(NetConnectionFactory::createPublishVideoNetConnection(
        address, [self](const platform::Value &info) { self->onNCStatusHander(info); }, [](const QString &) {},
        ConnectionSupport::userArgument(m_model), streamRecord, platform::Value::null()));
}

void ConnectPublishVideoCommand::onSuccess()
{
    m_model->setCheckPortFlag(false);
}

void ConnectPublishVideoCommand::afterChatIsUp()
{
    // The own stream is published again on a connection that came back: the old one took it
    // along. A stream that already runs on this connection (the floor or a cell came before the
    // wait was over, or the room's data published it) is left alone: publishing it again would
    // start every player of it anew on every client, and nobody would see it for seconds.
    // Published at once: no stream of this connection is there to let go of first, and every
    // player of it waits meanwhile (the presenter's picture, in teaching mode, seconds longer
    // than a cell's).
    LocalVideoPublisher *publisher = LocalVideoPublisher::current();
    if (!publisher || publisher->publishesOnConnection() || !m_model->checkNeedPublishMySelf())
        return;
    publisher->publishStream();
}

// With `rtmptVideoType` "0" the own stream goes on the play connection, which comes back on its
// own: the wait goes on until that one is open too, else the publish would fail for good.
bool ConnectPublishVideoCommand::readyAfterChat() const
{
    const LocalVideoPublisher *publisher = LocalVideoPublisher::current();
    return !publisher || publisher->publishesOnConnection() || publisher->connectionOpen();
}

void ConnectPublishVideoCommand::goOn()
{
    if (!m_model->videoNetConnection())
        connectToVideoServer();
}

void ConnectPublishVideoCommand::connectToVideoServer()
{
    platform::events::EventDispatcher::instance().dispatchEvent(
        std::make_shared<ConnectEvent>(ConnectEvent::CONNECT_VIDEO_EVENT));
}
