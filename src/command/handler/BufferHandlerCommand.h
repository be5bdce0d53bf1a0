#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The play buffer time of the presenter's video changed.
class BufferHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
