#pragma once

#include "command/handler/RoomHandlerCommand.h"

// Private chat was forbidden or allowed for the room ("forbidPrivateChatHandlerEvent").
// One that names an operator is applied only when that operator holds the management right.
class ForbidPrivateChatHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
