#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The server's echo of a room edit, a screen lock or the monitoring switch: the room takes the
// new value, so everybody's switches and views follow it. A room edit changes only the room
// fields that may be edited that way (the chat rules and the room's name), never a password.
// One that names an operator is applied only when that operator holds the management right.
class RoomEditHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
