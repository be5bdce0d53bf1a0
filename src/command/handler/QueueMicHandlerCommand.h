#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A participant's queue entry changed ("queueMicHandlerEvent"): a hand went up or its place
// moved.
class QueueMicHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
