#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The room's lock switch changed: the room takes the value and the chat tells who changed it.
// One that names an operator is applied only when that operator holds the management right.
class LockHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
