#include "platform/device/Timer.h"

#include "platform/device/Clock.h"

#include <QPointer>

namespace platform::device {

Timer::Timer(QObject *parent) : QObject(parent) {}

Timer::Timer(int intervalMs, bool singleShot, QObject *parent) : QObject(parent)
{
    setInterval(intervalMs);
    setSingleShot(singleShot);
}

Timer::~Timer() { stop(); }

void Timer::start()
{
    // Re-arming on the same clock replaces the due time in place: a silence timer restarted on
    // every bit of progress costs no new system timer each time.
    Clock &clock = Clock::instance();
    if (m_armedOn && m_armedOn != &clock)
        m_armedOn->disarm(this);
    m_active = true;
    m_count = 0;
    m_armedOn = &clock;
    clock.arm(this, m_interval);
}

void Timer::start(int intervalMs)
{
    setInterval(intervalMs);
    start();
}

void Timer::stop()
{
    if (m_armedOn)
        m_armedOn->disarm(this);
    m_armedOn = nullptr;
    m_active = false;
}

void Timer::fire()
{
    if (!m_active)
        return;
    ++m_count;
    if (m_singleShot) {
        m_active = false;
        if (m_armedOn)
            m_armedOn->disarm(this); // lets the clock drop what it keeps for this timer
        m_armedOn = nullptr;
    } else if (m_armedOn) {
        // A repeating zero-interval timer would otherwise fire forever at one instant.
        m_armedOn->arm(this, m_interval > 0 ? m_interval : 1);
    }
    Q_EMIT timeout();
}

void Timer::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    auto *timer = new Timer(ms, true);
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QObject::connect(timer, &Timer::timeout, timer, [timer, guard, hasContext, fn = std::move(fn)] {
        if (!hasContext || guard)
            fn();
        timer->deleteLater();
    });
    if (context)
        QObject::connect(context, &QObject::destroyed, timer, [timer] { timer->stop(); timer->deleteLater(); });
    timer->start();
}

} // namespace platform::device
