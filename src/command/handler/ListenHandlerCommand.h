#pragma once

#include "command/handler/RoomHandlerCommand.h"

// The listening limit for listeners was switched: the room takes it, the chat tells, and a
// listener's listening window opens or closes.
class ListenHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
