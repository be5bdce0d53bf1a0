#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The server's note that a user's whiteboard changed; the boards' own shared objects carry the
// change, so nothing follows here.
class WhiteBoardHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
