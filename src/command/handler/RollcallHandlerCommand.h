#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A roll call started, was signed, saved or ended: participants get the signing window and the
// chat tells who started it; at the end the starter's client stores the totals and asks the
// server to save the sign-in sheet, whose name comes back with the save.
class RollcallHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
