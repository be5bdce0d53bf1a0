#pragma once

#include "command/handler/RoomHandlerCommand.h"

// Whether the camera video stays on while a screen share or a handwriting stream is shown
// ("controlVideoHandlerEvent").
class ControlVideoHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
