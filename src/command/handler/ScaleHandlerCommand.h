#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A shared document was opened with a whiteboard zoom: the room's whiteboards take it.
class ScaleHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
