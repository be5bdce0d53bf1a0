#pragma once

#include "platform/events/Command.h"

// Ends the stay in the room from the client's side and shows the connection-error view.
// Nothing in the client dispatches its type; the server's removal arrives as a notification.
class DisconnectCommand : public platform::events::Command
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
