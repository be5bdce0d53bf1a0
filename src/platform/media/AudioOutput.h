#pragma once

#include "platform/media/SoundDrain.h"
#include "platform/media/SoundSink.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QAudioSink;
class QIODevice;

namespace platform::media {

// The loudspeaker side of one played stream: a Qt audio sink at the decoders' output format
// (44.1 kHz, stereo, 16-bit) with the stream's volume. Lives on the stream's media thread.
// Without a sound device the samples are counted and played against the clock, so playout
// keeps its pace and its audio clock.
class AudioOutput : public QObject, public SoundSink
{
    Q_OBJECT
public:
    explicit AudioOutput(QObject *parent = nullptr);
    ~AudioOutput() override;

    void write(const QByteArray &pcm) override;
    void setVolume(double volume) override;
    double volume() const { return m_volume; }
    void setPaused(bool paused) override;
    void clear() override;
    // Sample frames handed to the sink so far.
    qint64 framesWritten() const { return m_framesWritten; }
    int queuedMs() const override;
    int nominalLatencyMs() const override;

private:
    void open();
    void flush();

    QAudioSink *m_sink = nullptr;
    QIODevice *m_io = nullptr;
    bool m_opened = false;
    QByteArray m_pending;
    // Moves what waits for the sink on as the sink makes room, also once nothing more is
    // written: the end of a file must be heard, and its queue must run dry.
    QTimer m_flushTimer;
    double m_volume = 1;
    qint64 m_framesWritten = 0;
    SoundDrain m_drain;         // without a device
};

} // namespace platform::media
