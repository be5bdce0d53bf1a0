#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The room was dissolved (or the dissolution taken back): everybody but administrators ends
// the stay with the typed message as the reason, and an administrator, who stays, is told that
// the room is dissolved; the room's lock follows.
class DissolveHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
