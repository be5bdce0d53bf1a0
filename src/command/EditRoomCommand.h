#pragma once

#include "command/ActionCommand.h"
#include "event/EditRoomEvent.h"

// Carries a room edit to the media server, so that everybody's room takes it. A new room
// password stays between its editor and the web application: it is never sent to the room.
class EditRoomCommand : public RemoteActionCommand<EditRoomEvent>
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
