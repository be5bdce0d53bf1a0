#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The room switched between teaching, discussion and the video wall: everything of the old mode
// is torn down, the new mode is built from the server's video users, the chat tells, and the
// user list is renewed.
// One that names an operator is applied only when that operator holds the management right.
class ChangeModeHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
