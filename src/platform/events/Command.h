#pragma once

#include "platform/events/Event.h"

#include <memory>

namespace platform::events {

// One unit of work run for one event. The front controller makes a new command for every event;
// a command that must outlive execute() (it waits for a reply) keeps itself alive through
// shared_from_this() captured in its callbacks.
class Command : public std::enable_shared_from_this<Command>
{
public:
    virtual ~Command() = default;
    virtual void execute(const EventPtr &event) = 0;
};

using CommandPtr = std::shared_ptr<Command>;

} // namespace platform::events
