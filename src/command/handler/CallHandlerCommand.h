#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The call switch changed ("callHandlerEvent"), or a participant calls the user who shares
// the screen ("sendCallHandlerEvent").
class CallHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
