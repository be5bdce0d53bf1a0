#pragma once

#include "command/handler/RoomHandlerCommand.h"

// A vote was put, answered, published or ended: the room's vote and its options (in the order
// of their numbers) follow, and the answering, results and editor windows open and close.
class VoteHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;

private:
    void takeVote(const platform::Value &data) const;
};
