#include "command/handler/LimitDeviceHandlerCommand.h"

#include "event/LimitDeviceHandlerEvent.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

void LimitDeviceHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room || !fromManager(data))
        return;
    const double limit = number(data, QStringLiteral("limit"));
    if (event->type() == LimitDeviceHandlerEvent::LIMIT_ALL_VIDEO_HANDLEREVENT)
        room->setLimitAllVideoFlag(limit);
    else if (event->type() == LimitDeviceHandlerEvent::LIMIT_ALL_AUDIO_HANDLEREVENT)
        room->setLimitAllAudioFlag(limit);
}
