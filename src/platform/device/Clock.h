#pragma once

#include "platform/device/Installed.h"

#include <QtGlobal>

namespace platform::device {

class Timer;

// Where time comes from. Product code never reads the system clock or starts a QTimer itself:
// it asks the current Clock, so tests install a FakeClock and advance time without sleeping.
class Clock
{
public:
    virtual ~Clock() = default;

    // Wall-clock time in milliseconds since the epoch (for dates shown to people and stamps).
    virtual qint64 currentTimeMs() const = 0;
    // A steady clock in milliseconds, for throttles and elapsed time; never jumps backwards.
    virtual qint64 monotonicMs() const = 0;

    // The process-wide clock: the system clock unless a test installed another one.
    static Clock &instance();
    static void setInstance(Clock *clock);     // nullptr restores the system clock

protected:
    friend class Timer;
    // Arms `timer` to fire once after `ms` milliseconds; re-arming replaces the earlier due time.
    virtual void arm(Timer *timer, int ms) = 0;
    virtual void disarm(Timer *timer) = 0;
};

// Installs a clock for the lifetime of the scope (tests).
using ClockScope = InstalledScope<Clock>;

} // namespace platform::device
