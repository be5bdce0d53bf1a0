#pragma once

#include "command/handler/CellVideoHandlerCommand.h"

// The stage's whole set of videos ("hugVideosHandlerEvent").
class HugVideosHandlerCommand : public CellVideosHandlerCommand
{
public:
    HugVideosHandlerCommand() : CellVideosHandlerCommand(CellSide::stage()) {}
};
