#pragma once

#include "support/WaitUntil.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace testsupport {

// Windows of real time for checks that something does NOT happen (no second request, no repeat,
// no picture): no event says that a thing will never come, so such a check has to give it a
// window, on purpose. Keep the window as short as the check allows (one round trip to a process
// on 127.0.0.1, one slice of a media thread), and where a later event must come after the one
// that must not, wait for that event instead. Anything that is about to happen (a layout, a
// reply, a picture) is waited for with waitUntil, never with a window.

// A condition that holds once `ms` have passed since it was made: the window for a loop that
// runs until a condition holds (a fixture's pump that also moves its clock).
inline std::function<bool()> windowPassed(int ms)
{
    auto opened = std::make_shared<QElapsedTimer>();
    opened->start();
    return [opened, ms] { return opened->hasExpired(ms); };
}

// Runs the event loop for a window of `ms`, so that whatever must not happen has had its chance.
inline void nothingHappensFor(int ms)
{
    waitUntil(windowPassed(ms), ms + 1000);
}

} // namespace testsupport
