#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The presenter or another participant started or ended handwriting: the centre panel shows
// the pads while one of the two writes, and the cameras come back when both have ended. The
// photograph, save and error notifications change nothing.
class HandwriteHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
