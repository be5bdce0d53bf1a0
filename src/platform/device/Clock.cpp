#include "platform/device/Clock.h"

#include "platform/device/SystemClock.h"

namespace platform::device {

namespace {
Clock *g_installed = nullptr;
}

Clock &Clock::instance()
{
    if (g_installed)
        return *g_installed;
    static SystemClock system;
    return system;
}

void Clock::setInstance(Clock *clock) { g_installed = clock; }

} // namespace platform::device
