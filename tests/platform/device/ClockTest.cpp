/*
 * Checks timers against a clock moved by hand and against the real one. In the fake cases a
 * ClockScope puts a FakeClock in place before the timers are started, and time then moves only
 * through advance(), which runs the callbacks that fall due before it returns. The SystemClock
 * cases install no scope, so they turn the Qt event loop until the timeout arrives or five seconds
 * pass.
 */
#include "platform/device/FakeClock.h"
#include "platform/device/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace platform::device;

TEST(FakeClock, RepeatingAndSingleShotTimersFireInDueOrder)
{
    FakeClock clock;
    // Declared after the clock, so it is destroyed first and the installed clock is still alive
    // when the scope ends.
    ClockScope scope(&clock);
    QStringList fired;
    Timer repeating(500, false);
    QObject::connect(&repeating, &Timer::timeout, [&] { fired << QStringLiteral("tick@%1").arg(clock.monotonicMs()); });
    repeating.start();
    Timer::singleShot(1200, nullptr, [&] { fired << QStringLiteral("once@%1").arg(clock.monotonicMs()); });

    // Stops 1 ms short of the third tick: 500, 1000 and 1200 fall inside the step, 1500 does not.
    // Each callback reads its own due time from the clock, not 1499.
    clock.advance(1499);
    EXPECT_EQ(fired, QStringList({"tick@500", "tick@1000", "once@1200"}));
    EXPECT_EQ(clock.msUntilNextTimer(), 1);
    clock.advance(1);
    EXPECT_EQ(fired.last(), QStringLiteral("tick@1500"));
    EXPECT_EQ(repeating.currentCount(), 3);

    repeating.stop();
    EXPECT_EQ(clock.msUntilNextTimer(), -1);
    clock.advance(10000);
    EXPECT_EQ(fired.size(), 4);
}

TEST(FakeClock, TimerRestartedFromItsOwnTimeoutAndDeadContexts)
{
    FakeClock clock;
    ClockScope scope(&clock);
    Timer oneShot(100, true);
    int count = 0;
    QObject::connect(&oneShot, &Timer::timeout, [&] {
        // Two restarts from inside the callback, so the single advance(1000) must also run timers
        // started during it, at 200 and 300.
        if (++count < 3)
            oneShot.start();
    });
    oneShot.start();
    clock.advance(1000);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(oneShot.isActive());

    bool ran = false;
    auto *context = new QObject;
    Timer::singleShot(10, context, [&] { ran = true; });
    delete context;
    clock.advance(100);
    EXPECT_FALSE(ran);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(FakeClock, DestroyedTimerNeverFires)
{
    FakeClock clock;
    ClockScope scope(&clock);
    int count = 0;
    {
        Timer t(10, false);
        QObject::connect(&t, &Timer::timeout, [&] { ++count; });
        t.start();
    }
    clock.advance(100);
    EXPECT_EQ(count, 0);
}

TEST(SystemClock, TimerFiresThroughTheEventLoop)
{
    Timer t(1, true);
    bool fired = false;
    QObject::connect(&t, &Timer::timeout, [&] { fired = true; });
    t.start();
    QElapsedTimer waited;
    waited.start();
    while (!fired && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(fired);
    EXPECT_GE(Clock::instance().monotonicMs(), 0);
}

TEST(SystemClock, RestartReplacesTheDueTimeInPlace)
{
    Timer t(60000, true);
    int fired = 0;
    QObject::connect(&t, &Timer::timeout, [&] { ++fired; });
    t.start();
    // The first due time is a minute away, far beyond the five second wait, so the one timeout
    // counted must come from this restart.
    t.start(1);
    QElapsedTimer waited;
    waited.start();
    while (fired == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t.isActive());
}

TEST(FakeClock, TimerOutlivingItsClockStaysSafe)
{
    Timer t(10, false);
    {
        FakeClock clock;
        ClockScope scope(&clock);
        t.start();
        EXPECT_TRUE(t.isActive());
    }
    EXPECT_FALSE(t.isActive());
    t.stop(); // must not reach the destroyed clock
}
