#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <vector>

namespace platform::media {

// The bodies of one kind (sound or pictures) of one played stream waiting for playout, in
// timestamp order, bounded in bytes and in the time they span: past either bound the oldest
// go first.
class BodyQueue
{
public:
    struct Body
    {
        quint32 timestampMs = 0;
        QByteArray data;
        bool key = false;           // a picture the decoder can start from
        bool disposable = false;    // a picture no other picture refers to
        bool config = false;        // decoder configuration: never dropped
    };

    BodyQueue(qint64 maxBytes, qint64 maxSpanMs) : m_maxBytes(maxBytes), m_maxSpanMs(maxSpanMs) {}

    // Returns the bodies the bounds pushed out.
    std::vector<Body> push(Body body);
    void setMaxSpanMs(qint64 ms) { m_maxSpanMs = ms; }

    bool empty() const { return m_bodies.empty(); }
    qsizetype size() const { return qsizetype(m_bodies.size()); }
    const Body &at(qsizetype index) const { return m_bodies[size_t(index)]; }
    const Body &front() const { return m_bodies.front(); }
    Body pop();
    void clear();
    // The newest decoder configuration waiting in the queue; empty when none does. What a clear
    // must not lose: the media after it cannot be decoded without it.
    QByteArray lastConfig() const;
    qint64 bytes() const { return m_bytes; }

private:
    std::deque<Body> m_bodies;
    qint64 m_bytes = 0;
    qint64 m_maxBytes;
    qint64 m_maxSpanMs;
};

} // namespace platform::media
