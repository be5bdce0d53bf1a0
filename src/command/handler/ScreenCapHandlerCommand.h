#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A participant started or ended sharing the screen: the centre panel switches, the sharer is
// remembered, another's stream plays two seconds later, the chat tells, and the cameras come
// back when the share ends. The photograph, save and error notifications change nothing.
class ScreenCapHandlerCommand : public RoomHandlerCommand
{
public:
    static constexpr int kPlayDelayMs = 2000;

    void execute(const platform::events::EventPtr &event) override;
};
