#pragma once

#include "command/handler/CellVideoHandlerCommand.h"

// The video wall's whole set of videos ("holdVideosHandlerEvent").
class HoldVideosHandlerCommand : public CellVideosHandlerCommand
{
public:
    HoldVideosHandlerCommand() : CellVideosHandlerCommand(CellSide::wall()) {}
};
