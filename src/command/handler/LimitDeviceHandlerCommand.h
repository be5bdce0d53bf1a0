#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A camera or microphone limit, for one participant or the room ("limitVideoHandlerEvent",
// "limitAudioHandlerEvent", "limitAllVideoHandlerEvent", "limitAllAudioHandlerEvent"). A
// room-wide ban is kept in the room record (the room settings' boxes show it) and said in the
// chat, set and lifted; the server stops and refuses the publishing it bans. A limit of one
// participant changes nothing here. A room-wide ban names its operator (the stamped
// "operatorID", else `userID`) and is applied only when that operator holds the management right.
class LimitDeviceHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
