#pragma once

#include "platform/media/AudioDecoder.h"
#include "platform/media/VideoDecoder.h"

#include <QImage>
#include <QObject>

#include <deque>
#include <memory>

class QTimer;

namespace platform::media {

class AudioOutput;

// The receiving side of one played stream, on a media thread: a jitter buffer that holds each
// body until the playout clock reaches its timestamp plus the buffer time, the decoders, and
// the sound output. Sound and pictures leave the buffer on the same clock, so they stay in step
// by their timestamps. Only the last picture due at one moment is converted for display.
class PlayWorker : public QObject
{
    Q_OBJECT
public:
    explicit PlayWorker(QObject *parent = nullptr);
    ~PlayWorker() override;

    void push(bool video, quint32 timestampMs, const QByteArray &body);
    void setBufferMs(int ms);
    void setPaused(bool paused);
    void setVolume(double volume);
    void setTargetSize(QSize size, bool smooth);
    void reset();

Q_SIGNALS:
    void pictureReady(const QImage &picture);
    void videoFailed();
    void soundPlayed(qint64 frames);
    // Everything emitted before this belongs to the stream before the reset.
    void resetDone();

private:
    struct Entry
    {
        bool video;
        quint32 timestampMs;
        QByteArray body;
    };
    void release();
    void schedule();
    qint64 clockMs() const;
    void rebase(quint32 timestampMs);

    std::deque<Entry> m_buffer;
    std::unique_ptr<VideoDecoder> m_video;
    std::unique_ptr<AudioDecoder> m_audio;
    QSize m_target;
    bool m_smooth = true;
    AudioOutput *m_output = nullptr;
    QTimer *m_timer;
    int m_bufferMs = 0;
    bool m_paused = false;
    bool m_based = false;
    qint64 m_baseTs = 0;
    qint64 m_baseWallMs = 0;
    bool m_failedReported = false;
};

} // namespace platform::media
