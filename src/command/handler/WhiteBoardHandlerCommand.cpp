#include "command/handler/WhiteBoardHandlerCommand.h"

void WhiteBoardHandlerCommand::execute(const platform::events::EventPtr &)
{
    // The boards' own shared objects carry the change.
}
