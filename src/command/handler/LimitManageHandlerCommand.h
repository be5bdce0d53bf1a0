#pragma once

#include "command/handler/RoomHandlerCommand.h"

// An assistant's management rights were taken away or given back ("limitManageHandlerEvent").
// One that names an operator is applied only when that operator holds the management right.
class LimitManageHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
