#pragma once

#include "command/handler/CellVideoHandlerCommand.h"

// A participant's video goes onto the video wall or leaves it ("holdUpVideoHandlerEvent", "holdDownVideoHandlerEvent").
class HoldVideoHandlerCommand : public CellVideoHandlerCommand
{
public:
    HoldVideoHandlerCommand() : CellVideoHandlerCommand(CellSide::wall()) {}
};
