#include "command/MessageCommand.h"

#include "framework/QVResponder.h"

platform::net::Responder MessageCommand::responder()
{
    // The command is gone when the answer comes, so the result function must not refer to it.
    return QVResponder([](const platform::Value &) {});
}
