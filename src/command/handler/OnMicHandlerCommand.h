#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A participant gets the floor ("onMicUpHandlerEvent") or leaves the queue or the floor
// ("onMicDownHandlerEvent").
class OnMicHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;

private:
    void up(const platform::Value &data);
    void down(const platform::Value &data);
    // The leaving speaker's screen share or handwriting is no longer shown.
    void closeSharesOf(const QString &leaverID);
};
