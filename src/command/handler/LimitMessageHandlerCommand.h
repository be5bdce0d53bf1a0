#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A participant's or the whole room's chat was banned or released ("limitMessageHandlerEvent", "limitAllMessageHandlerEvent").
// One that names an operator is applied only when that operator holds the management right.
class LimitMessageHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
