#pragma once

#include "platform/device/Clock.h"

#include <QElapsedTimer>
#include <QHash>

class QTimer;

namespace platform::device {

// The real clock: QDateTime for wall time, QElapsedTimer for steady time, QTimer for timers.
class SystemClock : public Clock
{
public:
    SystemClock();
    ~SystemClock() override;
    qint64 currentTimeMs() const override;
    qint64 monotonicMs() const override;

protected:
    void arm(Timer *timer, int ms) override;
    void disarm(Timer *timer) override;

private:
    QElapsedTimer m_elapsed;
    QHash<Timer *, QTimer *> m_qtimers;
};

} // namespace platform::device
