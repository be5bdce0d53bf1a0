#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A video was dragged onto another cell ("dragVideoHandlerEvent"): the two users with their new
// cells.
class DragVideoHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
