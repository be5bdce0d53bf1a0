#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The room's automatic microphone was switched ("autoMicHandlerEvent").
class AutoMicHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
