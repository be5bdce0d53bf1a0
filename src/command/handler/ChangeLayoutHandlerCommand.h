#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The stage or the wall took another layout (the room's mode decides which): the grid is rebuilt
// from the server's video users and the user list is renewed.
// One that names an operator is applied only when that operator holds the management right.
class ChangeLayoutHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
