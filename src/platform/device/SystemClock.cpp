/*
 * Backs each armed Timer with one QTimer, kept in a hash until disarmed and reused when armed
 * again.
 */
#include "platform/device/SystemClock.h"

#include "platform/device/Timer.h"

#include <QDateTime>
#include <QTimer>

namespace platform::device {

SystemClock::SystemClock() { m_elapsed.start(); }

SystemClock::~SystemClock()
{
    for (auto it = m_qtimers.cbegin(); it != m_qtimers.cend(); ++it) {
        it.key()->forgetClock();
        delete it.value();
    }
}

qint64 SystemClock::currentTimeMs() const { return QDateTime::currentMSecsSinceEpoch(); }

qint64 SystemClock::monotonicMs() const { return m_elapsed.elapsed(); }

void SystemClock::arm(Timer *timer, int ms)
{
    QTimer *&qt = m_qtimers[timer];
    if (!qt) {
        qt = new QTimer;
        // Single-shot even for repeating timers, because Timer::fire arms the clock again itself.
        qt->setSingleShot(true);
        qt->setTimerType(Qt::PreciseTimer);
        qt->moveToThread(timer->thread());
        QObject::connect(qt, &QTimer::timeout, timer, [timer] { timer->fire(); });
    }
    qt->start(ms);
}

void SystemClock::disarm(Timer *timer)
{
    if (QTimer *qt = m_qtimers.take(timer)) {
        qt->stop();
        // Deleted later because a one-shot Timer disarms from inside this QTimer's own timeout
        // signal.
        qt->deleteLater();
    }
}

} // namespace platform::device
