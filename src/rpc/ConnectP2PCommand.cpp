#include "rpc/ConnectP2PCommand.h"

#include "event/ConnectEvent.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "rpc/ConnectionSupport.h"

#include <QDebug>

void ConnectP2PCommand::execute(const platform::events::EventPtr &event)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    if (!model->reconnectFlag() || model->rtmptVideoType() != QLatin1String("0"))
        return;
    qWarning() << "peer-to-peer video is not available: using the RTMP publish and play connections";
    QString next;
    switch (ConnectionSupport::retryingVideo()) {
    case ConnectionSupport::VideoRetry::Publish:
        // A retry opens its own connection again and nothing else: the other video connection
        // retries on its own timer, and opening it here too would break its attempt in flight.
        if (!model->publishVideoConnectOK())
            next = ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT;
        break;
    case ConnectionSupport::VideoRetry::Play:
        if (!model->videoConnectOK())
            next = ConnectEvent::CONNECT_VIDEO_EVENT;
        break;
    case ConnectionSupport::VideoRetry::None:
        // Entering the room: the first step of the RTMP chain that is not up yet; each step
        // goes on to the next.
        if (!model->publishVideoConnectOK())
            next = ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT;
        else if (!model->videoConnectOK())
            next = ConnectEvent::CONNECT_VIDEO_EVENT;
        else if (!model->chatConnectOK())
            next = ConnectEvent::CONNECT_EVENT;
        break;
    }
    if (next.isEmpty())
        return;
    auto step = std::make_shared<ConnectEvent>(next);
    // A play address asked for goes on with the request (the play step is the one that reads it).
    if (const auto request = std::dynamic_pointer_cast<ConnectEvent>(event))
        step->rtmp = request->rtmp;
    platform::events::EventDispatcher::instance().dispatchEvent(step);
}
