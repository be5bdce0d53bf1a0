/*
 * Looks up and replaces the process-wide clock through Installed<Clock>, naming SystemClock as the
 * default.
 */
#include "platform/device/Clock.h"

#include "platform/device/SystemClock.h"

namespace platform::device {

Clock &Clock::instance()
{
    return Installed<Clock>::orDefault<SystemClock>();
}

void Clock::setInstance(Clock *clock)
{
    Installed<Clock>::set(clock);
}

} // namespace platform::device
