#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A participant paused or resumed sending video ("publishVideoHandlerEvent") or audio ("publishAudioHandlerEvent").
class PublishHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
