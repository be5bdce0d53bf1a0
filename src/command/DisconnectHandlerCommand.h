#pragma once

#include "platform/events/Command.h"

class QvliveModelLocator;

// The server removes this client ("disconnectEvent", whose `errorClass` names the reason).
// "repeatLogin" (the account entered elsewhere) stops reconnecting and shows its text on the
// connection-error view; "killUser" only ends the stay; any other reason ends it and shows the
// connection-error view with whatever reason it holds.
class DisconnectHandlerCommand : public platform::events::Command
{
public:
    DisconnectHandlerCommand();

    void execute(const platform::events::EventPtr &event) override;

private:
    QvliveModelLocator *m_model;
};
