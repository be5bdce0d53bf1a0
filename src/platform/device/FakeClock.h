#pragma once

#include "platform/device/Clock.h"

#include <QList>
#include <QPointer>

namespace platform::device {

// A clock for tests: time stands still until `advance` moves it, firing every timer that falls
// due on the way in due-time order (timers armed while advancing fire too if they fall due).
class FakeClock : public Clock
{
public:
    explicit FakeClock(qint64 startTimeMs = 1'700'000'000'000);
    // Timers still armed on this clock forget it, so they stay safe to stop or destroy later.
    ~FakeClock() override;
    qint64 currentTimeMs() const override { return m_wallStart + m_now; }
    qint64 monotonicMs() const override { return m_now; }

    void advance(qint64 ms);
    // Number of timers waiting to fire.
    int pendingTimers() const;
    // Time until the next timer falls due; -1 when none waits.
    qint64 msUntilNextTimer() const;

protected:
    void arm(Timer *timer, int ms) override;
    void disarm(Timer *timer) override;

private:
    struct Entry {
        QPointer<Timer> timer;
        qint64 due;
        quint64 order;      // arming order breaks ties between equal due times
    };
    qint64 m_wallStart;
    qint64 m_now = 0;
    quint64 m_nextOrder = 0;
    QList<Entry> m_entries;
};

} // namespace platform::device
