#pragma once

#include "command/ActionCommand.h"
#include "event/MessageEvent.h"

// Sends a chat line. Unlike the other actions it passes a responder, so the server's answer to
// the line is received (and ignored) rather than dropped.
class MessageCommand : public RemoteActionCommand<MessageEvent>
{
public:
    void eventListenerRes(const platform::Value &) {}

protected:
    platform::net::Responder responder() override;
};
