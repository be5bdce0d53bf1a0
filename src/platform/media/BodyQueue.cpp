/*
 * Keeps the waiting bodies sorted by timestamp in a deque, with a running byte total that follows
 * each insertion and removal. A push inserts first and trims from the front afterwards, so the
 * trimming works through pop() and the caller receives what was removed.
 */
#include "platform/media/BodyQueue.h"

#include <iterator>

namespace platform::media {

std::vector<BodyQueue::Body> BodyQueue::push(Body body)
{
    // Bodies mostly come in order, so search from the back.
    auto at = m_bodies.end();
    // The strict comparison puts a body after those with an equal timestamp, so arrival order
    // holds among them.
    while (at != m_bodies.begin() && std::prev(at)->timestampMs > body.timestampMs)
        --at;
    m_bytes += body.data.size();
    m_bodies.insert(at, std::move(body));
    std::vector<Body> dropped;
    // One body stays, even if it exceeds the byte bound by itself.
    while (m_bodies.size() > 1
           && (m_bytes > m_maxBytes
               || qint64(m_bodies.back().timestampMs) - qint64(m_bodies.front().timestampMs) > m_maxSpanMs)) {
        dropped.push_back(pop());
    }
    return dropped;
}

// The queue must not be empty.
BodyQueue::Body BodyQueue::pop()
{
    Body body = std::move(m_bodies.front());
    m_bodies.pop_front();
    m_bytes -= body.data.size();
    return body;
}

void BodyQueue::clear()
{
    m_bodies.clear();
    m_bytes = 0;
}

QByteArray BodyQueue::lastConfig() const
{
    for (auto it = m_bodies.rbegin(); it != m_bodies.rend(); ++it)
        if (it->config)
            return it->data;
    return {};
}

} // namespace platform::media
