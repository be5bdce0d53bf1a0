#pragma once

#include "platform/media/AudioSource.h"

#include <QTimer>

namespace platform::media {

// A microphone for tests and machines without one: a tone that rises and falls like speech,
// in 20 ms blocks. A refused variant stands for a microphone the user did not allow.
class SyntheticAudioSource : public AudioSource
{
    Q_OBJECT
public:
    explicit SyntheticAudioSource(bool refused = false, QObject *parent = nullptr);

    // Samples `from` .. `from + count` of the tone at `sampleRate`.
    static QByteArray tone(int sampleRate, qint64 from, int count);

public Q_SLOTS:
    void start(int sampleRate) override;
    void stop() override;

protected:
    bool refusedAtStart() const override { return m_refused; }

private:
    void tick();

    bool m_refused;
    QTimer *m_timer = nullptr;
    int m_rate = 16000;
    qint64 m_startMs = 0;
    qint64 m_made = 0;
};

} // namespace platform::media
