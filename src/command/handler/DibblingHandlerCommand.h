#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The on-demand playing switch changed.
class DibblingHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
