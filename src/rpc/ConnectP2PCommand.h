#pragma once

#include "platform/events/Command.h"

// Stands for the peer-to-peer video connection, which is not available here: the configuration
// that asks for it is served by the publish-video and play-video connections instead, and the
// chain goes on to the chat connection as before.
class ConnectP2PCommand : public platform::events::Command
{
public:
    void execute(const platform::events::EventPtr &event) override;
};
