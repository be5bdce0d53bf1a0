#include "command/handler/LimitDeviceHandlerCommand.h"

void LimitDeviceHandlerCommand::execute(const platform::events::EventPtr &) {}
