#pragma once

#include <QByteArray>
#include <QObject>

namespace platform::media {

// Where a microphone's sound comes from: a device, a test tone, or a device the user refused.
// Samples are 16-bit mono at the rate asked for. A source lives on its own thread.
class AudioSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool refused() const { return false; }

public Q_SLOTS:
    virtual void start(int sampleRate) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void samplesCaptured(const QByteArray &pcm, qint64 capturedMs);
};

} // namespace platform::media
