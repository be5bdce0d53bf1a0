#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The room's data after the chat connection was accepted: the room, the user's rights, who
// presents, speaks, shares the screen and writes by hand, the shared file and vote, and the
// room's lists. Whichever of the room view and the room data is ready second sets the room
// view up.
class LoadRoomDataHanderCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
