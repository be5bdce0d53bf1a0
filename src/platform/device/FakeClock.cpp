/*
 * Keeps armed timers in an unsorted list and fires them synchronously from within advance, which
 * moves m_now from one due time to the next. A firing timer may arm or disarm itself or others
 * here, so the earliest entry is looked up afresh each round.
 */
#include "platform/device/FakeClock.h"

#include "platform/device/Timer.h"

#include <algorithm>

namespace platform::device {

FakeClock::FakeClock(qint64 startTimeMs) : m_wallStart(startTimeMs) {}

FakeClock::~FakeClock()
{
    for (const Entry &e : std::as_const(m_entries))
        if (e.timer)
            e.timer->forgetClock();
}

void FakeClock::arm(Timer *timer, int ms)
{
    // Dropping the old entry first keeps at most one per timer, so arming again replaces the due
    // time.
    disarm(timer);
    m_entries.append({timer, m_now + std::max(ms, 0), m_nextOrder++});
}

void FakeClock::disarm(Timer *timer)
{
    m_entries.removeIf([timer](const Entry &e) { return e.timer == timer || !e.timer; });
}

int FakeClock::pendingTimers() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.timer.isNull(); }));
}

qint64 FakeClock::msUntilNextTimer() const
{
    qint64 next = -1;
    for (const Entry &e : m_entries)
        if (e.timer && (next < 0 || e.due - m_now < next))
            next = e.due - m_now;
    return next;
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_entries.end() || next->due > target)
            break;
        // Copied out and erased before firing, since fire may change the list and invalidate the
        // iterator. From 0, advance(20) with timers due at 10 and 30 fires the first with m_now at
        // 10, then stops at 20.
        QPointer<Timer> timer = next->timer;
        m_now = std::max(m_now, next->due);
        m_entries.erase(next);
        if (timer)
            timer->fire();
    }
    m_now = target;
}

} // namespace platform::device
