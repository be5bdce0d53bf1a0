#pragma once

#include "command/handler/CellVideoHandlerCommand.h"

// A participant's video goes onto the stage or leaves it ("hugUpVideoHandlerEvent", "hugDownVideoHandlerEvent").
class HugVideoHandlerCommand : public CellVideoHandlerCommand
{
public:
    HugVideoHandlerCommand() : CellVideoHandlerCommand(CellSide::stage()) {}
};
