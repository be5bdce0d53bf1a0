#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A camera or microphone limit, for one participant or the room ("limitVideoHandlerEvent", "limitAudioHandlerEvent", "limitAllVideoHandlerEvent", "limitAllAudioHandlerEvent"). The client keeps no such limit: the notification changes nothing.
class LimitDeviceHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
