#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The room's announced synchronisation state changed.
class SynchHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
