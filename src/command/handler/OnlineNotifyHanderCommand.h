#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A participant entered the room: listed once (an earlier login of the same user is dropped),
// room settings a presenter or administrator brings along are taken over, a presenter becomes
// the current presenter, and the presenter's client rings.
class OnlineNotifyHanderCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
