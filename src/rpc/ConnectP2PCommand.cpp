#include "rpc/ConnectP2PCommand.h"

#include "event/ConnectEvent.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"

#include <QDebug>

void ConnectP2PCommand::execute(const platform::events::EventPtr &)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    if (!model->reconnectFlag() || model->rtmptVideoType() != QLatin1String("0"))
        return;
    qInfo() << "peer-to-peer video is not available: using the RTMP publish and play connections";
    // The first step of the RTMP chain that is not up yet; each step goes on to the next.
    QString next;
    if (!model->publishVideoConnectOK())
        next = ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT;
    else if (!model->videoConnectOK())
        next = ConnectEvent::CONNECT_VIDEO_EVENT;
    else if (!model->chatConnectOK())
        next = ConnectEvent::CONNECT_EVENT;
    if (!next.isEmpty())
        platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<ConnectEvent>(next));
}
