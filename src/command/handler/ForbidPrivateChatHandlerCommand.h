#pragma once

#include "command/handler/RoomHandlerCommand.h"

// Private chat was forbidden or allowed for the room ("forbidPrivateChatHandlerEvent").
// Applied only when its operator holds the management right.
class ForbidPrivateChatHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
