#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A user was removed from the room. The removed client records the removal (so re-entry is
// refused for a while), stops reconnecting and ends its stay; every other client drops the
// user from its list.
// One that names an operator is applied only when that operator holds the management right.
class KickHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
