#pragma once

#include "platform/media/AudioEncoder.h"
#include "platform/media/VideoEncoder.h"

#include <QObject>

#include <atomic>

namespace platform::media {

// The encoders of one published stream. A publisher has two, each using the encoder of its
// kind: one for pictures on a media thread, one for sound on the sound thread. Pictures that
// come while the previous one is still being encoded are dropped, so a slow machine sends
// fewer pictures instead of falling behind.
class PublishWorker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Called from any thread: whether a new picture may be queued now.
    bool acceptPicture() { return m_queued.fetch_add(1) == 0 || (m_queued.fetch_sub(1), false); }

    void configureVideo(const VideoEncoderSettings &settings);
    void configureAudio(const AudioEncoder::Settings &settings);
    // A run of the stream: its tags carry `run`, so that tags of a stopped run still on their
    // way are told apart from the next run's.
    void begin(qint64 startMs, quint64 run);
    void end();
    // The next picture opens the video encoder again: sequence header, then a key frame.
    void restartVideo() { m_videoDirty = true; }
    // The camera left the running stream: when the encoder sent anything in this run, an AVC end
    // of sequence after its last picture, stamped now, so that the server keeps no picture from
    // before it for players that start later. The next picture opens the encoder again.
    void endVideo();
    void encodePicture(const QImage &picture, qint64 capturedMs);
    void encodeSamples(const QByteArray &pcm, qint64 capturedMs);

Q_SIGNALS:
    void encoded(quint64 run, bool video, quint32 timestampMs, const QByteArray &body, bool picture);

private:
    quint32 stamp(qint64 capturedMs) const;

    VideoEncoder m_video;
    AudioEncoder m_audio;
    VideoEncoderSettings m_videoSettings;
    AudioEncoder::Settings m_audioSettings;
    bool m_videoDirty = true;
    bool m_videoSent = false;       // the encoder's tags went out since the run or the last end of sequence
    bool m_audioDirty = true;
    bool m_running = false;
    qint64 m_startMs = 0;
    quint64 m_run = 0;
    std::atomic<int> m_queued{0};
};

} // namespace platform::media
