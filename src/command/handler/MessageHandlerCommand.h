#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A chat message relayed by the server: the own message is already shown, a message of the
// system sender becomes a system line, any other a chat line.
class MessageHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
