#pragma once

#include <QByteArray>
#include <QObject>

class QAudioSink;
class QIODevice;

namespace platform::media {

// The loudspeaker side of one played stream: a Qt audio sink at the decoders' output format
// (44.1 kHz, stereo, 16-bit) with the stream's volume. Lives on the stream's media thread.
// Without a sound device the samples are counted and dropped, so playout keeps its pace.
class AudioOutput : public QObject
{
    Q_OBJECT
public:
    explicit AudioOutput(QObject *parent = nullptr);
    ~AudioOutput() override;

    void write(const QByteArray &pcm);
    void setVolume(double volume);
    double volume() const { return m_volume; }
    void setPaused(bool paused);
    void clear();
    // Sample frames handed to the sink so far.
    qint64 framesWritten() const { return m_framesWritten; }
    // How far behind real time the sink plays (its buffered sound).
    int latencyMs() const;

private:
    void open();
    void flush();

    QAudioSink *m_sink = nullptr;
    QIODevice *m_io = nullptr;
    bool m_opened = false;
    QByteArray m_pending;
    double m_volume = 1;
    qint64 m_framesWritten = 0;
};

} // namespace platform::media
