#pragma once

#include "platform/media/AudioSource.h"

#include <QAudioDevice>

class QAudioSource;
class QIODevice;

namespace platform::media {

// A microphone of the system through Qt Multimedia, read in push mode on its thread.
class QtAudioSource : public AudioSource
{
    Q_OBJECT
public:
    explicit QtAudioSource(const QAudioDevice &device, QObject *parent = nullptr);
    ~QtAudioSource() override;

public Q_SLOTS:
    void start(int sampleRate) override;
    void stop() override;

private:
    QAudioDevice m_device;
    QAudioSource *m_source = nullptr;
    QIODevice *m_io = nullptr;
    int m_rate = 16000;
    qint64 m_made = 0;
    qint64 m_startMs = 0;
};

} // namespace platform::media
