#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A participant left: the entry of that connection leaves the user list, and a presenter who
// left ends the synchronisation and is forgotten.
class LeaveNotifyHanderCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
