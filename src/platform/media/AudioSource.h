#pragma once

#include <QByteArray>
#include <QObject>

#include <atomic>

namespace platform::media {

// Where a microphone's sound comes from: a device, a test tone, or a device the user refused.
// Samples are 16-bit mono at the rate asked for. A source lives on its own thread.
class AudioSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Access refused, or the device failed or is held by another program: no sound comes.
    // Any thread.
    bool refused() const { return refusedAtStart() || m_unavailable.load(); }

public Q_SLOTS:
    virtual void start(int sampleRate) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void samplesCaptured(const QByteArray &pcm, qint64 capturedMs);

protected:
    virtual bool refusedAtStart() const { return false; }
    void markUnavailable() { m_unavailable = true; }

private:
    std::atomic<bool> m_unavailable{false};
};

} // namespace platform::media
