#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace testsupport {

// Runs the event loop until it has handled the next event, for at most `ms` of real time.
// (QCoreApplication::processEvents with a time limit never waits: it only handles what is
// already there, so a loop around it spins, and a test that asks another process in that loop
// keeps that process busy answering.)
inline void runEventsUntilNextEvent(int ms)
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until `done` holds, for at most `timeoutMs` of real time. For tests that
// wait on real sockets; anything driven by timers uses the fake clock instead. `done` is asked
// once more after the time is up, and never again once it held: a step that acts (a click on a
// switch) is taken exactly once. Between two questions the loop waits for an event, 20 ms at
// most.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    bool held = done();
    while (!held && elapsed.elapsed() < timeoutMs) {
        runEventsUntilNextEvent(20);
        held = done();
    }
    return held;
}

} // namespace testsupport
