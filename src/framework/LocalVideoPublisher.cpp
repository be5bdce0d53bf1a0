/*
 * Runs one delayed action at a time for the local publisher, on a timer made at the first wait and
 * reused by later ones.
 */
#include "framework/LocalVideoPublisher.h"

#include "platform/device/Timer.h"

LocalVideoPublisher::LocalVideoPublisher() = default;

LocalVideoPublisher::~LocalVideoPublisher()
{
    if (s_current == this)
        s_current = nullptr;
}

void LocalVideoPublisher::republishAfter(int delayMs)
{
    // The stop has to precede the wait: a stop drops a waiting republish, so the other order would
    // cancel the wait just started.
    stopPublishStream();
    waitThen(delayMs, [this] { publishStream(); });
}

void LocalVideoPublisher::waitThen(int delayMs, std::function<void()> then)
{
    m_afterWait = std::move(then);
    if (!m_republish) {
        m_republish = std::make_unique<platform::device::Timer>(delayMs, true);
        // Connected once; the action is read when the timer fires, so the latest one given runs.
        QObject::connect(m_republish.get(), &platform::device::Timer::timeout, [this] {
            if (m_afterWait)
                m_afterWait();
        });
    }
    m_republish->start(delayMs);
}

void LocalVideoPublisher::cancelRepublish()
{
    if (m_republish)
        m_republish->stop();
}

bool LocalVideoPublisher::republishPending() const
{
    return m_republish && m_republish->isActive();
}
