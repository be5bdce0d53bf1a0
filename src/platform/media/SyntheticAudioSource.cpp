/*
 * Makes a test tone in step with the media clock. A 20 ms timer drives it, but the number of
 * samples comes from the time since the start, so a late tick makes a longer block and the rate
 * does not drift.
 */
#include "platform/media/SyntheticAudioSource.h"

#include "platform/media/MediaClock.h"

#include <cmath>
#include <numbers>

namespace platform::media {

SyntheticAudioSource::SyntheticAudioSource(bool refused, QObject *parent) : AudioSource(parent), m_refused(refused) {}

QByteArray SyntheticAudioSource::tone(int sampleRate, qint64 from, int count)
{
    QByteArray out(qsizetype(count) * 2, Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(out.data());
    const double pi2 = 2 * std::numbers::pi;
    for (int i = 0; i < count; ++i) {
        const double t = double(from + i) / sampleRate;
        // 440 Hz with a slow vibrato, in syllables of about a third of a second.
        const double phase = pi2 * 440 * t + 3 * std::sin(pi2 * 5 * t);
        // Swings between 0.2 and 0.9, so peaks stay within 10800, well inside 16 bits.
        const double envelope = 0.55 + 0.35 * std::sin(pi2 * 3 * t);
        samples[i] = qint16(std::lround(12000 * envelope * std::sin(phase)));
    }
    return out;
}

void SyntheticAudioSource::start(int sampleRate)
{
    m_rate = sampleRate > 0 ? sampleRate : 16000;
    if (m_refused)
        return;
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &SyntheticAudioSource::tick);
    }
    m_startMs = MediaClock::nowMs();
    m_made = 0;
    m_timer->start(20);
}

void SyntheticAudioSource::stop()
{
    if (m_timer)
        m_timer->stop();
}

void SyntheticAudioSource::tick()
{
    const qint64 now = MediaClock::nowMs();
    // At 16000 Hz, a tick 21 ms after the start makes 336 samples; one at 40 ms makes the next
    // 304, stamped 21 ms after the start.
    const qint64 due = (now - m_startMs) * m_rate / 1000;
    const int count = int(due - m_made);
    if (count <= 0)
        return;
    const qint64 at = m_startMs + m_made * 1000 / m_rate;
    Q_EMIT samplesCaptured(tone(m_rate, m_made, count), at);
    m_made = due;
}

} // namespace platform::media
