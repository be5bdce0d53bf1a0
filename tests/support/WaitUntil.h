#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace testsupport {

// Runs the event loop until `done` holds, for at most `timeoutMs` of real time. For tests that
// wait on real sockets; anything driven by timers uses the fake clock instead. `done` is asked
// once more after the time is up, and never again once it held: a step that acts (a click on a
// switch) is taken exactly once.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    bool held = done();
    while (!held && elapsed.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        held = done();
    }
    return held;
}

} // namespace testsupport
